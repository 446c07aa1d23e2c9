/*
 * Turns a click on the title into a new game. OnButtonClick drops the click while a start is
 * running and otherwise sets off Run, which plays the label, waits, hides the menu and hands over
 * to StartNewGame. Run's waits can outlast the button, so it works from copies and its last step
 * is static. The start script goes in as a task of the state reset, so that it follows the reset.
 */
#include "title/TitleNewGameButton.h"

#include "platform/async/FrameWait.h"
#include "platform/core/Log.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/player/ScriptPlayer.h"
#include "platform/script/scripts/ScriptManager.h"
#include "platform/script/state/StateManager.h"
#include "platform/ui/Animator.h"
#include "title/TitleMenu.h"

namespace veyra {

using engine::Log;
using engine::ScriptEngine;

void TitleNewGameButton::Awake() {
    ScriptableButton::Awake();
    scriptManager = ScriptEngine::GetService<engine::ScriptManager>();
    if (scriptManager) {
        startScriptName = scriptManager->startGameScriptName();
        if (startScriptName.empty()) {
            const auto names = scriptManager->ScriptNames();
            if (!names.empty()) startScriptName = names.front();
        }
    }
    titleMenu = GetComponentInParent<TitleMenu>();
    scriptPlayer = ScriptEngine::GetService<engine::ScriptPlayer>();
    stateManager = ScriptEngine::GetService<engine::StateManager>();
}

void TitleNewGameButton::Start() {
    if (startScriptName.empty()) interactable = false;
}

void TitleNewGameButton::OnButtonClick() {
    if (StartInProgress()) {
        Log::Debug("TitleMenu: a start is already running; the click is ignored");
        return;
    }
    Run().Forget();
}

bool TitleNewGameButton::BeginStart() {
    if (startScriptName.empty()) {
        Log::Error(kNoStartScript);
        return false;
    }
    Log::Info("play");
    if (engine::Animator* animator = _animator.get()) animator->Play(kPlayGameState);
    return true;
}

engine::Task<> TitleNewGameButton::Run() {
    if (!BeginStart()) co_return;
    // Lives in the coroutine frame, so it spans the waits below and clicks during them are
    // ignored. A start refused by BeginStart is never counted.
    const StartScope running;
    const engine::Ref<TitleNewGameButton> self(this);
    // Copied before the first wait: StartNewGame still runs when the button has been destroyed
    // meanwhile; only hiding the menu is then skipped.
    const std::vector<std::string> exclude = excludeFromReset;
    const std::string start = startScriptName;
    const int delay = _delayTime;
    co_await PlayTitleNewGame();
    co_await engine::Delay(delay, engine::DelayType::Realtime);
    if (self)
        if (TitleMenu* menu = self->titleMenu.get()) menu->Hide();
    StartNewGame(exclude, start);
}

engine::Task<> TitleNewGameButton::PlayTitleNewGame() { return PlayTitleLabel("OnNewGame"); }

engine::Task<> TitleNewGameButton::PlayTitleLabel(const std::string& label) {
    auto* scripts = ScriptEngine::GetService<engine::ScriptManager>();
    auto* player = ScriptEngine::GetService<engine::ScriptPlayer>();
    if (!scripts || !player) co_return;
    const std::string title = scripts->titleScriptName();
    if (title.empty() || !scripts->ScriptExists(title) || !scripts->LabelExists(title, label)) co_return;
    player->ResetService();
    co_await player->PreloadAndPlayAsync(title, label);
    // The service comparison ends the wait when the engine is reloaded, before Playing() is called
    // on a player that is gone.
    while (ScriptEngine::GetService<engine::ScriptPlayer>() == player && player->Playing())
        co_await engine::NextFrame();
}

namespace {

// Takes the name by value so that the coroutine owns it, and looks the player up only when it
// runs.
engine::Task<> PlayStartScript(std::string name) {
    if (auto* player = ScriptEngine::GetService<engine::ScriptPlayer>())
        co_await player->PreloadAndPlayAsync(std::move(name));
}

}  // namespace

void TitleNewGameButton::StartNewGame(const std::vector<std::string>& exclude, const std::string& startScriptName) {
    auto* state = ScriptEngine::GetService<engine::StateManager>();
    if (!state) {
        Log::Error("TitleMenu: there is no state service to start a new game with");
        return;
    }
    std::vector<engine::StateManager::ResetTask> tasks;
    // Captured by value: the reset is not awaited, so the task can run after this function and its
    // arguments are gone.
    tasks.emplace_back([startScriptName] { return PlayStartScript(startScriptName); });
    state->ResetStateAsync(exclude, std::move(tasks)).Forget();
}

}  // namespace veyra
