#include "settings/TitleSettingsButton.h"

#include "platform/script/ScriptEngine.h"
#include "platform/script/ui/UIManager.h"
#include "settings/GameSettingsMenu.h"
#include "story/UITransition.h"

namespace veyra {

void TitleSettingsButton::Awake() {
    ScriptableButton::Awake();
    uiManager = engine::ScriptEngine::GetService<engine::UIManager>();
}

void TitleSettingsButton::OnButtonClick() {
    UITransition::Raise();
    // Asked afresh: the UI service of an engine reloaded since this button was created.
    auto* ui = engine::ScriptEngine::GetService<engine::UIManager>();
    if (auto* menu = ui ? ui->GetUI<GameSettingsMenu>() : nullptr) menu->Show();
}

}  // namespace veyra
