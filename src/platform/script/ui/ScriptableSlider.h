#pragma once
// The engine's slider control: a component beside a Slider. OnSliderValueChanged runs for every
// value change while the control is enabled, and OnSliderPointerDown when the player touches the
// slider (the settings previews play there).

#include "platform/core/Component.h"
#include "platform/ui/Event.h"
#include "platform/ui/EventHandlers.h"

namespace engine {

class Slider;

class ScriptableSlider : public Component, public IPointerDownHandler {
public:
    // The Slider on the same object (added when the object had none).
    [[nodiscard]] Slider* UIComponent() const { return slider_; }

    void OnPointerDown(PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void OnSliderValueChanged(float value) { (void)value; }
    virtual void OnSliderPointerDown() {}

private:
    Slider* slider_ = nullptr;
    ListenerHandle valueHandle_;
};

}  // namespace engine
