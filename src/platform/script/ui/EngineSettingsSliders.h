#pragma once
// The engine's own settings sliders: the message speed (the text printers' base reveal speed,
// 0 … 1) and the music volume. Each shows the current value when it starts and passes every change
// on at once.

#include "platform/script/ui/ScriptableSlider.h"

namespace engine {

class MessageSpeedSlider : public ScriptableSlider {
protected:
    void Start() override;
    void OnSliderValueChanged(float value) override;
};

class BgmVolumeSlider : public ScriptableSlider {
protected:
    void Start() override;
    void OnSliderValueChanged(float value) override;
};

}  // namespace engine
