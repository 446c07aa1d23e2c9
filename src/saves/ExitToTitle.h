#pragma once
// The story command that leaves the playthrough for the title screen without saving:
//
//   @title
//
// The exit sequence, shared with CustomSave: the state reset, the control panel's buttons hidden
// (state 3, 3), the title shown, and 500 ms later the whole script engine reloaded
// (AndroidManager::ReLoadEngine). A step that fails is logged and the rest still runs, so the
// player always reaches the title; only without the state or UI service does the exit fail (the
// command's error) and the reload not start.

#include "platform/script/commands/Command.h"

namespace veyra {

class ExitToTitle final : public engine::Command {
public:
    [[nodiscard]] engine::Task<> ExecuteAsync(engine::CancellationToken token) override;

    // The exit sequence; `uploadFirst` uploads the saves to the cloud before anything else.
    [[nodiscard]] static engine::Task<> RunExitSequence(bool uploadFirst);
};

}  // namespace veyra
