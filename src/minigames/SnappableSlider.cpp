/*
 * Each drag override lets the base slider handle the event first, then notifies the listeners of
 * this class.
 */
#include "minigames/SnappableSlider.h"

namespace veyra {

void SnappableSlider::OnBeginDrag(engine::PointerEventData& eventData) {
    Slider::OnBeginDrag(eventData);
    onBeginDrag.Invoke();
}

void SnappableSlider::OnEndDrag(engine::PointerEventData& eventData) {
    Slider::OnEndDrag(eventData);
    onEndDrag.Invoke();
}

}  // namespace veyra
