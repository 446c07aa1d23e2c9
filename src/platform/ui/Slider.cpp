/*
 * Maps pointer positions to a clamped value and the value back to anchor positions. A press or
 * drag goes through UpdateDrag, SetNormalizedValue and SetValue to Set, the one place where value_
 * is assigned, which places the visuals and then notifies. Direction matters only at the two ends,
 * in UpdateDrag and UpdateVisuals; the normalised value in between always runs from minValue to
 * maxValue.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransformUtility.h"

namespace engine {

namespace {

bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
bool Vertical(SliderDirection d) { return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom; }

float& Axis(Vec2& v, bool vertical) { return vertical ? v.y : v.x; }

}  // namespace

void Slider::Awake() { UpdateVisuals(); }
// Again, for fill and handle objects bound after the slider woke.
void Slider::Start() { UpdateVisuals(); }

void Slider::SetMinValue(float value) {
    if (std::isnan(value)) return;
    minValue_ = value;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    if (std::isnan(value)) return;
    maxValue_ = value;
    // Set returns early when the clamped value is unchanged, but the normalised position may still
    // have moved, so UpdateVisuals runs regardless. Raising the maximum from 1 to 2 at value 1
    // moves the handle from 1 to 0.5.
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetDirection(SliderDirection direction) {
    direction_ = direction;
    UpdateVisuals();
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::ClampValue(float value) const {
    // std::clamp needs its bounds in order; a slider may be given them either way round.
    float v = std::clamp(value, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
    if (wholeNumbers_) v = std::round(v);
    return v;
}

void Slider::Set(float value, bool notify) {
    if (std::isnan(value)) return;
    const float next = ClampValue(value);
    // Besides suppressing repeat notifications, this ends the recursion when a listener sets the
    // value it was just given.
    if (next == value_) return;
    value_ = next;
    // Placed before notifying, so listeners find the anchors already matching the new value.
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // Avoids dividing by zero. Bounds in reverse order still work: from 10 to 0, value 7.5 gives
    // -2.5 / -10 = 0.25.
    if (Approximately(minValue_, maxValue_)) return 0;
    return Clamp01((value_ - minValue_) / (maxValue_ - minValue_));
}

void Slider::SetNormalizedValue(float normalized) {
    if (std::isnan(normalized)) return;
    SetValue(Lerp(minValue_, maxValue_, Clamp01(normalized)));
}

bool Slider::MayDrag() const { return isActiveAndEnabled() && IsInteractable(); }

const GameObject& Slider::Track() const {
    if (const GameObject* handle = handleRect.get(); handle && handle->parent()) return *handle->parent();
    if (const GameObject* fill = fillRect.get(); fill && fill->parent()) return *fill->parent();
    return gameObject();
}

bool Slider::UpdateDrag(const PointerEventData& eventData) {
    const GameObject& track = Track();
    // The local point and LocalRect are both measured from the track's pivot, so subtracting the
    // rectangle's corner gives the distance along the track. On a 200-wide track with a centred
    // pivot, local x 50 is 50 - (-100) = 150 along, so t is 0.75, or 0.25 when reversed.
    const auto local = ScreenPointToLocalPointInRectangle(track, eventData.position, eventData.pressEventCamera.get());
    if (!local) return false;
    const Rect rect = LocalRect(track);
    const bool vertical = Vertical(direction_);
    const float span = vertical ? rect.height : rect.width;
    if (!(span > 0)) return false;
    const float along = vertical ? local->y - rect.y : local->x - rect.x;
    float t = Clamp01(along / span);
    if (Reversed(direction_)) t = 1 - t;
    SetNormalizedValue(t);
    return true;
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (!MayDrag()) return;
    Selectable::OnPointerDown(eventData);
    UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

// No starting offset is needed, because each OnDrag maps the absolute pointer position.
void Slider::OnBeginDrag(PointerEventData&) {}

void Slider::OnDrag(PointerEventData& eventData) {
    if (!MayDrag()) return;
    UpdateDrag(eventData);
}

void Slider::OnEndDrag(PointerEventData&) {}

void Slider::UpdateVisuals() {
    const bool vertical = Vertical(direction_);
    const bool reversed = Reversed(direction_);
    const float t = normalizedValue();
    if (GameObject* fill = fillRect.get()) {
        RectTransform& rt = fill->rectTransform();
        // Only the slider's own axis is written; the anchors on the other axis keep their layout.
        // At t = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed, with the handle at
        // 0.25 or 0.75.
        Axis(rt.anchorMin, vertical) = reversed ? 1 - t : 0;
        Axis(rt.anchorMax, vertical) = reversed ? 1 : t;
    }
    if (GameObject* handle = handleRect.get()) {
        RectTransform& rt = handle->rectTransform();
        const float at = reversed ? 1 - t : t;
        Axis(rt.anchorMin, vertical) = at;
        Axis(rt.anchorMax, vertical) = at;
    }
}

}  // namespace engine
