/*
 * Drives the title menu through a running engine: how it appears, which picture it shows, what it
 * hears and what it unlocks. Show runs in stages, first the title script with input blocked, then
 * a fade, and only then does canCommand become true; most tests wait for that flag before they
 * act. The story's global variables, kept as the strings "True" and "False", decide the
 * background, the hidden achievement and the gallery catch-up. Tests that loop over cases hide the
 * title and clear or reset what the last round left, since one engine serves the whole loop.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Preferences.h"
#include "platform/script/audio/AudioManager.h"
#include "platform/script/localization/LocalizationManager.h"
#include "platform/script/unlockables/UnlockableManager.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "saves/VellAndroidHelper.h"
#include "support/GameFixture.h"
#include "title/ThanksList.h"
#include "title/TitleMenu.h"

namespace veyra {
namespace {

using engine::KeyCode;

// Adds to the game fixture a way to wait for the title and to enter keys at a set pace.
class TitleMenuTest : public testing::GameFixture {
protected:
    TitleMenu& Title() { return Panel<TitleMenu>(); }
    // Shows the title and steps until it listens for keys.
    void ShowTitle() {
        // canCommand turns true last, after the script and the fade, so a test that gets past this
        // line may send keys at once.
        Title().Show();
        ASSERT_TRUE(StepUntil([&] { return Title().canCommand; }, 5));
    }
    // The pause follows every key, the last one included; the timing of the hidden sequence test
    // counts on that.
    void Press(const std::vector<KeyCode>& keys, double pause = 0.1) {
        for (const KeyCode key : keys) {
            PressKey(key);
            StepSeconds(pause);
        }
    }
    bool Unlocked(const std::string& name) { return Variables().GetVariableValue(name) == "True"; }

    const std::vector<KeyCode> konami{KeyCode::UpArrow,   KeyCode::UpArrow,    KeyCode::DownArrow, KeyCode::DownArrow,
                                      KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::LeftArrow, KeyCode::RightArrow,
                                      KeyCode::B,         KeyCode::A};
};

TEST_F(TitleMenuTest, ShowPlaysTheTitleScriptUnderTheBlockerThenFadesInAndListens) {
    // The half-second wait keeps the script running long enough to observe the blocked state
    // before the title listens.
    WriteScript("Title", "@bgm Music/Title\n@Wait 0.5\n@Stop\n");
    StartEngine();
    auto* ui = engine::ScriptEngine::GetService<engine::UIManager>();
    Title().Show();
    EXPECT_TRUE(log().ContainsExact("TitleMenu Show"));
    EXPECT_TRUE(ui->InteractionBlocked()) << "no tap may reach the title while its script plays";
    // These checks come straight after Show, with no frame stepped in between: blocking input
    // cannot wait for the next frame.
    EXPECT_FALSE(Title().canCommand);
    ASSERT_TRUE(StepUntil([&] { return Title().canCommand; }, 5));
    EXPECT_FALSE(ui->InteractionBlocked());
    EXPECT_TRUE(Title().Visible());
    EXPECT_EQ(Title().gameObject().Path(), "/UI/ModalUI/TitleMenu");
    // The title's music goes on after the script that started it has stopped.
    EXPECT_TRUE(engine::ScriptEngine::GetService<engine::AudioManager>()->IsBgmPlaying("Music/Title"));
    EXPECT_EQ(Title().GetComponent<engine::Animator>()->currentStateName(), "BackToTitle");
    for (const char* button : {"NewGame", "EnterGame", "Exit", "Settings", "CGGallery", "MovieGallery", "Thanks"})
        EXPECT_NE(Title().gameObject().Find(button), nullptr) << button;
}

// In Chinese or Japanese the whole menu read English: its labels were written into the scene.
TEST_F(TitleMenuTest, TheMenuReadsInTheChosenLanguage) {
    StartEngine();
    ShowTitle();
    // Looks the text up again at each call, so the same lambda reads the label before and after a
    // change of language.
    const auto label = [&](const char* button) {
        return Title().gameObject().Find(std::string(button) + "/Label")->GetComponent<engine::Text>()->text;
    };
    EXPECT_EQ(label("NewGame"), "New game");
    auto* localization = engine::ScriptEngine::GetService<engine::LocalizationManager>();
    for (const auto& [locale, newGame, exit] :
         {std::tuple{"ja", "はじめから", "終了"}, std::tuple{"zh-CN", "新游戏", "退出"}}) {
        localization->SelectLocaleAsync(locale).Forget();
        // One frame is enough for labels already on screen to change; the menu is not shown again.
        Step();
        EXPECT_EQ(label("NewGame"), newGame) << locale;
        EXPECT_EQ(label("Exit"), exit) << locale;
    }
}

// The last ending picks the picture and the eyes. The second ending has an eye sprite too, but its
// object is switched off. An unknown value falls back to bg0, and the comparison minds case:
// "g_end2" is not "G_END2".
TEST_F(TitleMenuTest, TheBackgroundFollowsTheEndingReachedLast) {
    StartEngine();
    struct Case {
        const char* currentEnd;
        const char* background;
        const char* eyes;
        bool eyesShown;
    };
    const Case cases[] = {
        {"", "bg0", "eye0", true},       {"G_END1", "bg1", "eye1", true}, {"G_END2", "bg2", "eye2", false},
        {"G_END3", "bg3", "eye3", true}, {"g_end2", "bg0", "eye0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currentEnd);
        // Set before the title is shown, because the picture is chosen while it appears.
        Variables().SetVariableValue("G_CurrentEnd", c.currentEnd);
        ShowTitle();
        // Turns a name from the table into the sprite the menu holds. The table cannot hold the
        // sprites themselves, since it is built before the title is shown.
        const auto sprite = [&](const char* name) {
            if (std::string(name) == "bg0") return Title().bg0;
            if (std::string(name) == "bg1") return Title().bg1;
            if (std::string(name) == "bg2") return Title().bg2;
            if (std::string(name) == "bg3") return Title().bg3;
            if (std::string(name) == "eye0") return Title().eye0;
            if (std::string(name) == "eye1") return Title().eye1;
            if (std::string(name) == "eye2") return Title().eye2;
            return Title().eye3;
        };
        // Without this check a background that failed to load would compare equal to an empty
        // image.
        ASSERT_NE(sprite(c.background), nullptr);
        EXPECT_EQ(Title().bg->sprite, sprite(c.background));
        EXPECT_EQ(Title().eye->sprite, sprite(c.eyes));
        EXPECT_EQ(Title().eye->gameObject().activeSelf(), c.eyesShown);
        EXPECT_TRUE(log().ContainsExact(std::string("当前结局：") + c.currentEnd));
        // Hiding ends the round, so the next Show has to choose the picture again.
        Title().Hide();
        StepSeconds(0.5);
    }
}

// The last ten keys have to match the sequence, with no long gap between them. Matching and
// unlocking are separate: under the third ending the sequence is recognised and used up, yet the
// achievement stays locked.
TEST_F(TitleMenuTest, TheHiddenKeySequence) {
    StartEngine();
    using Keys = std::vector<KeyCode>;
    struct Case {
        const char* name;
        Keys keys;
        double pauseBeforeLast;
        const char* currentEnd;
        bool unlocks;
    };
    // A stray B after the third key leaves the last ten keys as up, down, B and so on, which do
    // not match.
    const Keys wrongInMiddle{KeyCode::UpArrow,    KeyCode::UpArrow,   KeyCode::DownArrow,  KeyCode::B,
                             KeyCode::DownArrow,  KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::LeftArrow,
                             KeyCode::RightArrow, KeyCode::B,         KeyCode::A};
    // Eleven keys with the wrong one in front: once it drops out, the remaining ten are the full
    // sequence.
    Keys eleven{KeyCode::A};
    eleven.insert(eleven.end(), konami.begin(), konami.end());
    const Case cases[] = {
        {"quick", konami, 0.1, "", true},
        {"a pause of more than a second before the last key", konami, 1.2, "", false},
        {"an extra key first drops out", eleven, 0.1, "", true},
        {"a wrong key in the middle", wrongInMiddle, 0.1, "", false},
        {"the third ending keeps the achievement", konami, 0.1, "G_END3", false},
        {"the second ending", konami, 0.1, "G_END2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case unlocks the achievement, so each round has to lock it again before it can
        // tell anything.
        Variables().SetVariableValue("G_Achievement_1", "False");
        Variables().SetVariableValue("G_CurrentEnd", c.currentEnd);
        ShowTitle();
        StepSeconds(1.5);  // whatever an earlier case left behind times out
        const Keys first(c.keys.begin(), c.keys.end() - 1);
        Press(first);
        // Press has already waited 0.1 s after the key before, so only the rest is added: for 1.2
        // this steps 1.1 s.
        StepSeconds(c.pauseBeforeLast - 0.1);
        Press({c.keys.back()});
        EXPECT_EQ(Unlocked("G_Achievement_1"), c.unlocks);
        // True for the cases in which the sequence is recognised, with or without an unlock.
        if (c.unlocks || std::string(c.currentEnd) == "G_END3") {
            EXPECT_TRUE(log().Contains("Konami Code输入正确！执行自定义命令！"));
            EXPECT_TRUE(Title().inputSequence.empty());
        }
        Title().Hide();
        StepSeconds(0.5);
        // Without this, the success message of one round would satisfy the next.
        log().Clear();
    }
}

TEST_F(TitleMenuTest, KeysEnteredWhileTheTitleIsHiddenOrStillShowingAreNotHeard) {
    StartEngine();
    Title().Show();
    // No pause between the keys, so that they arrive while the title is still appearing.
    Press(konami, 0.0);
    EXPECT_FALSE(Unlocked("G_Achievement_1"));
    ASSERT_TRUE(StepUntil([&] { return Title().canCommand; }, 5));
    Title().Hide();
    // Hide stops the listening at once, not at the end of its fade.
    EXPECT_FALSE(Title().canCommand);
    Press(konami);
    EXPECT_FALSE(Unlocked("G_Achievement_1"));
    EXPECT_TRUE(log().Contains("TitleMenu Hide"));
}

// Hide can arrive while Show is still waiting on its script or its fade. The long step afterwards
// gives a Show that had not been called off the time to bring the title back, which the three
// checks would notice.
TEST_F(TitleMenuTest, AHideThatOvertakesTheShowLeavesTheTitleHiddenAndDeaf) {
    StartEngine();
    for (const double hideAfter : {0.0, 0.05, 0.2}) {  // during the title script, the fade, …
        SCOPED_TRACE(hideAfter);
        Title().Show();
        StepSeconds(hideAfter);
        Title().Hide();
        StepSeconds(1.5);
        EXPECT_FALSE(Title().Visible());
        EXPECT_FALSE(Title().canCommand);
        EXPECT_EQ(Title().canvasGroup().alpha, 0.0f);
    }
}

// The mark lives in the preferences and is set on the first showing even if there is nothing to
// unlock. That is what keeps a later ending from triggering the catch-up again.
TEST_F(TitleMenuTest, TheGalleryCatchUpRunsOncePerInstallation) {
    StartEngine();
    auto& unlockables = *engine::ScriptEngine::GetService<engine::UnlockableManager>();
    // Fresh installation with no ending: marked, nothing unlocked.
    ShowTitle();
    EXPECT_EQ(world().preferences().GetString(TitleMenu::kGalleryUpdateKey), "True");
    EXPECT_TRUE(unlockables.UnlockedItemIds().empty());
    EXPECT_TRUE(log().ContainsExact("VeyraGalleryUpdate!!!"));
    // A later ending does not bring it back.
    Variables().SetVariableValue("G_END1", "True");
    Title().Hide();
    StepSeconds(0.5);
    // The message of the first showing has to go, or the check for its absence would fail.
    log().Clear();
    ShowTitle();
    EXPECT_FALSE(log().Contains("VeyraGalleryUpdate!!!"));
    EXPECT_TRUE(unlockables.UnlockedItemIds().empty());
}

// With no mark in the preferences and two endings passed, the first showing unlocks the shared
// pictures, those of the second ending and the movies. The first ending was not passed, so its
// pictures stay locked.
TEST_F(TitleMenuTest, AnOlderInstallationCatchesUpOnTheEndingsItPassed) {
    StartEngine();
    auto& unlockables = *engine::ScriptEngine::GetService<engine::UnlockableManager>();
    Variables().SetVariableValue("G_END2", "True");
    Variables().SetVariableValue("G_END3", "True");
    // Removed so that the file's presence at the end proves that the catch-up wrote it.
    testing::fs::remove(SaveFolder() / "GlobalSave.json");
    ShowTitle();
    for (const auto* list : {&TitleMenu::CommonPictures(), &TitleMenu::SecondEndingPictures(), &TitleMenu::Movies()})
        for (const auto& id : *list) EXPECT_TRUE(unlockables.ItemUnlocked(id)) << id;
    for (const auto& id : TitleMenu::FirstEndingPictures()) EXPECT_FALSE(unlockables.ItemUnlocked(id)) << id;
    // 44 in all; adding a picture or a movie to one of these lists changes this total.
    EXPECT_EQ(unlockables.UnlockedItemIds().size(), 36u + 4u + 4u);
    EXPECT_TRUE(testing::fs::exists(SaveFolder() / "GlobalSave.json")) << "the catch-up saves the global state";
}

// The title hears each press but acts only when nothing covers it. Quitting is read from the log
// in each round; quitRequested() is looked at only in the round that quits, because a request made
// there may still stand in the later ones.
TEST_F(TitleMenuTest, TheBackKeyQuitsOnlyWhileTheTitleIsInFront) {
    StartEngine();
    struct Case {
        const char* name;
        bool titleShown;
        bool thanksOnTop;
        bool quits;
    };
    const Case cases[] = {
        {"the title in front", true, false, true},
        {"the thanks list in front of it", true, true, false},
        {"the title hidden", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.titleShown) ShowTitle();
        if (c.thanksOnTop) {
            Panel<ThanksList>().Show();
            ASSERT_TRUE(StepUntil([&] { return Panel<ThanksList>().Visible(); }, 2));
        }
        VellAndroidHelper::OnBackPressed.Invoke();
        EXPECT_EQ(log().Contains("退出游戏"), c.quits);
        if (c.quits) {
            EXPECT_TRUE(world().application().quitRequested());
        }
        EXPECT_TRUE(log().Contains("Android返回按键被按下")) << "every press is heard, in front or not";
        Panel<ThanksList>().Hide();
        Title().Hide();
        // Gives both panels time to fade out before the next case sets up its own arrangement.
        StepSeconds(0.5);
        log().Clear();
    }
}

// The back key event is static and outlives the engine, so a title that stayed joined would be
// called after its destruction. The count is compared with the earlier one because others may
// listen as well.
TEST_F(TitleMenuTest, ADestroyedTitleLeavesTheBackKey) {
    StartEngine();
    const std::size_t joined = VellAndroidHelper::OnBackPressed.listenerCount();
    engine::ScriptEngine::Destroy();
    Step(2);
    EXPECT_EQ(VellAndroidHelper::OnBackPressed.listenerCount(), joined - 1);
}

}  // namespace
}  // namespace veyra

namespace veyra {
namespace {

// One damaged title picture costs that picture: the menu is there, its buttons start the game, the
// image without its picture is not drawn (it would be a white screen), and the log names the file.
TEST_F(TitleMenuTest, AnUnreadableTitlePictureLeavesTheRestOfTheMenu) {
    // Written before the engine starts, since the pictures are loaded and reported during the
    // start, before the title is ever shown.
    std::ofstream(content_ / "images" / "Title" / "bg0.png", std::ios::binary) << "\x89PNG\r\n\x1a\n\0\0\0\rIHDR";
    StartEngine();
    EXPECT_TRUE(log().Contains("image 'Title/bg0' is not a usable PNG"));
    EXPECT_TRUE(log().Contains("; drawn without it"));
    ShowTitle();
    EXPECT_EQ(Title().bg0, nullptr);
    EXPECT_FALSE(Title().bg->enabled()) << "no picture, no white rectangle";
    // The eyes come from a file of their own and must not be lost with the background.
    ASSERT_NE(Title().eye0, nullptr);
    EXPECT_TRUE(Title().eye->enabled());
    EXPECT_TRUE(Title().eye->gameObject().activeSelf());
    Object("/UI/ModalUI/TitleMenu/NewGame").GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(StepUntil([&] { return Player().Playing() && Player().PlayedScriptName() == "Start"; }, 5));
}

}  // namespace
}  // namespace veyra
