/*
 * Runs the settings panel from its delayed opening to the save on closing. Show waits, opens the
 * panel, picks the player or character view from the current ending and lets SetUIState decide
 * whether the switch buttons work. The buttons then swap the views through ChangeView, each
 * locking the way back for a moment. Mutes, previews and the reset act on the audio service
 * directly or through the sliders. The delays here carry the token of lifetime_, which OnDestroy
 * ends.
 */
#include "settings/GameSettingsMenu.h"

#include "notices/NoticeService.h"
#include "platform/async/FrameWait.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/script/CustomVariableManager.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/audio/AudioManager.h"
#include "platform/script/localization/LocalizationManager.h"
#include "platform/script/printers/EngineSettingsSliders.h"
#include "platform/script/printers/TextPrinterManager.h"
#include "platform/script/state/StateManager.h"
#include "platform/script/ui/UIManager.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "progress/AchievementManager.h"
#include "progress/GameEndManager.h"
#include "saves/BackKey.h"
#include "saves/VellAndroidHelper.h"
#include "settings/GameSettingScreenModeToggleGroup.h"
#include "settings/GameSettingsReturnButton.h"
#include "settings/GameSettingsSfxVolumeSlider.h"
#include "settings/GameSettingsVoiceVolumeSlider.h"
#include "story/UITransition.h"
#include "title/TitleMenu.h"

