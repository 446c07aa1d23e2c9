/*
 * Opens and closes the thanks list from two buttons: one finds the list through the UI manager,
 * the other among its own parents, and a lookup that finds nothing leaves the lists as they are.
 */
#include "title/TitleExtrasButton.h"

#include "platform/script/ScriptEngine.h"
#include "platform/script/ui/UIManager.h"
#include "story/UITransition.h"
#include "title/ThanksList.h"

namespace veyra {

void TitleExtrasButton::OnButtonClick() {
    UITransition::Raise();
    if (auto* ui = engine::ScriptEngine::GetService<engine::UIManager>())
        if (auto* thanks = ui->GetUI<ThanksList>()) thanks->Show();
}

void ThanksListReturnButton::OnButtonClick() {
    if (auto* thanks = GetComponentInParent<ThanksList>()) thanks->Hide();
}

}  // namespace veyra
