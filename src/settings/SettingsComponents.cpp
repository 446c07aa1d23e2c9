/*
 * Tells the component registry which scene type name stands for which settings class, and which
 * scene fields fill which members. Most members are bound directly by pointer; fixed-size toggle
 * arrays go through RefArrayField, which checks the list's length first. Members that a component
 * looks up for itself at run time, such as its services, are left out.
 */
#include "settings/SettingsComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/script/printers/EngineSettingsSliders.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "settings/CustomImage.h"
#include "settings/CustomToggle.h"
#include "settings/GameSettingScreenModeToggleGroup.h"
#include "settings/GameSettingsMenu.h"
#include "settings/GameSettingsResetDefaultButton.h"
#include "settings/GameSettingsReturnButton.h"
#include "settings/GameSettingsSfxVolumeSlider.h"
#include "settings/GameSettingsVoiceLocaleToggleGroup.h"
#include "settings/GameSettingsVoiceVolumeSlider.h"
#include "settings/RefArrayField.h"
#include "settings/SettingBtnFake.h"
#include "settings/SliderRadialFill.h"
#include "settings/TitleSettingsButton.h"
#include "text/GameSettingLanguageToggleGroup.h"

namespace veyra {

// The quoted names are what scene files are matched against, so renaming a C++ member is harmless
// here while changing a string breaks the scenes that use it. A new designer field has no effect
// from a scene until it is added to its chain.
void RegisterSettingsComponents(engine::ComponentRegistry& registry) {
    registry.Register<GameSettingsMenu>("GameSettingsMenu")
        .Inherit<engine::ManagedPanel>()
        .Reference("button_Player", &GameSettingsMenu::button_Player)
        .Reference("button_Player_animator", &GameSettingsMenu::button_Player_animator)
        .Reference("button_Character", &GameSettingsMenu::button_Character)
        .Reference("button_Character_animator", &GameSettingsMenu::button_Character_animator)
        .Reference("PlayerView", &GameSettingsMenu::PlayerView)
        .Reference("CharacterView", &GameSettingsMenu::CharacterView)
        .Reference("button_MusicMute", &GameSettingsMenu::button_MusicMute)
        .Reference("button_SfxMute", &GameSettingsMenu::button_SfxMute)
        .Reference("button_VoiceMute", &GameSettingsMenu::button_VoiceMute)
        .Reference("screenModeToggleGroup", &GameSettingsMenu::screenModeToggleGroup)
        .Reference("messageSpeedSlider", &GameSettingsMenu::messageSpeedSlider)
        .Reference("sfxVolumeSlider", &GameSettingsMenu::sfxVolumeSlider)
        .Reference("bgmVolumeSlider", &GameSettingsMenu::bgmVolumeSlider)
        .Reference("voiceVolumeSlider", &GameSettingsMenu::voiceVolumeSlider)
        .Reference("languageToggleGroup", &GameSettingsMenu::languageToggleGroup)
        .Reference("voiceLocaleToggleGroup", &GameSettingsMenu::voiceLocaleToggleGroup)
        .Reference("bg", &GameSettingsMenu::bg)
        .Field("VolumeVoice_zhCN", &GameSettingsMenu::VolumeVoice_zhCN)
        .Field("VolumeVoice_ja", &GameSettingsMenu::VolumeVoice_ja)
        .Field("VolumeVoice_es", &GameSettingsMenu::VolumeVoice_es)
        .Field("SfxVoice", &GameSettingsMenu::SfxVoice);
    // No fields of its own: settingsMenu and settingsManager are public, but Awake overwrites
    // both.
    registry.Register<GameSettingsReturnButton>("GameSettingsReturnButton").Inherit<engine::Button>();
    registry.Register<GameSettingsResetDefaultButton>("GameSettingsResetDefaultButton").Inherit<engine::Button>();
    registry.Register<GameSettingsSfxVolumeSlider>("GameSettingsSfxVolumeSlider");
    // Leaving authorId out of the scene keeps it empty, which makes the slider control the overall
    // voice volume.
    registry.Register<GameSettingsVoiceVolumeSlider>("GameSettingsVoiceVolumeSlider")
        .Field("authorId", &GameSettingsVoiceVolumeSlider::authorId);
    registry.Register<CustomToggle>("CustomToggle").Inherit<engine::Toggle>();
    // The toggles member is missing on purpose of design: Awake clears it and refills it from the
    // child objects. characterToggles is a vector, so unlike the arrays below its length is not
    // fixed by the type.
    registry.Register<GameSettingsVoiceLocaleToggleGroup>("GameSettingsVoiceLocaleToggleGroup")
        .Field("voice_zh_CN", &GameSettingsVoiceLocaleToggleGroup::voice_zh_CN)
        .Field("voice_ja", &GameSettingsVoiceLocaleToggleGroup::voice_ja)
        .Field("voice_es", &GameSettingsVoiceLocaleToggleGroup::voice_es)
        .Reference("characterToggles", &GameSettingsVoiceLocaleToggleGroup::characterToggles);
    // RefArrayField takes the required count from the std::array type of the member. For an array
    // of 3, a list of 2 paths fails with "expected an array of 3 object paths" and assigns
    // nothing; a list of 3 fills slots 0 to 2 as each reference is resolved.
    registry.Register<GameSettingScreenModeToggleGroup>("GameSettingScreenModeToggleGroup")
        .Custom("toggles", RefArrayField(&GameSettingScreenModeToggleGroup::toggles));
    registry.Register<CustomImage>("CustomImage").Inherit<engine::Image>();
    // The image may be left unset, in which case the dial uses the Image on its own object.
    registry.Register<SliderRadialFill>("SliderRadialFill")
        .Reference("slider", &SliderRadialFill::slider)
        .Reference("image", &SliderRadialFill::image);
    registry.Register<TitleSettingsButton>("TitleSettingsButton").Inherit<engine::Button>();
    // Adds nothing to TitleSettingsButton in code, but needs its own entry so that scenes can use
    // it under its own type name.
    registry.Register<ControlPanelSettingsButton>("ControlPanelSettingsButton").Inherit<engine::Button>();
    registry.Register<SettingBtnFake>("SettingBtnFake").Inherit<engine::Button>();
    // Both toggle lists are fixed-size arrays here, so each must have exactly the declared length.
    // This characterToggles differs from the field of the same name on the voice group, which is a
    // vector bound with Reference.
    registry.Register<GameSettingLanguageToggleGroup>("GameSettingLanguageToggleGroup")
        .Custom("toggles", RefArrayField(&GameSettingLanguageToggleGroup::toggles))
        .Reference("printSpeedSlider", &GameSettingLanguageToggleGroup::printSpeedSlider)
        .Custom("characterToggles", RefArrayField(&GameSettingLanguageToggleGroup::characterToggles))
        .Reference("textList", &GameSettingLanguageToggleGroup::textList)
        .Reference("chaTextList", &GameSettingLanguageToggleGroup::chaTextList)
        .Reference("button_L", &GameSettingLanguageToggleGroup::button_L)
        .Reference("button_R", &GameSettingLanguageToggleGroup::button_R);
}

}  // namespace veyra
