/*
 * Finds or adds a Slider on its own object when it wakes, then forwards that slider's value
 * changes between enable and disable, and pointer presses while it is interactable.
 */
#include "platform/script/ui/ScriptableSlider.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Slider.h"

namespace engine {

void ScriptableSlider::Awake() {
    slider_ = GetComponent<Slider>();
    if (!slider_) slider_ = &gameObject().AddComponent<Slider>();
}

void ScriptableSlider::OnEnable() {
    if (slider_)
        valueHandle_ = slider_->onValueChanged.AddListener([this](float value) { OnSliderValueChanged(value); });
}

void ScriptableSlider::OnDisable() {
    // The listener captures this, so it must come off before the component goes away.
    if (slider_) slider_->onValueChanged.RemoveListener(valueHandle_);
    valueHandle_ = {};
}

void ScriptableSlider::OnPointerDown(PointerEventData& eventData) {
    (void)eventData;
    if (slider_ && slider_->IsInteractable()) OnSliderPointerDown();
}

}  // namespace engine
