#pragma once
// Commands that reach the UI service and the unlockables service.
//
//   @showUI Settings time:0.3 wait:false     show the managed panel whose object is named "Settings"
//   @hideUI Settings
//   @unlock CG/Forest                        unlock a gallery item (saved with the global state)

#include "platform/script/commands/Command.h"

namespace engine {

class ShowUICommand final : public Command {
public:
    StringParameter panel{this, "", Required};
    DecimalParameter time{this, "time"};
    BooleanParameter wait{this, "wait"};

    [[nodiscard]] Task<> ExecuteAsync(CancellationToken token) override;
};

class HideUICommand final : public Command {
public:
    StringParameter panel{this, "", Required};
    DecimalParameter time{this, "time"};
    BooleanParameter wait{this, "wait"};

    [[nodiscard]] Task<> ExecuteAsync(CancellationToken token) override;
};

class UnlockCommand final : public Command {
public:
    StringParameter item{this, "", Required};
    [[nodiscard]] Task<> ExecuteAsync(CancellationToken token) override;
};

}  // namespace engine
