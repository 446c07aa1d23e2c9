/*
 * Turns pointer and selection callbacks into three independent flags, from which the displayed
 * state is worked out afresh on each query. Selection requests go to the event system; selected_
 * itself changes only in OnSelect and OnDeselect.
 */
#include "platform/ui/Selectable.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransformUtility.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::EffectiveFor(gameObject()).interactable; }

SelectionState Selectable::currentSelectionState() const {
    // The first match wins: a widget both held and hovered reports Pressed, and one both selected
    // and hovered reports Selected.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (selected_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(&gameObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (!IsInteractable()) return;
    pointerDown_ = true;
    if (eventData.eventSystem) eventData.eventSystem->SetSelectedGameObject(&gameObject());
}

// Not gated by IsInteractable, so a widget locked in mid-press still drops its pressed flag on
// release.
void Selectable::OnPointerUp(PointerEventData&) { pointerDown_ = false; }
void Selectable::OnPointerEnter(PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = false; }
void Selectable::OnSelect(BaseEventData&) { selected_ = true; }
void Selectable::OnDeselect(BaseEventData&) { selected_ = false; }

// Clears the pointer flags so that a widget disabled in mid-press does not come back looking held;
// selected_ is left to OnDeselect.
void Selectable::OnDisable() {
    pointerInside_ = false;
    pointerDown_ = false;
}

PointerEventData Selectable::SyntheticPointerEvent() const {
    PointerEventData data;
    data.eventSystem = EventSystem::current();
    if (const auto rect = ScreenRect(gameObject())) data.position = data.pressPosition = rect->center();
    data.pointerPress = &gameObject();
    data.rawPointerPress = &gameObject();
    data.pointerCurrentRaycast = &gameObject();
    data.eligibleForClick = true;
    data.clickCount = 1;
    return data;
}

}  // namespace engine
