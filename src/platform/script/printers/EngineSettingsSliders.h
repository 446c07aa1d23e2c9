#pragma once
// The engine's own settings sliders: the message speed (the text printers' base reveal speed,
// 0 … 1) and the music volume. Each shows the current value when it starts and passes every change
// on at once. Each also follows the value when something else changes it (the first launch's
// language default sets the speed after the settings were built; a mute button zeroes the volume),
// so the slider never shows a value other than the one in force.

#include "platform/script/ui/ScriptableSlider.h"

namespace engine {

class MessageSpeedSlider : public ScriptableSlider {
protected:
    void Start() override;
    void LateUpdate() override { Start(); }
    void OnSliderValueChanged(float value) override;
};

class BgmVolumeSlider : public ScriptableSlider {
protected:
    void Start() override;
    void LateUpdate() override { Start(); }
    void OnSliderValueChanged(float value) override;
};

}  // namespace engine
