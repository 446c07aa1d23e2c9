#pragma once
// The script command that unlocks an achievement by number:
//
//   @Achievement ID:10
//
// Whatever the number does (unlock, already unlocked, not an achievement), the global state is
// saved and awaited, the save folder is uploaded to the cloud, and the line holds for 200 ms of
// game time so the unlock is not lost under the next line's work. A global save that does not
// reach the disk fails the command and nothing is uploaded.

#include "platform/script/commands/Command.h"

namespace veyra {

class AchievementCommand final : public engine::Command {
public:
    static constexpr int kHoldMilliseconds = 200;

    engine::IntegerParameter id{this, "ID", engine::Required};

    [[nodiscard]] engine::Task<> ExecuteAsync(engine::CancellationToken token) override;
};

}  // namespace veyra
