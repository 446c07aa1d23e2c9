#include "settings/CustomToggle.h"

namespace veyra {

void CustomToggle::OnPointerClick(engine::PointerEventData& eventData) {
    engine::Toggle::OnPointerClick(eventData);
    // A toggle that cannot be used ignores the click, and so does its report.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace veyra
