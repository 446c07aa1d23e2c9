#pragma once
// The SFX volume slider: shows the SFX volume when it starts, sets it on every change, and plays
// the settings menu's SFX preview when touched.

#include "platform/script/ui/ScriptableSlider.h"

namespace engine {
class AudioManager;
}

namespace veyra {

class GameSettingsSfxVolumeSlider : public engine::ScriptableSlider {
public:
    engine::AudioManager* audioManager = nullptr;

protected:
    void Awake() override;
    void Start() override;
    void OnSliderValueChanged(float value) override;
    void OnSliderPointerDown() override;
};

}  // namespace veyra
