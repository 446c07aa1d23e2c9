/*
 * A delivered tap and a Click() both end in OnPointerClick, which checks the button's state before
 * raising onClick.
 */
#include "platform/ui/Button.h"

namespace engine {

void Button::Click() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    PointerEventData data = SyntheticPointerEvent();
    OnPointerClick(data);
}

void Button::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
