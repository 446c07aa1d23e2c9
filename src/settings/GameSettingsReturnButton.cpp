/*
 * Turns a click into an asynchronous save and hides the settings menu only if that save reports
 * success. Awake finds the enclosing menu, which the coroutine started by the click hides as its
 * last step.
 */
#include "settings/GameSettingsReturnButton.h"

#include <stdexcept>

#include "notices/NoticeService.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/state/StateManager.h"
#include "platform/script/ui/UIManager.h"
#include "settings/GameSettingsMenu.h"

namespace veyra {

void GameSettingsReturnButton::Awake() {
    ScriptableButton::Awake();
    settingsMenu = GetComponentInParent<GameSettingsMenu>(true);
    settingsManager = engine::ScriptEngine::GetService<engine::StateManager>();
}

void GameSettingsReturnButton::OnButtonClick() { ApplySettingsAsync().Forget(lifetime_.Token()); }

engine::Task<> GameSettingsReturnButton::ApplySettingsAsync() {
    auto* state = engine::ScriptEngine::GetService<engine::StateManager>();
    if (!state) co_return;
    auto* ui = engine::ScriptEngine::GetService<engine::UIManager>();
    // Copied before the wait, so the check after it reads a local and not a member of a button
    // that may be gone.
    const engine::CancellationToken alive = lifetime_.Token();
    bool saved = false;
    {
        // The inner scope lifts the block before the failure is thrown or the menu hides; without
        // a UI service the block stays empty.
        engine::UIManager::InteractionBlock block;
        if (ui) block = ui->ScopedBlock();
        saved = co_await NoticeService::TellIfNotSaved(state->SaveSettingsAsync(), NoticeService::kSettingsNotSaved);
    }
    if (!saved) throw std::runtime_error("Settings could not be saved; the settings menu stays open");
    if (alive.IsCancellationRequested()) co_return;  // the button went with its menu meanwhile
    if (GameSettingsMenu* menu = settingsMenu.get()) menu->Hide();
}

}  // namespace veyra
