/*
 * Copies a slider's normalised value to an image's fill on enable, on start and on every change in
 * between.
 */
#include "settings/SliderRadialFill.h"

#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace veyra {

void SliderRadialFill::OnEnable() {
    if (engine::Slider* s = slider.get()) handle_ = s->onValueChanged.AddListener([this](float) { Apply(); });
    Apply();
}

void SliderRadialFill::OnDisable() {
    // The listener captures `this`, so it must not stay on the slider once this component is
    // disabled.
    if (engine::Slider* s = slider.get()) s->onValueChanged.RemoveListener(handle_);
    handle_ = {};
}

void SliderRadialFill::Start() { Apply(); }

void SliderRadialFill::Apply() {
    engine::Image* target = image ? image.get() : GetComponent<engine::Image>();
    if (engine::Slider* s = slider.get(); s && target) target->SetFillAmount(s->normalizedValue());
}

}  // namespace veyra
