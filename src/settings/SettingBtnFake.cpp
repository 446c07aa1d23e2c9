/*
 * Keeps a button's interactable flag in step with the Show mark in the saved settings state.
 * OnEnable reads the mark and a press clears it.
 */
#include "settings/SettingBtnFake.h"

#include "platform/script/ScriptEngine.h"
#include "platform/script/state/StateManager.h"
#include "settings/GameSettingsMenu.h"

namespace veyra {

void SettingBtnFake::Awake() {
    engine::Button::Awake();
    stateManager = engine::ScriptEngine::GetService<engine::StateManager>();
}

void SettingBtnFake::OnEnable() {
    engine::Button::OnEnable();
    auto* state = engine::ScriptEngine::GetService<engine::StateManager>();
    if (!state) return;
    const auto record = state->SettingsState().customStates.GetState<GameSettingsMenu::State>();
    if (!record) return;
    _show = record->Show;
    // Only ever switches the button on; without the mark, interactable keeps the value it already
    // had.
    if (_show) interactable = true;
}

void SettingBtnFake::OnPointerDown(engine::PointerEventData& eventData) {
    engine::Button::OnPointerDown(eventData);
    interactable = false;
    auto* state = engine::ScriptEngine::GetService<engine::StateManager>();
    // Clears the mark only where a record exists, so a press never creates one.
    if (!state ||
        !state->SettingsState().customStates.Contains(engine::StateMap::DefaultKey<GameSettingsMenu::State>()))
        return;
    state->SettingsState().customStates.SetState(GameSettingsMenu::State{false});
}

}  // namespace veyra
