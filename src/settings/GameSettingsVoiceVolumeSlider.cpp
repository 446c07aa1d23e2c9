/*
 * Links a slider to one of two volumes, chosen by whether authorId is empty. Start shows the
 * stored value, and later changes are written back to the same target through the audio service
 * fetched in Awake.
 */
#include "settings/GameSettingsVoiceVolumeSlider.h"

#include <cmath>

#include "platform/script/ScriptEngine.h"
#include "platform/script/audio/AudioManager.h"
#include "platform/ui/Slider.h"
#include "settings/GameSettingsMenu.h"

namespace veyra {

void GameSettingsVoiceVolumeSlider::Awake() {
    ScriptableSlider::Awake();
    audioManager = engine::ScriptEngine::GetService<engine::AudioManager>();
}

void GameSettingsVoiceVolumeSlider::Start() {
    if (!audioManager || !UIComponent()) return;
    const float authorVolume = authorId.empty() ? -1.0f : audioManager->GetAuthorVolume(authorId);
    // An author volume of -1 means none is set: -1 + 1 = 0 falls below the tolerance and the
    // overall volume is shown, while a muted author at 0 gives 1 and keeps its own value.
    const bool none = std::abs(authorVolume + 1.0f) < 1e-5f;
    UIComponent()->SetValueWithoutNotify(none ? audioManager->VoiceVolume() : authorVolume);
}

void GameSettingsVoiceVolumeSlider::OnSliderValueChanged(float value) {
    if (!audioManager) return;
    if (authorId.empty())
        audioManager->SetVoiceVolume(value);
    else
        audioManager->SetAuthorVolume(authorId, value);
}

void GameSettingsVoiceVolumeSlider::OnSliderPointerDown() {
    if (auto* menu = GetComponentInParent<GameSettingsMenu>(true)) menu->PlayVolumeVoice();
}

}  // namespace veyra
