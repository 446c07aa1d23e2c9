#pragma once
// The settings screen: a player view with the usual controls and a character view in which the
// story's character takes part, with two buttons to switch between them (offered by ending route).
// Touching a volume slider plays a preview; the mute buttons silence a channel; reset puts the
// defaults back; the settings are saved when the menu closes. It closes on the phone's back key
// when it is the panel in front.
//
// The menu writes its State { Show = true } into the settings state whenever it becomes visible
// and into every game save; the title's fake settings button reads and clears it.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "input/IAndroidEvent.h"
#include "platform/async/CancellationTokenSource.h"
#include "platform/async/Lifetime.h"
#include "platform/async/Task.h"
#include "platform/core/Object.h"
#include "platform/script/ui/ManagedPanel.h"
#include "platform/ui/Event.h"

namespace engine {
class Animator;
class AudioManager;
class BgmVolumeSlider;
class Button;
class Image;
class LocalizationManager;
class MessageSpeedSlider;
class Sprite;
class StateManager;
class TextPrinterManager;
class UIManager;
}  // namespace engine

namespace veyra {

class GameSettingLanguageToggleGroup;
class GameSettingScreenModeToggleGroup;
class GameSettingsSfxVolumeSlider;
class GameSettingsVoiceLocaleToggleGroup;
class GameSettingsVoiceVolumeSlider;

class GameSettingsMenu : public engine::ManagedPanel, public IAndroidEvent {
public:
    struct State {
        bool Show = false;
        template <typename Json>
        friend void to_json(Json& json, const State& state) {
            json = Json::object();
            json["Show"] = state.Show;
        }
        template <typename Json>
        friend void from_json(const Json& json, State& state) {
            state.Show = json.at("Show").template get<bool>();
        }
    };

    // Where the back key finds the return button in the original layout; the first return button
    // below the menu serves when nothing sits there.
    static constexpr const char* kReturnButtonPath = "Panel/PlayerView/BtnsPanel/BtnReturn";
    static constexpr int kShowDelayMs = 200;
    static constexpr int kViewButtonLockMs = 1500;

    // --- set by the designer -------------------------------------------------------------------
    engine::Ref<engine::Button> button_Player;
    engine::Ref<engine::Animator> button_Player_animator;
    engine::Ref<engine::Button> button_Character;
    engine::Ref<engine::Animator> button_Character_animator;
    engine::Ref<engine::GameObject> PlayerView;
    engine::Ref<engine::GameObject> CharacterView;
    engine::Ref<engine::Button> button_MusicMute;
    engine::Ref<engine::Button> button_SfxMute;
    engine::Ref<engine::Button> button_VoiceMute;
    engine::Ref<GameSettingScreenModeToggleGroup> screenModeToggleGroup;
    engine::Ref<engine::MessageSpeedSlider> messageSpeedSlider;
    engine::Ref<GameSettingsSfxVolumeSlider> sfxVolumeSlider;
    engine::Ref<engine::BgmVolumeSlider> bgmVolumeSlider;
    engine::Ref<GameSettingsVoiceVolumeSlider> voiceVolumeSlider;
    engine::Ref<GameSettingLanguageToggleGroup> languageToggleGroup;
    engine::Ref<GameSettingsVoiceLocaleToggleGroup> voiceLocaleToggleGroup;
    engine::Ref<engine::Image> bg;
    std::string VolumeVoice_zhCN;
    std::string VolumeVoice_ja;
    std::string VolumeVoice_es;
    std::string SfxVoice;

    // --- services, taken when created ----------------------------------------------------------
    engine::StateManager* stateManager = nullptr;
    engine::AudioManager* audioManager = nullptr;
    engine::TextPrinterManager* printerManager = nullptr;
    engine::LocalizationManager* localizationManager = nullptr;
    engine::UIManager* uiManager = nullptr;

    // Shows after 200 ms of game time, on the view the ending route offers.
    void Show() override;
    void Hide() override;
    void PlayVolumeVoice();
    void PlaySfxVoice();
    // Fire-and-forget; ResetDefaultAsync is the same, awaitable.
    void ResetDefault();
    [[nodiscard]] engine::Task<> ResetDefaultAsync();
    void OnBack() override;

    // Completes once the delayed show has run (or at once when none is pending).
    [[nodiscard]] engine::Task<> ShowAsync();
    [[nodiscard]] bool ViewButtonsEnabled() const { return viewButtonsEnabled_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void HandleVisibilityChanged(bool visible) override;

private:
    void SetUIState();
    void ChangeView(bool player);
    void SilentMusic();
    void SilentSfx();
    void SilentVoice();
    void OnButtonPlayerClick();
    void OnButtonCharacterClick();
    [[nodiscard]] engine::Task<> EnableLater(engine::Ref<engine::Button> button);
    [[nodiscard]] bool End3Continued() const;

    engine::Lifetime lifetime_;
    engine::ListenerHandle backHandle_;
    engine::ListenerHandle serializeHandle_;
    bool viewButtonsEnabled_ = false;
};

}  // namespace veyra