namespace veyra {

namespace {

// Gives an empty text when the service is absent, so the comparisons below simply fail.
std::string Variable(std::string_view name) {
    auto* variables = engine::ScriptEngine::GetService<engine::CustomVariableManager>();
    return variables ? variables->GetVariableValue(name) : std::string();
}

}  // namespace

void GameSettingsMenu::Awake() {
    ManagedPanel::Awake();
    if (auto* b = button_Player.get()) b->onClick.AddListener([this] { OnButtonPlayerClick(); });
    if (auto* b = button_Character.get()) b->onClick.AddListener([this] { OnButtonCharacterClick(); });
    if (auto* b = button_MusicMute.get()) b->onClick.AddListener([this] { SilentMusic(); });
    if (auto* b = button_SfxMute.get()) b->onClick.AddListener([this] { SilentSfx(); });
    if (auto* b = button_VoiceMute.get()) b->onClick.AddListener([this] { SilentVoice(); });
    stateManager = engine::ScriptEngine::GetService<engine::StateManager>();
    audioManager = engine::ScriptEngine::GetService<engine::AudioManager>();
    printerManager = engine::ScriptEngine::GetService<engine::TextPrinterManager>();
    localizationManager = engine::ScriptEngine::GetService<engine::LocalizationManager>();
    uiManager = engine::ScriptEngine::GetService<engine::UIManager>();
    // Both views start hidden; ShowAsync or HandleVisibilityChanged turns one on later.
    if (auto* view = PlayerView.get()) view->SetActive(false);
    if (auto* view = CharacterView.get()) view->SetActive(false);
    // Joined for the menu's whole life, not just while it is enabled, so OnBack has to decide for
    // itself whether the key is meant for it.
    backHandle_ = VellAndroidHelper::OnBackPressed.AddListener([this] { OnBack(); });
}

void GameSettingsMenu::OnDestroy() {
    // Ended first, so that a delayed show, reset or button unlock still waiting does not carry on
    // with a destroyed menu.
    lifetime_.End();
    // This clears the buttons' listeners altogether, including those added by other code.
    for (auto* b : {button_Player.get(), button_Character.get(), button_MusicMute.get(), button_SfxMute.get(),
                    button_VoiceMute.get()})
        if (b) b->onClick.RemoveAllListeners();
    VellAndroidHelper::OnBackPressed.RemoveListener(backHandle_);
}

// The task captures nothing from the menu; its handle is kept so that OnDisable can take out
// exactly this one.
void GameSettingsMenu::OnEnable() {
    if (auto* state = engine::ScriptEngine::GetService<engine::StateManager>())
        serializeHandle_ =
            state->AddOnGameSerializeTask([](engine::GameStateMap& game) { game.customStates.SetState(State{true}); });
}

void GameSettingsMenu::OnDisable() {
    if (auto* state = engine::ScriptEngine::GetService<engine::StateManager>())
        state->RemoveOnGameSerializeTask(serializeHandle_);
    serializeHandle_ = {};
}

// The match is exact: "true" or an unset variable counts as not continued.
bool GameSettingsMenu::End3Continued() const { return Variable("G_END3_Continue") == "True"; }

void GameSettingsMenu::Show() { ShowAsync().Forget(); }

engine::Task<> GameSettingsMenu::ShowAsync() {
    co_await engine::Delay(kShowDelayMs, engine::DelayType::DeltaTime, lifetime_.Token());
    // HandleVisibilityChanged switches the player view on whatever the ending is. The views are
    // therefore set after this call, so the ending's choice replaces it when the change is
    // reported within the call.
    ManagedPanel::Show();
    const GameEnd end = GameEndManager::GetCurrentEnd();
    // G_END3 without the continue variable opens the character view, and SetUIState then disables
    // both buttons, so the player stays there. Any other case opens the player view.
    const bool player = end != GameEnd::G_END3 || End3Continued();
    if (auto* view = PlayerView.get()) view->SetActive(player);
    if (auto* view = CharacterView.get()) view->SetActive(!player);
    SetUIState();
}

// The panel closes without waiting for the save; a failed save is left to NoticeService to report.
void GameSettingsMenu::Hide() {
    ManagedPanel::Hide();
    if (auto* state = engine::ScriptEngine::GetService<engine::StateManager>())
        NoticeService::TellIfNotSaved(state->SaveSettingsAsync(), NoticeService::kSettingsNotSaved).Forget();
}

void GameSettingsMenu::SetUIState() {
    auto* ui = engine::ScriptEngine::GetService<engine::UIManager>();
    // Borrows the title screen's current background; without a title menu the present sprite
    // stays.
    if (auto* title = ui ? ui->GetUI<TitleMenu>() : nullptr; title && bg && title->bg) bg->sprite = title->bg->sprite;
    const GameEnd end = GameEndManager::GetCurrentEnd();
    // Switching is offered in G_END1, and in G_END3 once continued; in other endings both buttons
    // are dead.
    bool enabled = end == GameEnd::G_END1;
    if (end == GameEnd::G_END3) enabled = End3Continued();
    // Records what the ending offers. The short lock after a click changes the button but not this
    // flag.
    viewButtonsEnabled_ = enabled;
    if (auto* b = button_Player.get()) b->interactable = enabled;
    if (auto* a = button_Player_animator.get()) a->SetEnabled(enabled);
    if (auto* b = button_Character.get()) b->interactable = enabled;
    if (auto* a = button_Character_animator.get()) a->SetEnabled(enabled);
}

void GameSettingsMenu::ChangeView(bool player) {
    UITransition::Raise();
    if (auto* view = PlayerView.get()) view->SetActive(player);
    if (auto* view = CharacterView.get()) view->SetActive(!player);
}

void GameSettingsMenu::OnButtonPlayerClick() {
    // The player button leaves the player view, hence false: the character view comes up.
    ChangeView(false);
    AchievementManager::UnlockAchievement(Achievement::G_Achievement_7);
    // The character button leads back. It is locked for kViewButtonLockMs (1500 ms) so that a
    // quick second tap cannot flip the view straight back.
    if (auto* b = button_Character.get()) {
        b->interactable = false;
        EnableLater(button_Character).Forget();
    }
}

void GameSettingsMenu::OnButtonCharacterClick() {
    ChangeView(true);
    if (auto* b = button_Player.get()) {
        b->interactable = false;
        EnableLater(button_Player).Forget();
    }
}

// The reference is looked up again after the wait, since the button may have gone in the meantime.
engine::Task<> GameSettingsMenu::EnableLater(engine::Ref<engine::Button> button) {
    co_await engine::Delay(kViewButtonLockMs, engine::DelayType::DeltaTime, lifetime_.Token());
    if (auto* b = button.get()) b->interactable = true;
}

void GameSettingsMenu::HandleVisibilityChanged(bool visible) {
    ManagedPanel::HandleVisibilityChanged(visible);
    if (visible) {
        // This changes the settings state in memory; it is written out by the next
        // SaveSettingsAsync, such as the one in Hide.
        if (auto* state = engine::ScriptEngine::GetService<engine::StateManager>())
            state->SettingsState().customStates.SetState(State{true});
        if (auto* view = PlayerView.get()) view->SetActive(true);
    } else {
        if (auto* view = PlayerView.get()) view->SetActive(false);
        if (auto* view = CharacterView.get()) view->SetActive(false);
    }
}

// The three mutes set the channel volume and leave the slider alone, which is why the reset cannot
// rely on the sliders.
void GameSettingsMenu::SilentMusic() {
    if (auto* audio = engine::ScriptEngine::GetService<engine::AudioManager>()) audio->SetBgmVolume(0);
}
void GameSettingsMenu::SilentSfx() {
    if (auto* audio = engine::ScriptEngine::GetService<engine::AudioManager>()) audio->SetSfxVolume(0);
}
void GameSettingsMenu::SilentVoice() {
    if (auto* audio = engine::ScriptEngine::GetService<engine::AudioManager>()) audio->SetVoiceVolume(0);
}

void GameSettingsMenu::PlayVolumeVoice() {
    // Returns before StopVoice, so in G_END2 a voice already playing is left running.
    if (Variable("G_CurrentEnd") == "G_END2") return;
    auto* audio = engine::ScriptEngine::GetService<engine::AudioManager>();
    if (!audio) return;
    // Stops the previous preview first, so that dragging a slider does not pile up voices.
    audio->StopVoice();
    const std::string& locale = audio->VoiceLocale();
    std::string voice;
    // The voice locale picks the clip, not the text language. Any other locale, or a clip left
    // blank, stops the old voice and plays nothing.
    if (locale == "zh-CN")
        voice = VolumeVoice_zhCN;
    else if (locale == "ja")
        voice = VolumeVoice_ja;
    else if (locale == "es")
        voice = VolumeVoice_es;
    if (!voice.empty()) audio->PlayVoiceAsync(voice, 1).Forget();
}

// Unlike the voice preview this one plays in G_END2 too, and the clip goes out as a sound effect.
void GameSettingsMenu::PlaySfxVoice() {
    auto* audio = engine::ScriptEngine::GetService<engine::AudioManager>();
    if (!audio) return;
    audio->StopVoice();
    if (!SfxVoice.empty()) audio->PlaySfxAsync(SfxVoice, 1, 0, false).Forget();
}

void GameSettingsMenu::ResetDefault() { ResetDefaultAsync().Forget(); }

engine::Task<> GameSettingsMenu::ResetDefaultAsync() {
    UITransition::Raise();
    co_await engine::Delay(kShowDelayMs, engine::DelayType::DeltaTime, lifetime_.Token());
    // Switching the toggle on makes the group apply and store the mode; nothing more is needed
    // here.
    if (auto* group = screenModeToggleGroup.get())
        group->SetScreenMode(GameSettingScreenModeToggleGroup::ScreenMode::FullScreenWindow);
    if (auto* speed = messageSpeedSlider.get(); speed && speed->UIComponent()) {
        const auto* localization = engine::ScriptEngine::GetService<engine::LocalizationManager>();
        // The default speed depends on the text language: "ja" gives 0.55 and "en" 0.75, while a
        // locale not listed keeps the present speed.
        const std::string locale = localization ? localization->SelectedLocale() : std::string();
        if (locale == "zh-CN" || locale == "zh-HK" || locale == "ja")
            speed->UIComponent()->SetValue(0.55f);
        else if (locale == "en")
            speed->UIComponent()->SetValue(0.75f);
    }
    if (auto* s = sfxVolumeSlider.get(); s && s->UIComponent()) s->UIComponent()->SetValue(1);
    if (auto* s = bgmVolumeSlider.get(); s && s->UIComponent()) s->UIComponent()->SetValue(1);
    if (auto* s = voiceVolumeSlider.get(); s && s->UIComponent()) s->UIComponent()->SetValue(1);
    // A slider already at 1 tells nobody, yet a mute button may have silenced its channel behind
    // it: the volumes are set as well, so a reset always restores them.
    if (auto* audio = engine::ScriptEngine::GetService<engine::AudioManager>()) {
        if (sfxVolumeSlider) audio->SetSfxVolume(1);
        if (bgmVolumeSlider) audio->SetBgmVolume(1);
        // A slider bound to an author controls that author's volume, so the reset goes there and
        // leaves the general voice volume as it is.
        if (auto* s = voiceVolumeSlider.get()) {
            if (s->authorId.empty())
                audio->SetVoiceVolume(1);
            else
                audio->SetAuthorVolume(s->authorId, 1);
        }
    }
    if (auto* state = engine::ScriptEngine::GetService<engine::StateManager>()) {
        // Named and braced: GCC 12 destroys a temporary awaited under an unbraced if twice.
        auto save = NoticeService::TellIfNotSaved(state->SaveSettingsAsync(), NoticeService::kSettingsNotSaved);
        // Saved last, once the values above are set, and awaited so that a caller of
        // ResetDefaultAsync continues after the save has finished.
        co_await save;
    }
}

void GameSettingsMenu::OnBack() {
    if (!gameObject().parent()) return;
    engine::Log::Info("Android返回按键被按下:");
    // The event reaches its other listeners as well; this check keeps the menu from closing when
    // the key belongs to another panel.
    if (!BackKey::IsForMe(gameObject())) return;
    engine::Log::Info("设置返回:");
    GameSettingsReturnButton* button = nullptr;
    if (auto* at = gameObject().Find(kReturnButtonPath)) button = at->GetComponent<GameSettingsReturnButton>();
    if (!button) button = gameObject().GetComponentInChildren<GameSettingsReturnButton>();
    // Leaves through the return button's own routine instead of calling Hide, so the key and the
    // button share one way out.
    if (button) button->ApplySettingsAsync().Forget();
}

}  // namespace veyra
