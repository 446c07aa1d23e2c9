#pragma once
// A value between minValue and maxValue that the player drags. The value is always clamped to the
// range (whichever of the two bounds is lower) and, with wholeNumbers, rounded to the nearest whole
// number (halves away from zero). SetValue runs onValueChanged(value) at once, and only when the
// value really changed; SetValueWithoutNotify changes it silently. Changing a bound or wholeNumbers
// re-clamps the value the same way.
//
// Pointer hooks, called by the event system during its Update (and overridable by subclasses that
// want to know about drags): a press sets the value from the pointer's position at once; the drag
// starts on the first movement and keeps mapping the position. The position maps linearly along
// the slider's track in its direction: the track is the parent of handleRect when there is one,
// else the parent of fillRect, else the slider's own rectangle.
//
// fillRect and handleRect, when set, are kept placed for the front end: the fill's anchors span the
// filled part of its parent along the slider's axis, the handle's anchors sit at the value.

#include <cstdint>
#include <optional>

#include "platform/core/Object.h"
#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"

namespace engine {

enum class SliderDirection : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable,
               public IInitializePotentialDragHandler,
               public IBeginDragHandler,
               public IDragHandler,
               public IEndDragHandler {
public:
    Event<float> onValueChanged;
    Ref<GameObject> fillRect;
    Ref<GameObject> handleRect;

    [[nodiscard]] float minValue() const { return minValue_; }
    [[nodiscard]] float maxValue() const { return maxValue_; }
    [[nodiscard]] bool wholeNumbers() const { return wholeNumbers_; }
    [[nodiscard]] SliderDirection direction() const { return direction_; }
    void SetMinValue(float value);
    void SetMaxValue(float value);
    void SetWholeNumbers(bool whole);
    void SetDirection(SliderDirection direction);

    [[nodiscard]] float value() const { return value_; }
    // A NaN is ignored.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // Where the value sits from minValue (0) to maxValue (1); 0 when the bounds are equal.
    [[nodiscard]] float normalizedValue() const;
    void SetNormalizedValue(float normalized);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

protected:
    void Awake() override;
    void Start() override;
    // True when the widget takes pointer input now.
    [[nodiscard]] bool MayDrag() const;
    // Sets the value (with notification) from a screen point; false when the point cannot be mapped.
    bool UpdateDrag(const PointerEventData& eventData);

private:
    void Set(float value, bool notify);
    [[nodiscard]] float ClampValue(float value) const;
    [[nodiscard]] const GameObject& Track() const;
    void UpdateVisuals();

    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    float value_ = 0;
};

}  // namespace engine
