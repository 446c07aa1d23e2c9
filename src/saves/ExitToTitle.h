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
//
// The control panel and the title menu belong to story/ and title/, above saves/: what the exit
// does with them is a hook the game's startup installs (RegisterGame, app/GameBoot.cpp).

#include <functional>

#include "platform/script/commands/Command.h"

namespace engine {
class UIManager;
}

namespace veyra {

class ExitToTitle final : public engine::Command {
public:
    [[nodiscard]] engine::Task<> ExecuteAsync(engine::CancellationToken token) override;

    // The exit sequence; `uploadFirst` uploads the saves to the cloud before anything else.
    [[nodiscard]] static engine::Task<> RunExitSequence(bool uploadFirst);

    // Shows the title once the state is reset: hides the control panel's buttons and shows the
    // title menu, each when the UI service has it. Empty until the startup installs it (the exit
    // then leaves the panels as they are).
    [[nodiscard]] static std::function<void(engine::UIManager&)>& ShowTitle();
};

}  // namespace veyra
