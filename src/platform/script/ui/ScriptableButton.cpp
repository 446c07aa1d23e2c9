#include "platform/script/ui/ScriptableButton.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace engine {

Button* ScriptableButton::UIComponent() const { return button_; }

void ScriptableButton::Awake() {
    button_ = GetComponent<Button>();
    if (!button_) button_ = &gameObject().AddComponent<Button>();
}

void ScriptableButton::OnEnable() {
    if (button_) clickHandle_ = button_->onClick.AddListener([this] { HandleClick(); });
}

void ScriptableButton::OnDisable() {
    if (button_) button_->onClick.RemoveListener(clickHandle_);
    clickHandle_ = {};
}

void ScriptableButton::HandleClick() {
    if (!isActiveAndEnabled() || !button_ || !button_->IsInteractable()) return;
    OnButtonClick();
}

}  // namespace engine
