/*
 * Runs the settings menu inside a started engine, from a scene in JSON with one control of each
 * kind. Tests click buttons or move sliders and then read the result from the services behind
 * them: audio, text printer, variables, saved state, preferences and screen. Opening, saving,
 * resetting and the button lock take game time, so the tests step the world before they check. The
 * fixture writes its scenes and variables in the constructor and starts the engine in SetUp; the
 * screen mode tests delay that start to prepare preferences and display first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Preferences.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/script/CustomVariableManager.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/audio/AudioManager.h"
#include "platform/script/localization/LocalizationManager.h"
#include "platform/script/printers/TextPrinterManager.h"
#include "platform/script/state/StateManager.h"
#include "platform/script/ui/UIManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "saves/VellAndroidHelper.h"
#include "settings/CustomToggle.h"
#include "settings/GameSettingScreenModeToggleGroup.h"
#include "settings/GameSettingsMenu.h"
#include "settings/GameSettingsVoiceLocaleToggleGroup.h"
#include "settings/GameSettingsVoiceVolumeSlider.h"
#include "settings/SettingBtnFake.h"
#include "settings/TitleSettingsButton.h"
#include "story/UITransition.h"
#include "support/game/GameEngineFixture.h"

namespace veyra {
namespace {

using engine::ScriptEngine;
using nlohmann::json;
using ScreenMode = GameSettingScreenModeToggleGroup::ScreenMode;

// The settings menu with one of each control, and a title button that opens it.
constexpr const char* kSettingsScene = R"({
  "name": "Settings",
  "components": [
    { "type": "GameSettingsMenu", "modal": true, "button_Player": "Settings/ButtonPlayer", "button_Character": "Settings/ButtonCharacter",
      "PlayerView": "Settings/PlayerView", "CharacterView": "Settings/CharacterView", "button_MusicMute": "Settings/MusicMute",
      "screenModeToggleGroup": "Settings/ScreenMode", "messageSpeedSlider": "Settings/MessageSpeed", "sfxVolumeSlider": "Settings/SfxVolume",
      "bgmVolumeSlider": "Settings/MusicVolume", "voiceVolumeSlider": "Settings/VoiceVolume",
      "VolumeVoice_zhCN": "Voice/zh", "VolumeVoice_ja": "Voice/ja", "VolumeVoice_es": "Voice/es", "SfxVoice": "Sfx/Preview" } ],
  "children": [
    { "name": "PlayerView" }, { "name": "CharacterView" },
    { "name": "ButtonPlayer", "components": [ { "type": "Button" } ] },
    { "name": "ButtonCharacter", "components": [ { "type": "Button" } ] },
    { "name": "MusicMute", "components": [ { "type": "Button" } ] },
    { "name": "MessageSpeed", "components": [ { "type": "Slider", "value": 0.3 }, { "type": "MessageSpeedSlider" } ] },
    { "name": "SfxVolume", "components": [ { "type": "Slider" }, { "type": "GameSettingsSfxVolumeSlider" } ] },
    { "name": "MusicVolume", "components": [ { "type": "Slider" }, { "type": "BgmVolumeSlider" } ] },
    { "name": "VoiceVolume", "components": [ { "type": "Slider" }, { "type": "GameSettingsVoiceVolumeSlider" } ] },
    { "name": "ScreenMode", "components": [ { "type": "ToggleGroup" }, { "type": "GameSettingScreenModeToggleGroup",
        "toggles": ["Settings/ScreenMode/Window", "Settings/ScreenMode/Exclusive", "Settings/ScreenMode/Borderless"] } ],
      "children": [ { "name": "Window", "components": [ { "type": "Toggle", "group": "Settings/ScreenMode" } ] },
                    { "name": "Exclusive", "components": [ { "type": "Toggle", "group": "Settings/ScreenMode" } ] },
                    { "name": "Borderless", "components": [ { "type": "Toggle", "group": "Settings/ScreenMode" } ] } ] },
    { "name": "VoiceLanguage", "components": [ { "type": "ToggleGroup" }, { "type": "GameSettingsVoiceLocaleToggleGroup",
        "voice_zh_CN": "Voice/zh", "voice_ja": "Voice/ja", "characterToggles": ["Settings/CharacterView/zh-CN", "Settings/CharacterView/en"] } ],
      "children": [ { "name": "zh-CN", "components": [ { "type": "CustomToggle" } ] },
                    { "name": "ja", "components": [ { "type": "CustomToggle" } ] },
                    { "name": "en", "components": [ { "type": "CustomToggle" } ] },
                    { "name": "Klingon", "components": [ { "type": "CustomToggle" } ] } ] },
    { "name": "Return", "components": [ { "type": "GameSettingsReturnButton" } ] }
  ]
})";

class SettingsMenuTest : public testing::GameEngineFixture {
protected:
    SettingsMenuTest() {
        for (const char* clip : {"Voice/zh", "Voice/ja", "Voice/es", "Sfx/Preview"})
            WriteText(std::string("audio/") + clip + ".json", R"({"seconds": 1})");
        auto scene = json::parse(kSettingsScene);
        // The character view's mirror toggles.
        scene["children"][1]["children"] =
            json::array({{{"name", "zh-CN"}, {"components", json::array({{{"type", "Toggle"}}})}},
                         {{"name", "en"}, {"components", json::array({{{"type", "Toggle"}}})}}});
        WriteScene("Settings", scene);
        WriteScene("Title", json::parse(R"({"name": "TitleButtons", "children": [
            { "name": "Settings", "components": [ { "type": "TitleSettingsButton" } ] },
            { "name": "Fake", "components": [ { "type": "SettingBtnFake", "interactable": false } ] } ]})"));
        game["ui"]["panels"] = {"Settings", "Title"};
        // Starts as "False" so that the test of the character button can see it change.
        game["variables"].push_back({{"name", "G_Achievement_7"}, {"value", "False"}});
    }
    void SetUp() override { StartEngine(); }

    // Looks the menu up on each call and keeps no pointer, so it stays right after a test has
    // restarted the engine.
    static GameSettingsMenu& Menu() {
        return *ScriptEngine::GetService<engine::UIManager>()->GetUI<GameSettingsMenu>();
    }
    static engine::AudioManager& Audio() { return *ScriptEngine::GetService<engine::AudioManager>(); }
    template <typename T = engine::Button>
    T& At(const std::string& path) {
        // The menu is modal and sits under ModalUI while it is shown, so the same short path is
        // tried in both places. The path has to name an object that carries a T.
        auto* object = world().Find("/UI/" + path);
        if (!object) object = world().Find("/UI/ModalUI/" + path);
        EXPECT_NE(object, nullptr) << path;
        return *object->GetComponent<T>();
    }
    // Show takes effect only after a delay, hence the wait and one more step for the controls to
    // settle. An assert that fails in here ends this helper but not the test that called it.
    void OpenMenu() {
        Menu().Show();
        ASSERT_TRUE(StepUntil([] { return Menu().Visible(); }, 1));
        Step();
    }
    static std::string Variable(const std::string& name) {
        return ScriptEngine::GetService<engine::CustomVariableManager>()->GetVariableValue(name);
    }
};

// The variables for the current ending choose the page. With no ending or G_END1 the player's page
// shows and both buttons work. G_END2 keeps that page but locks the buttons, and G_END3 shows the
// character's page, also locked, until G_END3_Continue is "True".
TEST_F(SettingsMenuTest, TheRouteChoosesTheViewAndWhetherTheViewButtonsWork) {
    struct Case {
        const char* end;
        const char* continued;
        bool playerView;
        bool buttons;
    };
    for (const Case c :
         {Case{"", "False", true, true}, Case{"G_END1", "False", true, true}, Case{"G_END2", "False", true, false},
          Case{"G_END3", "False", false, false}, Case{"G_END3", "True", true, true}}) {
        // Set before opening, because the menu picks its page as it is shown.
        SetVariable("G_CurrentEnd", c.end);
        SetVariable("G_END3_Continue", c.continued);
        OpenMenu();
        EXPECT_EQ(Menu().PlayerView->activeSelf(), c.playerView) << c.end << " " << c.continued;
        EXPECT_EQ(Menu().CharacterView->activeSelf(), !c.playerView) << c.end << " " << c.continued;
        EXPECT_EQ(Menu().button_Player->interactable, c.buttons) << c.end << " " << c.continued;
        EXPECT_EQ(Menu().button_Character->interactable, c.buttons) << c.end << " " << c.continued;
        Menu().Hide();
        Step();
        // Hiding turns both pages off, so the next opening does not start with the old page still
        // active.
        EXPECT_FALSE(Menu().PlayerView->activeSelf());
        EXPECT_FALSE(Menu().CharacterView->activeSelf());
    }
}

TEST_F(SettingsMenuTest, ShowingTheMenuMarksItInTheSettingsAndInEveryGameSave) {
    auto& state = *ScriptEngine::GetService<engine::StateManager>();
    // The state object does not exist until the menu has been shown once, so readers must expect
    // null.
    EXPECT_FALSE(state.SettingsState().customStates.GetState<GameSettingsMenu::State>());
    Menu().Show();
    Step();
    EXPECT_FALSE(Menu().Visible());  // 200 ms of game time first
    OpenMenu();
    ASSERT_TRUE(state.SettingsState().customStates.GetState<GameSettingsMenu::State>());
    EXPECT_TRUE(state.SettingsState().customStates.GetState<GameSettingsMenu::State>()->Show);
    // Saving a game is what puts the mark into the game state; showing the menu puts it into the
    // settings state.
    auto save = state.SaveGameAsync("1");
    ASSERT_TRUE(StepUntil([&] { return save.IsCompleted(); }, 2));
    EXPECT_TRUE(state.GameState().customStates.GetState<GameSettingsMenu::State>()->Show);
}

// The button names and pages cross over: button_Player leads to the character's page and locks
// button_Character, and button_Character does the reverse.
TEST_F(SettingsMenuTest, SwitchingToTheCharacterUnlocksItsAchievementAndLocksTheOtherButtonAWhile) {
    // On this route both buttons work, which the clicks below depend on.
    SetVariable("G_CurrentEnd", "G_END1");
    OpenMenu();
    int transitions = 0;
    const auto handle = UITransition::OnTransition.AddListener([&] { ++transitions; });
    Menu().button_Player->Click();
    // Can be removed right after the click, because the transition is raised during it and not on
    // a later step.
    UITransition::OnTransition.RemoveListener(handle);
    EXPECT_EQ(transitions, 1);
    EXPECT_TRUE(Menu().CharacterView->activeSelf());
    EXPECT_EQ(Variable("G_Achievement_7"), "True");
    EXPECT_FALSE(Menu().button_Character->interactable);
    // Still locked after 1.4 seconds and free after 1.6, so the lock has to end between the two.
    StepSeconds(1.4);
    EXPECT_FALSE(Menu().button_Character->interactable);
    StepSeconds(0.2);
    EXPECT_TRUE(Menu().button_Character->interactable);
    Menu().button_Character->Click();
    EXPECT_TRUE(Menu().PlayerView->activeSelf());
    EXPECT_FALSE(Menu().button_Player->interactable);
}

TEST_F(SettingsMenuTest, VoicePreviewsFollowTheVoiceLanguageAndStaySilentOnTheSecondRoute) {
    struct Case {
        const char* end;
        const char* locale;
        const char* voice;
    };
    // The locale picks the clip: zh-CN, ja and es have one and en has none. On G_END2 nothing
    // plays, even for ja, which has a clip.
    for (const Case c : {Case{"G_END1", "zh-CN", "Voice/zh"}, Case{"G_END1", "ja", "Voice/ja"},
                         Case{"G_END1", "es", "Voice/es"}, Case{"G_END1", "en", ""}, Case{"G_END2", "ja", ""}}) {
        // Clears the clip left from the case before, which a silent case would otherwise seem to
        // have played.
        Audio().StopVoice();
        SetVariable("G_CurrentEnd", c.end);
        ASSERT_TRUE(Audio().SetVoiceLocale(c.locale));
        Menu().PlayVolumeVoice();
        Step();
        EXPECT_EQ(Audio().PlayedVoice(), c.voice) << c.end << " " << c.locale;
    }
    // The SFX preview plays on every route.
    Menu().PlaySfxVoice();
    // The last case left the route at G_END2, so this runs on the very route that silences the
    // voices.
    Step();
    EXPECT_TRUE(Audio().IsSfxPlaying("Sfx/Preview"));
}

TEST_F(SettingsMenuTest, ResetSetsTheSpeedByTextLanguageTheVolumesAndTheScreenMode) {
    struct Case {
        const char* locale;
        float speed;
    };
    OpenMenu();
    // The reset speed depends on the text language: 0.75 for en, 0.55 for zh-HK and ja, and 0.3
    // for ko. The ko row starts at 0.3 as well, so it shows only that the reset leaves that speed
    // in place.
    for (const Case c : {Case{"en", 0.75f}, Case{"zh-HK", 0.55f}, Case{"ja", 0.55f}, Case{"ko", 0.3f}}) {
        SelectLocale(c.locale);
        At<engine::Slider>("Settings/MessageSpeed").SetValue(0.3f);
        Menu().button_MusicMute->Click();  // silences the music behind a slider that still reads 1
        // Confirms that slider and channel disagree. A reset that only moved the slider from 1 to
        // 1 would raise no change and leave the music silent.
        ASSERT_FLOAT_EQ(Audio().BgmVolume(), 0);
        Audio().SetSfxVolume(0.2f);
        // Moves the screen mode away from the reset's target so that the checks below see a real
        // change.
        At<engine::Toggle>("Settings/ScreenMode/Window").SetIsOn(true);
        auto reset = Menu().ResetDefaultAsync();
        ASSERT_TRUE(StepUntil([&] { return reset.IsCompleted(); }, 2));
        EXPECT_FLOAT_EQ(At<engine::Slider>("Settings/MessageSpeed").value(), c.speed) << c.locale;
        // Slider and printer are checked separately, because the slider could show a speed that
        // never reached the printer.
        EXPECT_FLOAT_EQ(ScriptEngine::GetService<engine::TextPrinterManager>()->BaseRevealSpeed(), c.speed) << c.locale;
        EXPECT_FLOAT_EQ(Audio().SfxVolume(), 1);
        EXPECT_FLOAT_EQ(Audio().BgmVolume(), 1);
        // The mode has to change in two places: the stored preference, read at the next start, and
        // the live screen.
        EXPECT_EQ(world().preferences().GetString("VeyraScreenMode"), "FullScreenWindow");
        EXPECT_EQ(world().screen().fullScreenMode(), engine::FullScreenMode::FullScreenWindow);
    }
    EXPECT_EQ(ScriptEngine::GetService<engine::LocalizationManager>()->SelectedLocale(), "ko");  // not reset
}

TEST_F(SettingsMenuTest, ReturnSavesThenClosesAndAFailedSaveKeepsTheMenuOpen) {
    OpenMenu();
    // 0.25 has an exact binary form, so it appears in the saved file as 0.25 without rounding
    // digits.
    At<engine::Slider>("Settings/MusicVolume").SetValue(0.25f);
    At("Settings/Return").Click();
    Step(3);
    EXPECT_FALSE(Menu().Visible());
    std::ifstream file(dataPath() / "Saves" / "Settings.json");
    const std::string saved((std::istreambuf_iterator<char>(file)), {});
    EXPECT_NE(saved.find("\"bgmVolume\":0.25"), std::string::npos) << saved;

    OpenMenu();
    std::filesystem::remove_all(dataPath() / "Saves");
    // A plain file now has the folder's name, so the save cannot create anything below it. The
    // temporary stream closes at the end of the statement, before the click.
    std::ofstream(dataPath() / "Saves") << "a file where the folder should be";
    At("Settings/Return").Click();
    Step(3);
    // The menu stays open because closing comes after the save; a player would otherwise believe
    // the changes were kept.
    EXPECT_TRUE(Menu().Visible());
    // Input is blocked while saving. The block must be lifted on failure too, or the open menu
    // could not be used.
    EXPECT_FALSE(ScriptEngine::GetService<engine::UIManager>()->InteractionBlocked());
}

TEST_F(SettingsMenuTest, TheBackKeyAppliesAndClosesOnlyWhenTheMenuIsInFront) {
    VellAndroidHelper::OnBackPressed.Invoke();  // hidden: not under ModalUI
    Step(2);
    // The handler logs this text when it acts, so its absence shows that the key was ignored and
    // not merely that nothing changed on screen.
    EXPECT_FALSE(log().Contains("设置返回:"));
    OpenMenu();
    // The same event now takes effect, and the menu closes only after a few steps, as with the
    // return button.
    VellAndroidHelper::OnBackPressed.Invoke();
    Step(3);
    EXPECT_TRUE(log().Contains("设置返回:"));
    EXPECT_FALSE(Menu().Visible());
}

TEST_F(SettingsMenuTest, MuteButtonsSilenceTheirChannelOnly) {
    OpenMenu();
    Menu().button_MusicMute->Click();
    EXPECT_FLOAT_EQ(Audio().BgmVolume(), 0);
    EXPECT_FLOAT_EQ(Audio().SfxVolume(), 1);
    EXPECT_FLOAT_EQ(At<engine::Slider>("Settings/MusicVolume").value(), 1);  // the slider is not touched
}

TEST_F(SettingsMenuTest, TheTitleButtonRaisesTheTransitionFirstAndANonInteractableOneDoesNothing) {
    std::vector<std::string> order;
    // Notes whether the menu could already be seen when the transition was raised. An entry of
    // "transition" means it could not.
    const auto handle =
        UITransition::OnTransition.AddListener([&] { order.push_back(Menu().Visible() ? "visible" : "transition"); });
    auto& button = At("TitleButtons/Settings");
    button.interactable = false;
    button.Click();
    button.OnPointerClick(*std::make_unique<engine::PointerEventData>());  // delivered anyway
    // Longer than the menu's opening delay, so an opening started by mistake would have shown by
    // now.
    StepSeconds(0.5);
    EXPECT_TRUE(order.empty());
    EXPECT_FALSE(Menu().Visible());
    button.interactable = true;
    button.Click();
    // Checked without a step: the transition is raised inside the click, while the menu follows
    // after its delay.
    EXPECT_EQ(order, (std::vector<std::string>{"transition"}));
    StepSeconds(0.3);
    EXPECT_TRUE(Menu().Visible());
    UITransition::OnTransition.RemoveListener(handle);
}

TEST_F(SettingsMenuTest, TheFakeButtonWorksOnceAfterTheMenuWasShown) {
    auto& fake = At<SettingBtnFake>("TitleButtons/Fake");
    EXPECT_FALSE(fake.interactable);
    // Turning the object off and on runs the button's enabling code again, which is where it
    // decides whether it can be pressed. The test repeats this after each change of the Show mark.
    fake.gameObject().SetActive(false);
    fake.gameObject().SetActive(true);
    EXPECT_FALSE(fake.interactable);  // never shown: as placed
    OpenMenu();
    fake.gameObject().SetActive(false);
    fake.gameObject().SetActive(true);
    EXPECT_TRUE(fake.interactable);
    engine::PointerEventData press;
    // One press uses the button up. It disables itself and clears the Show mark in the settings
    // state, so the next enabling finds nothing to allow it again.
    fake.OnPointerDown(press);
    EXPECT_FALSE(fake.interactable);
    EXPECT_FALSE(ScriptEngine::GetService<engine::StateManager>()
                     ->SettingsState()
                     .customStates.GetState<GameSettingsMenu::State>()
                     ->Show);
    fake.gameObject().SetActive(false);
    fake.gameObject().SetActive(true);
    EXPECT_FALSE(fake.interactable);
}

TEST_F(SettingsMenuTest, ASavedVoiceLanguageWithoutAToggleIsKeptAtTheNextLaunch) {
    // Spanish is a valid voice language here, but the scene has toggles only for zh-CN, ja and en.
    ASSERT_TRUE(Audio().SetVoiceLocale("es"));
    auto save = ScriptEngine::GetService<engine::StateManager>()->SaveSettingsAsync();
    // The save must be finished before the relaunch, which reads the language back from it.
    ASSERT_TRUE(StepUntil([&] { return save.IsCompleted(); }, 2));
    Relaunch();
    Step(3);
    EXPECT_EQ(Audio().VoiceLocale(), "es");
    EXPECT_TRUE(log().ContainsExact("Voice language 'es' kept: the settings have no toggle for it"));
    // No toggle may be on. Falling back to one of them would select its language and overwrite the
    // player's choice.
    for (const char* name : {"zh-CN", "ja", "en"})
        EXPECT_FALSE(At<CustomToggle>(std::string("Settings/VoiceLanguage/") + name).isOn()) << name;
    OpenMenu();
    // Only a pick by the player replaces the kept language.
    At<CustomToggle>("Settings/VoiceLanguage/ja").Click();
    Step();
    EXPECT_EQ(Audio().VoiceLocale(), "ja");
    EXPECT_TRUE(log().ContainsExact("Voice language changed from 'es' to 'ja': picked in the settings"));
}

TEST_F(SettingsMenuTest, VoiceLanguageTogglesSelectPreviewAndMirror) {
    // These references stay valid when the menu opens, because the objects move to another parent
    // and are not built anew.
    auto& zh = At<CustomToggle>("Settings/VoiceLanguage/zh-CN");
    auto& en = At<CustomToggle>("Settings/VoiceLanguage/en");
    EXPECT_TRUE(zh.isOn());  // the current voice locale
    // The scene has a toggle named Klingon, which is no known language. It is reported at start-up
    // and the others keep working.
    EXPECT_TRUE(log().Contains("toggle组件：Klingon的命名不合规范"));
    OpenMenu();
    en.Click();
    Step();
    EXPECT_EQ(Audio().VoiceLocale(), "en");
    EXPECT_EQ(Audio().PlayedVoice(), "");  // no preview for English
    // The character page has its own toggles for the same setting, and they must follow a choice
    // made on the player's page.
    EXPECT_TRUE(At<engine::Toggle>("Settings/CharacterView/en").isOn());
    EXPECT_FALSE(At<engine::Toggle>("Settings/CharacterView/zh-CN").isOn());
    zh.Click();
    Step();
    EXPECT_EQ(Audio().PlayedVoice(), "Voice/zh");
    // Stops the first preview so that the check after the second click cannot be met by the clip
    // already playing.
    Audio().StopVoice();
    zh.Click();  // already on: the preview plays again
    Step();
    EXPECT_EQ(Audio().PlayedVoice(), "Voice/zh");
    EXPECT_TRUE(zh.isOn());
}

TEST_F(SettingsMenuTest, AVoiceSliderForACharacterStartsAtTheOverallVolumeAndStoresItsOwn) {
    auto& slider = At<GameSettingsVoiceVolumeSlider>("Settings/VoiceVolume");
    slider.authorId = "Morwen";
    Audio().SetVoiceVolume(0.6f);
    // The slider was set up before it had a character. Switching it off and on lets it start again
    // with the new one.
    slider.SetEnabled(false);
    slider.SetEnabled(true);
    auto* control = slider.UIComponent();
    // Start shows the value once; a fresh one shows the same rule.
    auto& other = slider.gameObject().AddComponent<GameSettingsVoiceVolumeSlider>();
    // A second slider component on the same object drives the same control, so the value read
    // below is the one shown after its start.
    other.authorId = "Morwen";
    Step();
    // The character has no volume of its own yet, so the control shows the overall 0.6.
    EXPECT_FLOAT_EQ(control->value(), 0.6f);
    control->SetValue(0.2f);
    // Moving the slider writes only the character's volume; the overall one keeps its 0.6.
    EXPECT_FLOAT_EQ(Audio().GetAuthorVolume("Morwen"), 0.2f);
    EXPECT_FLOAT_EQ(Audio().VoiceVolume(), 0.6f);
}

class ScreenModeTest : public SettingsMenuTest {
protected:
    // Left empty so that each test can set the stored mode and the display before it calls
    // StartEngine.
    void SetUp() override {}
};

TEST_F(ScreenModeTest, TheStoredModeOrTheDisplaySetsTheTogglesAtCreation) {
    struct Case {
        const char* stored;  // nullptr: none
        bool fullScreen;
        int expected;  // toggle on, -1 none
    };
    bool first = true;
    // A stored mode wins over the display, by name or by number: "Window" gives toggle 0 on a full
    // screen, and "2" gives toggle 2 in a window. "7" is a number without a toggle, so none is on.
    // Text that is neither counts as nothing stored, and the display decides: toggle 2 if full
    // screen, else 0.
    for (const Case c :
         {Case{"Window", true, 0}, Case{"ExclusiveFullScreen", false, 1}, Case{"2", false, 2}, Case{"7", true, -1},
          Case{"garbage", true, 2}, Case{nullptr, false, 0}, Case{nullptr, true, 2}}) {
        // The toggles are set once, at creation, so each further case needs a new world and
        // engine. The content path has to be given again before the start.
        if (!first) {
            StopEngine();
            RestartWorld();
            world().application().SetContentPath(content().string());
        }
        first = false;
        if (c.stored)
            world().preferences().SetString("VeyraScreenMode", c.stored);
        else
            world().preferences().DeleteKey("VeyraScreenMode");
        // The display is put in exclusive full screen, yet with nothing stored the borderless
        // toggle is expected: only full screen or not matters, not the exact mode.
        world().screen().SetResolution(
            1920, 1080, c.fullScreen ? engine::FullScreenMode::ExclusiveFullScreen : engine::FullScreenMode::Windowed);
        StartEngine();
        // In the order of the group's toggles, so the position in this array is the mode's number.
        const char* names[] = {"Window", "Exclusive", "Borderless"};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(At<engine::Toggle>(std::string("Settings/ScreenMode/") + names[i]).isOn(), i == c.expected)
                << (c.stored ? c.stored : "(none)") << " toggle " << i;
        // Only the toggles are set: the display keeps its mode until the player picks one.
        EXPECT_EQ(world().screen().fullScreen(), c.fullScreen);
    }
}

TEST_F(ScreenModeTest, PickingWindowStoresItAndOpensAWindowAtTheDisplaysResolution) {
    // The display is larger than the window size set next, so a width of 2560 can come only from
    // the display's resolution.
    world().screen().SetDisplay({2560, 1440, 144});
    world().screen().SetResolution(1280, 720, engine::FullScreenMode::FullScreenWindow);
    StartEngine();
    // Picking a toggle acts at once: the preference is stored and the screen changed without a
    // step.
    At<engine::Toggle>("Settings/ScreenMode/Window").SetIsOn(true);
    EXPECT_EQ(world().preferences().GetString("VeyraScreenMode"), "Window");
    EXPECT_EQ(world().screen().fullScreenMode(), engine::FullScreenMode::Windowed);
    EXPECT_EQ(world().screen().width(), 2560);
    EXPECT_TRUE(log().Contains("ScreenModeSuc: Windowed   VeyraScreenMode: Window"));
    // A mode can be read from its number or its exact name. "Fullscreen" is close to a name but
    // matches none, so the result is empty and not a guess.
    EXPECT_EQ(GameSettingScreenModeToggleGroup::ParseMode("1"), ScreenMode::ExclusiveFullScreen);
    EXPECT_EQ(GameSettingScreenModeToggleGroup::ParseMode("Fullscreen"), std::nullopt);
}

}  // namespace
}  // namespace veyra
