/*
 * Follows the title's two ways into the story, continuing and starting anew, from the click to the
 * first line played. A click starts a shared sequence in which the title's music fades, the title
 * leaves and the player runs; continuing first looks at the save in slot 1. Depending on that slot
 * the game loads it, repairs it, moves it aside or leaves it alone, and in the failing cases falls
 * back to a new game. Log messages tell the branches apart, so tests check those that must appear
 * and those that must not.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <string>

#include "platform/core/FileIO.h"
#include "platform/media/HeadlessAudioOutput.h"
#include "platform/script/audio/AudioManager.h"
#include "platform/script/state/SaveCodec.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "story/ControlPanel.h"
#include "support/GameFixture.h"
#include "title/TitleCustomEnterGameButton.h"
#include "title/TitleMenu.h"
#include "title/TitleNewGameButton.h"

namespace veyra {
namespace {

// Each test starts its own engine; the helpers assume that it is running.
class TitleStartButtonsTest : public testing::GameFixture {
protected:
    TitleMenu& Title() { return Panel<TitleMenu>(); }
    engine::Button& Button(const std::string& name) {
        return *Object("/UI/ModalUI/TitleMenu/" + name).GetComponent<engine::Button>();
    }
    void ShowTitle() {
        Title().Show();
        ASSERT_TRUE(StepUntil([&] { return Title().canCommand; }, 5));
    }
    // A real save of the start script at its second line, as the player would have made it.
    void SaveAtSecondLine() {
        auto play = Player().PreloadAndPlayAsync("Start");
        ASSERT_TRUE(StepUntil([&] { return log().Contains("Kai: The first line.") || Player().WaitingForInput(); }, 5));
        Player().Continue();
        // Indexes count from 0, so 1 is the second line.
        ASSERT_TRUE(StepUntil([&] { return Player().WaitingForInput() && Player().PlayedIndex() == 1; }, 5));
        auto save = State().SaveGameAsync("1");
        ASSERT_TRUE(StepUntil([&] { return save.IsCompleted(); }, 2));
        ASSERT_TRUE(save.Result());
        // Stops the story, so that a later check of the played line can only be met by what the
        // buttons do.
        Player().ResetService();
    }
    // An unreadable or absent slot reads as empty text.
    std::string SlotText() { return engine::FileIO::Read(SaveFolder() / "1.json").value_or(""); }
    // The 3.5 s cover the music fade, the delay and the load, so callers can check the outcome
    // right away.
    void Continue() {
        ShowTitle();
        Button("EnterGame").Click();
        StepSeconds(3.5);
    }
};

// The control panel stays invisible for two seconds after the story starts and then fades in. The
// checks sit at about 1.9 s (still 0), 2.1 s (between 0 and 1) and 4.2 s (fully shown); input is
// let through as soon as the fade begins.
TEST_F(TitleStartButtonsTest, ContinueWithoutASaveStartsANewGameAndFadesTheControlPanelIn) {
    StartEngine();
    ShowTitle();
    Button("EnterGame").Click();
    EXPECT_TRUE(log().ContainsExact("play"));
    ASSERT_TRUE(StepUntil([&] { return log().Contains("无存档，开启新档"); }, 3));
    EXPECT_TRUE(log().ContainsExact("加载脚本：Start"));
    EXPECT_FALSE(Title().Visible());
    ASSERT_TRUE(StepUntil([&] { return Player().Playing(); }, 1));
    EXPECT_EQ(Player().PlayedScriptName(), "Start");
    auto& controls = Panel<ControlPanel>();
    StepSeconds(1.9);
    EXPECT_EQ(controls.canvasGroup().alpha, 0.0f) << "the control panel waits 2 s";
    StepSeconds(0.2);
    EXPECT_TRUE(controls.canvasGroup().blocksRaycasts);
    EXPECT_TRUE(controls.historyButton->gameObject().activeSelf());
    EXPECT_GT(controls.canvasGroup().alpha, 0.0f);
    EXPECT_LT(controls.canvasGroup().alpha, 1.0f);
    StepSeconds(2.1);
    EXPECT_EQ(controls.canvasGroup().alpha, 1.0f);
}

TEST_F(TitleStartButtonsTest, ContinueLoadsAValidSaveWithoutANewGame) {
    StartEngine();
    SaveAtSecondLine();
    Continue();
    EXPECT_TRUE(log().ContainsExact("有存档，读取存档"));
    // The save is sound, so the repair branch must not be entered even though the load would
    // succeed after it.
    EXPECT_FALSE(log().Contains("有存档,存档损坏"));
    EXPECT_EQ(Player().PlayedScriptName(), "Start");
    EXPECT_EQ(Player().PlayedIndex(), 1) << "the story goes on at the saved line";
}

// The picture comes after the game's state in the file, so a save cut off inside it still holds
// what the story needs. The repair rolls back to the picture's key, writes an empty picture and
// loads the result.
TEST_F(TitleStartButtonsTest, ContinueRepairsASaveBrokenAfterItsPictureAndLoadsItAgain) {
    StartEngine();
    SaveAtSecondLine();
    std::string text = SlotText();
    // Keeps the text up to the picture's key and adds a value without its closing quote or brace.
    text = text.substr(0, text.find("\"thumbnailBase64\"")) + "\"thumbnailBase64\":\"iVBOR";  // cut off mid-picture
    ASSERT_TRUE(engine::FileIO::WriteAtomic(SaveFolder() / "1.json", text));
    Continue();
    EXPECT_TRUE(log().ContainsExact("有存档,存档损坏"));
    EXPECT_TRUE(log().ContainsExact("坏档修复-回滚JSON处格式-修复成功"));
    EXPECT_EQ(Player().PlayedIndex(), 1);
    EXPECT_FALSE(log().Contains("无存档，开启新档"));
    EXPECT_NE(SlotText().find("\"thumbnailBase64\":\"\""), std::string::npos) << "written back without the picture";
}

// Three kinds of damage that no rollback can mend: no service states, no custom states, and text
// that breaks off in its first key. Each time the slot is renamed, the cloud is told and the story
// starts at its first line.
TEST_F(TitleStartButtonsTest, AnUnrepairableSaveIsMovedAsideDroppedInTheCloudAndANewGameStarts) {
    StartEngine();
    for (const std::string damaged :
         {R"({"customStates":{}})", R"({"serviceStates":{},"thumbnailBase64":"x"})", "{\"serv"}) {
        SCOPED_TRACE(damaged);
        // Removes what an earlier round put aside, so the copy checked below comes from this one.
        testing::fs::remove(SaveFolder() / "1.json.damaged");
        ASSERT_TRUE(engine::FileIO::WriteAtomic(SaveFolder() / "1.json", damaged));
        Continue();
        EXPECT_TRUE(log().ContainsExact("有存档,存档损坏"));
        EXPECT_FALSE(log().Contains("修复成功"));
        EXPECT_FALSE(log().Contains("was left as it is")) << "it was not: it was moved aside";
        EXPECT_FALSE(testing::fs::exists(SaveFolder() / "1.json")) << "the next continue must not repair it again";
        // Byte for byte the damaged text: the failed repair must not have written to it.
        EXPECT_EQ(engine::FileIO::Read(SaveFolder() / "1.json.damaged"), damaged) << "kept for a support person";
        EXPECT_TRUE(log().Contains("it is kept as " + (SaveFolder() / "1.json.damaged").string()));
        EXPECT_TRUE(log().Contains("VellDelete")) << "the cloud gets the package without the slot";
        EXPECT_EQ(Player().PlayedScriptName(), "Start");
        EXPECT_EQ(Player().PlayedIndex(), 0);
        log().Clear();
    }
}

// A slot the storage does not give is not a damaged one: the load fails ("读取存档失败"), a new game
// starts, and the file stays as it is, here and in the cloud.
TEST_F(TitleStartButtonsTest, ASaveThatCannotBeReadIsLeftAsItIsAndANewGameStarts) {
    StartEngine();
    SaveAtSecondLine();
    const std::string saved = SlotText();
    ShowTitle();
    log().Clear();
    // Switched on only once the title is shown, so that the failures hit the load and not the
    // setup.
    engine::FileIO::FailNthOperation(1, EIO, true);  // from now on every file operation fails
    Button("EnterGame").Click();
    StepSeconds(3.5);
    // The failure setting is global. It has to be off before SlotText reads the file, or the
    // comparison would see empty text.
    engine::FileIO::FailNthOperation(0, 0);
    EXPECT_TRUE(log().ContainsExact("有存档，读取存档"));
    EXPECT_TRUE(log().ContainsExact("读取存档失败"));
    EXPECT_TRUE(log().Contains("cannot be read"));
    EXPECT_FALSE(log().Contains("有存档,存档损坏"));
    EXPECT_FALSE(log().Contains("VellDelete"));
    EXPECT_EQ(SlotText(), saved);
    EXPECT_FALSE(testing::fs::exists(SaveFolder() / "1.json.damaged"));
    EXPECT_EQ(Player().PlayedScriptName(), "Start");
    EXPECT_EQ(Player().PlayedIndex(), 0) << "a new game";
}

// Continuing grants the achievement under the second or third ending; under the first it also
// needs the sixth prologue passed. The third ending sets its own continue flag as well. A passed
// prologue without an ending grants nothing.
TEST_F(TitleStartButtonsTest, TheContinueAchievementFollowsTheEndings) {
    struct Case {
        const char* name;
        bool end1, end2, end3;
        const char* current;
        const char* passPrologue6;
        bool achievement;
        bool end3Continue;
    };
    const Case cases[] = {
        {"no ending", false, false, false, "", "True", false, false},
        {"second ending current", false, true, false, "G_END2", "False", true, false},
        {"first ending current, prologue 6 not passed", true, false, false, "G_END1", "False", false, false},
        {"first ending current, prologue 6 passed", true, false, false, "G_END1", "True", true, false},
        {"third ending current", true, false, true, "G_END3", "False", true, true},
    };
    StartEngine();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One engine serves the five cases, so each variable is written in each round, including
        // the two results.
        Variables().SetVariableValue("G_END1", c.end1 ? "True" : "False");
        Variables().SetVariableValue("G_END2", c.end2 ? "True" : "False");
        Variables().SetVariableValue("G_END3", c.end3 ? "True" : "False");
        Variables().SetVariableValue("G_CurrentEnd", c.current);
        Variables().SetVariableValue("G_PassPrologue6", c.passPrologue6);
        Variables().SetVariableValue("G_Achievement_2", "False");
        Variables().SetVariableValue("G_END3_Continue", "False");
        Continue();
        EXPECT_EQ(Variables().GetVariableValue("G_Achievement_2") == "True", c.achievement);
        EXPECT_EQ(Variables().GetVariableValue("G_END3_Continue") == "True", c.end3Continue);
    }
}

// The achievement step must not depend on the panel being there: a start that gave up at the
// missing panel would leave G_Achievement_2 unset.
TEST_F(TitleStartButtonsTest, AMissingControlPanelStillLetsTheAchievementsThrough) {
    StartEngine();
    Variables().SetVariableValue("G_END2", "True");
    Variables().SetVariableValue("G_CurrentEnd", "G_END2");
    engine::ScriptEngine::GetService<engine::UIManager>()->RemoveUI(Panel<ControlPanel>());
    Continue();
    EXPECT_EQ(Variables().GetVariableValue("G_Achievement_2"), "True");
}

// Only the first click may start anything. A second start during the fade could take the
// half-faded volume for the player's own and restore that, so the volume is checked together with
// the single "play".
TEST_F(TitleStartButtonsTest, ClicksDuringAStartAreIgnoredAndTheMusicVolumeIsKept) {
    StartEngine();
    auto& audio = *engine::ScriptEngine::GetService<engine::AudioManager>();
    audio.SetBgmVolume(0.8f);
    ShowTitle();
    Button("EnterGame").Click();
    StepSeconds(0.25);                          // the music is half faded
    // The canvas group normally keeps the buttons from being clicked during a start. Opening it
    // again makes the clicks reach the buttons, which then have to refuse by themselves.
    Title().canvasGroup().interactable = true;  // even a button that can still be reached
    Button("EnterGame").Click();
    Button("NewGame").Click();
    StepSeconds(3.5);
    const auto messages = log().Messages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "play"), 1);
    EXPECT_FLOAT_EQ(audio.BgmVolume(), 0.8f) << "the player's music volume is never left half-faded";
    EXPECT_FALSE(audio.IsBgmPlaying("Music/Title"));
    // The mark of a running start has to be cleared at the end, or later clicks would be refused
    // as well. It is asked of the new game button here although the continue button did the work.
    EXPECT_FALSE(TitleNewGameButton::StartInProgress());
}

// With a delay of zero there is no fade to carry the music down, yet both ends must hold within
// three frames: the title's track is gone and the volume is back at 0.6.
TEST_F(TitleStartButtonsTest, WithoutADelayTheMusicStopsAtOnceAndItsVolumeComesBack) {
    StartEngine();
    auto& audio = *engine::ScriptEngine::GetService<engine::AudioManager>();
    audio.SetBgmVolume(0.6f);
    ShowTitle();
    Object("/UI/ModalUI/TitleMenu/EnterGame").GetComponent<TitleCustomEnterGameButton>()->_delayTime = 0;
    Button("EnterGame").Click();
    Step(3);
    EXPECT_FALSE(audio.IsBgmPlaying("Music/Title"));
    EXPECT_FLOAT_EQ(audio.BgmVolume(), 0.6f);
}

// The fade-out and the script's own music meet in one frame, so stopping whatever plays at that
// moment would silence the story.
TEST_F(TitleStartButtonsTest, TheStorysFirstMusicOutlivesTheTitlesFadeOut) {
    // The start script's music begins in the frame the title's fade ends: only the title's stops.
    std::ofstream(content_ / "audio" / "Music" / "Rain.json") << R"({"seconds": 30})";
    WriteScript("Start", "@bgm Music/Rain volume:0.6\nKai: The first line.\n@Stop\n");
    StartEngine();
    auto& audio = *engine::ScriptEngine::GetService<engine::AudioManager>();
    audio.SetBgmVolume(0.9f);
    ShowTitle();
    // Makes sure that there is title music to fade; otherwise the test would prove nothing.
    ASSERT_TRUE(StepUntil([&] { return audio.IsBgmPlaying("Music/Title"); }, 2));
    Button("EnterGame").Click();
    ASSERT_TRUE(StepUntil([&] { return Player().PlayedScriptName() == "Start" && Player().WaitingForInput(); }, 5));
    StepSeconds(0.5);
    EXPECT_EQ(audio.PlayedBgm(), std::vector<std::string>{"Music/Rain"});
    // This is the player's setting for all music. The 0.6 in the script belongs to the one track
    // and must not change it.
    EXPECT_FLOAT_EQ(audio.BgmVolume(), 0.9f);
}

TEST_F(TitleStartButtonsTest, AContinuedGamePlaysTheMusicItWasSavedWith) {
    std::ofstream(content_ / "audio" / "Music" / "Rain.json") << R"({"seconds": 30})";
    // The music command takes index 0, so the first spoken line is index 1 in this script.
    WriteScript("Start", "@bgm Music/Rain volume:0.6\nKai: The first line.\nKai: The second line.\n@Stop\n");
    StartEngine();
    auto play = Player().PreloadAndPlayAsync("Start");
    ASSERT_TRUE(StepUntil([&] { return Player().WaitingForInput() && Player().PlayedIndex() == 1; }, 5));
    auto save = State().SaveGameAsync("1");
    ASSERT_TRUE(StepUntil([&] { return save.IsCompleted(); }, 2));
    ASSERT_TRUE(save.Result());
    Player().ResetService();
    auto& audio = *engine::ScriptEngine::GetService<engine::AudioManager>();
    // Silences what the first run left playing, so that only the load can bring Music/Rain back.
    audio.StopAllBgmAsync(0).Forget();
    Continue();
    EXPECT_EQ(Player().PlayedIndex(), 1);
    EXPECT_EQ(audio.PlayedBgm(), std::vector<std::string>{"Music/Rain"})
        << "the title's music gave way to the saved one";
    const auto* rain =
        static_cast<engine::HeadlessAudioOutput&>(audio.output()).Find(engine::AudioChannel::Bgm, "Music/Rain");
    ASSERT_NE(rain, nullptr);
    // Volume and looping come back with the track, not just its name.
    EXPECT_NEAR(rain->volume, 0.6f, 1e-4);
    EXPECT_TRUE(rain->loop);
}

// A save at the second line and a passed ending are set up first, to show that a new game begins
// at index 0 and touches neither.
TEST_F(TitleStartButtonsTest, NewGameResetsAndPlaysTheStartScriptAfterItsTitleLabel) {
    StartEngine();
    SaveAtSecondLine();
    Variables().SetVariableValue("G_END1", "True");
    ShowTitle();
    Button("NewGame").Click();
    StepSeconds(0.2);
    EXPECT_TRUE(Title().Visible()) << "the title stays while the label and the delay run";
    ASSERT_TRUE(StepUntil([&] { return Player().Playing(); }, 3));
    EXPECT_FALSE(Title().Visible());
    EXPECT_EQ(Player().PlayedScriptName(), "Start");
    EXPECT_EQ(Player().PlayedIndex(), 0);
    EXPECT_EQ(Variables().GetVariableValue("G_END1"), "True") << "global progress survives a new game";
    EXPECT_TRUE(testing::fs::exists(SaveFolder() / "1.json")) << "a new game does not touch the save";
}

TEST_F(TitleStartButtonsTest, TheDemosNewGameOffersTheHistoryAndTheSettingsLikeAContinue) {
    // Uses the demo's own title script instead of the fixture's, written before the engine starts
    // so that it is the one loaded.
    WriteScript("Title", engine::FileIO::Read(testing::DemoContentPath() / "scripts" / "Title.txt").value_or(""));
    StartEngine();
    auto& controls = Panel<ControlPanel>();
    ASSERT_EQ(controls.canvasGroup().alpha, 0.0f) << "hidden on the title";
    ShowTitle();
    Button("NewGame").Click();
    ASSERT_TRUE(StepUntil([&] { return Player().PlayedScriptName() == "Start" && Player().WaitingForInput(); }, 5));
    // The panel is fully shown half a second after the first line waits, without the two-second
    // wait that a continue has.
    StepSeconds(0.5);
    EXPECT_EQ(controls.canvasGroup().alpha, 1.0f);
    EXPECT_TRUE(controls.canvasGroup().interactable);
    EXPECT_TRUE(controls.historyButton->gameObject().activeSelf());
    EXPECT_TRUE(controls.historyButton->IsInteractable());
    EXPECT_TRUE(controls.settingsButton->gameObject().activeSelf());
    EXPECT_TRUE(controls.settingsButton->IsInteractable());
}

TEST_F(TitleStartButtonsTest, WithoutAStartScriptTheButtonsRefuse) {
    StartEngine();
    ShowTitle();
    auto* button = Object("/UI/ModalUI/TitleMenu/NewGame").GetComponent<TitleNewGameButton>();
    button->startScriptName.clear();
    // Clicks the component directly, not the engine button. With an empty script name it logs its
    // reason and stops before "play", the message that marks a start.
    button->Click();
    EXPECT_TRUE(log().ContainsExact(TitleNewGameButton::kNoStartScript));
    EXPECT_FALSE(log().ContainsExact("play"));
}

}  // namespace
}  // namespace veyra
