/*
 * Ties two settings sliders to their services: Start copies the service's value into the slider,
 * and OnSliderValueChanged sends the slider's new value to the service.
 */
#include "platform/script/printers/EngineSettingsSliders.h"

#include "platform/script/ScriptEngine.h"
#include "platform/script/audio/AudioManager.h"
#include "platform/script/printers/TextPrinterManager.h"
#include "platform/ui/Slider.h"

namespace engine {

// Runs again at every LateUpdate, so it writes only when the values differ. SetValueWithoutNotify
// keeps the copied value from coming back through OnSliderValueChanged.
void MessageSpeedSlider::Start() {
    if (auto* printers = ScriptEngine::GetService<TextPrinterManager>(); printers && UIComponent())
        if (UIComponent()->value() != printers->BaseRevealSpeed())
            UIComponent()->SetValueWithoutNotify(printers->BaseRevealSpeed());
}

void MessageSpeedSlider::OnSliderValueChanged(float value) {
    if (auto* printers = ScriptEngine::GetService<TextPrinterManager>()) printers->SetBaseRevealSpeed(value);
}

void BgmVolumeSlider::Start() {
    if (auto* audio = ScriptEngine::GetService<AudioManager>(); audio && UIComponent())
        if (UIComponent()->value() != audio->BgmVolume()) UIComponent()->SetValueWithoutNotify(audio->BgmVolume());
}

void BgmVolumeSlider::OnSliderValueChanged(float value) {
    if (auto* audio = ScriptEngine::GetService<AudioManager>()) audio->SetBgmVolume(value);
}

}  // namespace engine
