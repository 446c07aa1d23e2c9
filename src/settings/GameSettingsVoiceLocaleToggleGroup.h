#pragma once
// The voice-language choice: one CustomToggle per voice locale below this object, each named with
// its locale ("zh-CN", "ja", …), in this object's toggle group. Choosing one sets the audio
// service's voice locale; a tap (also on the one already chosen) plays that language's preview
// voice. A second row of plain toggles, characterToggles, mirrors the choice.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class AudioManager;
class Toggle;
class ToggleGroup;
}  // namespace engine

namespace veyra {

class CustomToggle;

class GameSettingsVoiceLocaleToggleGroup : public engine::Component {
public:
    engine::AudioManager* audioManager = nullptr;
    std::vector<CustomToggle*> toggles;
    std::string voice_zh_CN;
    std::string voice_ja;
    std::string voice_es;
    std::vector<engine::Ref<engine::Toggle>> characterToggles;

    // For "zh-CN", "en", "ja" and "es": switches that toggle on; other locales are ignored.
    void SetVoiceLocale(const std::string& locale);

protected:
    void Awake() override;

private:
    void SetVoiceLocale(const std::string& locale, bool isOn);
    void PlayPreviewVoice(const std::string& locale);
    void MirrorOnCharacterToggles(const std::string& locale);

    engine::ToggleGroup* group_ = nullptr;
};

}  // namespace veyra
