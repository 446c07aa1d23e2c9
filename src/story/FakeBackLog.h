#pragma once
// The story command that opens the fake backlog and waits until the player closes it:
//
//   @fakeBackLog
//
// Shows the panel (100 ms later), raises the screen transition and waits. A reset or load that
// cancels the command hides the panel and ends the wait. Without the panel the command fails with
// the ordinary command error.

#include "platform/script/commands/Command.h"

namespace veyra {

class FakeBackLog final : public engine::Command {
public:
    [[nodiscard]] engine::Task<> ExecuteAsync(engine::CancellationToken token) override;
};

}  // namespace veyra
