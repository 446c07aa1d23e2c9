#pragma once
// The script command that plays the scratch-off and waits for it to end:
//
//   @startErase
//
// The story goes on once the picture is revealed (or at once, with an error logged, when the mask
// cannot be scratched).

#include "platform/script/commands/Command.h"

namespace veyra {

class StartErase final : public engine::Command {
public:
    [[nodiscard]] engine::Task<> ExecuteAsync(engine::CancellationToken token) override;
};

}  // namespace veyra
