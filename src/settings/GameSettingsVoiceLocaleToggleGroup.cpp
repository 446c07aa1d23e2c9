/*
 * Ties a set of named toggles to the audio service's voice locale. Awake collects the toggles,
 * wires those whose object name is a known locale, and then selects the one matching the current
 * locale. From there a value change goes to the private SetVoiceLocale, which updates the service
 * and the mirror row, while a click goes to PlayPreviewVoice. The public SetVoiceLocale only
 * switches a toggle on and leaves the rest to that toggle's listener.
 */
#include "settings/GameSettingsVoiceLocaleToggleGroup.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/script/CustomVariableManager.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/audio/AudioManager.h"
#include "platform/ui/ToggleGroup.h"
#include "settings/CustomToggle.h"

namespace veyra {

void GameSettingsVoiceLocaleToggleGroup::Awake() {
    group_ = GetComponent<engine::ToggleGroup>();
    if (!group_) group_ = &gameObject().AddComponent<engine::ToggleGroup>();
    audioManager = engine::ScriptEngine::GetService<engine::AudioManager>();
    toggles.clear();
    for (CustomToggle* toggle : gameObject().GetComponentsInChildren<CustomToggle>()) toggles.push_back(toggle);
    if (!audioManager) return;

    engine::Log::Info("audioManager.VoiceLocale：" + audioManager->VoiceLocale());
    for (const std::string& locale : audioManager->VoiceLocales()) engine::Log::Info(locale);

    const auto& locales = audioManager->VoiceLocales();
    for (CustomToggle* toggle : toggles) {
        const std::string name = toggle->gameObject().name();
        // A toggle whose name is not a voice locale gets no listeners, but it stays in the list
        // and still joins the group in the last loop.
        if (std::find(locales.begin(), locales.end(), name) == locales.end()) {
            engine::Log::Info("toggle组件：" + name + "的命名不合规范");
            continue;
        }
        // The listeners hold a Ref and test it on each call, so one that runs after this component
        // is gone does nothing.
        engine::Ref<GameSettingsVoiceLocaleToggleGroup> self(this);
        toggle->onValueChanged.AddListener([self, name](bool isOn) {
            if (auto* group = self.get()) group->SetVoiceLocale(name, isOn);
        });
        toggle->onClick.AddListener([self, name] {
            if (auto* group = self.get()) group->PlayPreviewVoice(name);
        });
        toggle->SetGroup(group_);
    }
    // A voice language the content plays but this screen has no toggle for (Spanish, say) stays as
    // saved: the group would otherwise turn its first toggle on at Start and so change the language.
    const std::string& current = audioManager->VoiceLocale();
    const bool offered = std::any_of(toggles.begin(), toggles.end(), [&](const CustomToggle* toggle) {
        return toggle->gameObject().name() == current;
    });
    if (!offered && !current.empty()) {
        // Has to come before the toggles go off, because a group that forbids switching off would
        // keep one of them on.
        group_->allowSwitchOff = true;
        for (CustomToggle* toggle : toggles) toggle->SetIsOn(false);
        engine::Log::Info("Voice language '" + current + "' kept: the settings have no toggle for it");
    }
    for (CustomToggle* toggle : toggles) {
        toggle->SetGroup(group_);
        if (toggle->gameObject().name() == audioManager->VoiceLocale()) {
            toggle->SetIsOn(true);
            MirrorOnCharacterToggles(audioManager->VoiceLocale());
        }
    }
}

// Every set toggle is written, not just the matching one, so a locale without a mirror toggle
// leaves the whole row off.
void GameSettingsVoiceLocaleToggleGroup::MirrorOnCharacterToggles(const std::string& locale) {
    for (const auto& ref : characterToggles)
        if (engine::Toggle* toggle = ref.get()) toggle->SetIsOn(toggle->gameObject().name() == locale);
}

// Moving from "ja" to "zh-CN" can report both toggles; the "ja" call arrives with isOn false and
// is dropped, so only the newly chosen locale is applied.
void GameSettingsVoiceLocaleToggleGroup::SetVoiceLocale(const std::string& locale, bool isOn) {
    if (!isOn || !audioManager) return;
    // Once the player picks a toggle, one stays picked.
    if (group_) group_->allowSwitchOff = false;
    // Taken as a copy, so that it still holds the old locale after the service has changed.
    const std::string before = audioManager->VoiceLocale();
    if (audioManager->SetVoiceLocale(locale) && before != locale)
        engine::Log::Info("Voice language changed from '" + before + "' to '" + locale + "': picked in the settings");
    engine::Log::Info("CurrentVoiceLocale：" + locale);
    engine::Log::Info("CurrentVoiceLocale: " + audioManager->VoiceLocale());
    MirrorOnCharacterToggles(locale);
}

void GameSettingsVoiceLocaleToggleGroup::PlayPreviewVoice(const std::string& locale) {
    auto* variables = engine::ScriptEngine::GetService<engine::CustomVariableManager>();
    // In this state a tap is silent and also leaves a voice that is already playing alone.
    if (variables && variables->GetVariableValue("G_CurrentEnd") == "G_END2") return;
    if (!audioManager) return;
    std::string voice;
    if (locale == "zh-CN")
        voice = voice_zh_CN;
    else if (locale == "ja")
        voice = voice_ja;
    else if (locale == "es")
        voice = voice_es;
    // Runs even when no clip was chosen: "en" has no branch above, so tapping it stops the current
    // voice and starts nothing.
    audioManager->StopVoice();
    if (!voice.empty()) audioManager->PlayVoiceAsync(voice, 1).Forget();
}

void GameSettingsVoiceLocaleToggleGroup::SetVoiceLocale(const std::string& locale) {
    if (locale != "zh-CN" && locale != "en" && locale != "ja" && locale != "es") return;
    for (CustomToggle* toggle : toggles)
        if (toggle->gameObject().name() == locale) {
            toggle->SetIsOn(true);
            return;
        }
}

}  // namespace veyra
