#pragma once
// The title screen's new-game button: plays the title script's "OnNewGame" label (when the title
// script has one), waits `_delayTime` ms of real time, hides the title and starts a new game: a state
// reset that leaves out `excludeFromReset`, then the start script from its beginning.
//
// While one start (new game or enter game) runs, further clicks on either button are ignored: the
// enter-game music fade must never overlap itself, or it would keep a half-faded volume as the
// player's setting.
//
// When things happen: Awake takes the services, the start script's name (the configured one, else
// the first script listed) and the nearest TitleMenu above; Start makes the button non-interactive
// when there is no start script.

#include <string>
#include <vector>

#include "platform/async/Task.h"
#include "platform/core/Object.h"
#include "platform/core/WorldContext.h"
#include "platform/script/ui/ScriptableButton.h"

namespace engine {
class Animator;
class ScriptManager;
class ScriptPlayer;
class StateManager;
}  // namespace engine

namespace veyra {

class TitleMenu;

class TitleNewGameButton : public engine::ScriptableButton {
public:
    static constexpr const char* kNoStartScript =
        "Can't start new game: specify start script name in scripts configuration.";
    static constexpr const char* kPlayGameState = "PlayGame";

    // --- set by the designer -------------------------------------------------------------------
    // Services to exclude from state reset when starting a new game.
    std::vector<std::string> excludeFromReset;
    engine::Ref<engine::Animator> _animator;
    int _delayTime = 0;

    std::string startScriptName;
    engine::Ref<TitleMenu> titleMenu;
    engine::ScriptPlayer* scriptPlayer = nullptr;
    engine::StateManager* stateManager = nullptr;
    engine::ScriptManager* scriptManager = nullptr;

    // True while a new game or an enter game started from the title runs.
    [[nodiscard]] static bool StartInProgress() { return startsRunning() > 0; }

    // A state reset (not awaited) that leaves out `exclude`, followed by the start script.
    static void StartNewGame(const std::vector<std::string>& exclude, const std::string& startScriptName);
    // The title script's label, when it exists; completes when the title script stopped playing.
    [[nodiscard]] static engine::Task<> PlayTitleLabel(const std::string& label);

protected:
    void Awake() override;
    void Start() override;
    void OnButtonClick() override;

    [[nodiscard]] virtual engine::Task<> PlayTitleNewGame();
    // The click's whole run; fire-and-forget.
    [[nodiscard]] virtual engine::Task<> Run();
    // Logs "play" and plays "PlayGame"; false (with the error logged) when there is no start script.
    bool BeginStart();

    // Held by a running start; counts it as running until its coroutine ends, however it ends.
    class StartScope {
    public:
        StartScope() { ++startsRunning(); }
        ~StartScope() { --startsRunning(); }
        StartScope(const StartScope&) = delete;
        StartScope& operator=(const StartScope&) = delete;
    };

private:
    // The running world's; a start's coroutine ends with its world, before the count does.
    static int& startsRunning() { return engine::WorldStatic<TitleNewGameButton, int>(); }
};

}  // namespace veyra
