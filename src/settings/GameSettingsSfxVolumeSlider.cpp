/*
 * Ties a slider to the audio service's SFX volume: Awake fetches the service, Start copies its
 * volume onto the slider, and later moves write back to it.
 */
#include "settings/GameSettingsSfxVolumeSlider.h"

#include "platform/script/ScriptEngine.h"
#include "platform/script/audio/AudioManager.h"
#include "platform/ui/Slider.h"
#include "settings/GameSettingsMenu.h"

namespace veyra {

void GameSettingsSfxVolumeSlider::Awake() {
    ScriptableSlider::Awake();
    audioManager = engine::ScriptEngine::GetService<engine::AudioManager>();
}

void GameSettingsSfxVolumeSlider::Start() {
    // Set without notifying, so that showing the stored volume does not write it back through
    // OnSliderValueChanged.
    if (audioManager && UIComponent()) UIComponent()->SetValueWithoutNotify(audioManager->SfxVolume());
}

void GameSettingsSfxVolumeSlider::OnSliderValueChanged(float value) {
    if (audioManager) audioManager->SetSfxVolume(value);
}

void GameSettingsSfxVolumeSlider::OnSliderPointerDown() {
    if (auto* menu = GetComponentInParent<GameSettingsMenu>(true)) menu->PlaySfxVoice();
}

}  // namespace veyra
