/*
 * The guard is read once, before the listeners, so OnButtonClick still runs after a listener
 * disables the button.
 */
#include "platform/script/ui/ScriptableButton.h"

namespace engine {

void ScriptableButton::OnPointerClick(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    Button::OnPointerClick(eventData);
    OnButtonClick();
}

}  // namespace engine
