#pragma once
// The story command that shows, greys out or hides the control panel's history and settings
// buttons (codes: 1 shown, 2 greyed out, 3 hidden; see ControlPanel):
//
//   @SetControlPanelState history:2 setting:3
//
// Both values are needed; with one missing the error "state can't be Null" is logged and nothing
// changes. Completes at once.

#include "platform/script/commands/Command.h"

namespace veyra {

class SetControlPanelState final : public engine::Command {
public:
    engine::IntegerParameter history{this, "history"};
    engine::IntegerParameter setting{this, "setting"};

    [[nodiscard]] engine::Task<> ExecuteAsync(engine::CancellationToken token) override;
    [[nodiscard]] std::vector<std::string> Lint() const override;
};

}  // namespace veyra
