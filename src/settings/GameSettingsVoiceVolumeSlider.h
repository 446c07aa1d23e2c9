#pragma once
// The voice volume slider: the overall voice volume, or with `authorId` one character's voice
// volume. Touching it plays the settings menu's voice preview.

#include <string>

#include "platform/script/ui/ScriptableSlider.h"

namespace engine {
class AudioManager;
}

namespace veyra {

class GameSettingsVoiceVolumeSlider : public engine::ScriptableSlider {
public:
    std::string authorId;
    engine::AudioManager* audioManager = nullptr;

protected:
    void Awake() override;
    void Start() override;
    void OnSliderValueChanged(float value) override;
    void OnSliderPointerDown() override;
};

}  // namespace veyra
