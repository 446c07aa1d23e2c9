/*
 * Drives a running engine by hand and judges each command by what it leaves behind: the slot file,
 * the cloud record, the panels and the log. The fixture puts a local service behind the Java
 * bridge before an engine starts, and that service keeps its cloud in a folder under the data
 * path. A play or save only gets on as frames are stepped, so a check placed before the step sees
 * the work under way. Leaving for the title also schedules an engine reload, so several tests step
 * on past it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/bridge/JavaBridge.h"
#include "platform/bridge/LocalGameService.h"
#include "platform/core/FileIO.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/ui/UIManager.h"
#include "platform/ui/Button.h"
#include "saves/CustomSave.h"
#include "saves/VellAndroidHelper.h"
#include "story/ControlPanel.h"
#include "support/GameFixture.h"
#include "title/TitleMenu.h"

namespace veyra {
namespace {

// The service and the helper are both given this name, so the helper's calls find the service.
constexpr const char* kJavaClass = "com.vell.sdk.VellSdkBridge";

// The save and exit commands, played from a story script, with the local game service answering.
class SaveCommandsTest : public testing::GameFixture {
protected:
    SaveCommandsTest() {
        engine::JavaBridge::SetJavaSide(std::make_shared<engine::LocalGameService>(kJavaClass, dataPath()));
        VellAndroidHelper::SetJavaClass(kJavaClass);
        world().CreateObject("VellAndroidHelper").AddComponent<VellAndroidHelper>();
    }
    // The engine is reached through static calls and would outlive the test. This destructor runs
    // before the base fixture's, so the engine goes while the fixture's world still exists.
    ~SaveCommandsTest() override { engine::ScriptEngine::Destroy(); }
    // The script must be on disk before it is played by name. The story may still be under way on
    // return, so callers wait for the log message they need.
    void Play(const std::string& script) {
        WriteScript("Start", script);
        StartEngine();
        auto play = Player().PreloadAndPlayAsync("Start");
        Step();
    }
    bool SlotSaved() const { return testing::fs::exists(SaveFolder() / "1.json"); }
    bool Uploaded() const { return testing::fs::exists(dataPath() / "cloud" / "Save_0"); }
    // Compares whole messages, so a longer message that contains the text is not counted. The cast
    // makes the signed result of std::count comparable with 1u.
    std::size_t Exact(const std::string& message) {
        const auto messages = log().Messages();
        return static_cast<std::size_t>(std::count(messages.begin(), messages.end(), message));
    }
};

TEST_F(SaveCommandsTest, CustomSaveLetsTheStoryGoOnThenSavesUploadsAndLeavesForTheTitle) {
    WriteScript("Start", "@CustomSave\nKai: After the save.\n@Stop\n");
    StartEngine();
    // As on a device after the first run: the settings and global saves exist.
    auto settings = State().SaveSettingsAsync();
    auto global = State().SaveGlobalStateAsync();
    auto& controls = Panel<ControlPanel>();
    // Shown first, so that the inactive buttons checked below prove that the exit hid them.
    controls.SetState(ControlPanel::kShown, ControlPanel::kShown);
    auto play = Player().PreloadAndPlayAsync("Start");
    // Index 0 is the command and 1 is Kai's line. No frame has been stepped since the play began,
    // so the command did not hold the story back.
    EXPECT_EQ(Player().PlayedIndex(), 1) << "the next line starts while the save runs";
    EXPECT_FALSE(Panel<TitleMenu>().Visible());
    Step();
    EXPECT_TRUE(SlotSaved());
    EXPECT_TRUE(Panel<TitleMenu>().Visible());
    EXPECT_FALSE(Player().Playing()) << "the state reset stopped the story";
    EXPECT_FALSE(controls.historyButton->gameObject().activeSelf());
    EXPECT_FALSE(controls.settingsButton->gameObject().activeSelf());
    EXPECT_EQ(Exact("ReLoadEngine"), 1u);
    StepSeconds(0.5);
    EXPECT_TRUE(Uploaded());
    // 500 ms later the engine is built anew.
    StepSeconds(0.3);
    EXPECT_TRUE(engine::ScriptEngine::Initialized());
    // An initialized engine could still be the old one. This start-up message seen twice, once for
    // StartEngine and once for the reload, shows that a new one was built.
    EXPECT_EQ(Exact("Orvo注册Android返回键委托"), 2u);
}

TEST_F(SaveCommandsTest, CustomSaveExitsOnceForItsOwnSaveOnly) {
    StartEngine();
    auto earlier = State().SaveGameAsync("1");  // someone else's save of the same slot, started first
    auto other = State().SaveGameAsync("2");
    // Read after the two saves above have started, so it is the number the save in SaveAndExit
    // will get. If they took 4 and 5, mine is 6, and the listener treats 4 and 5 as someone
    // else's, although 4 writes the same slot.
    const auto mine = State().NextGameSaveNumber();
    State().onGameSlotSaveFinished.AddListener([&](const engine::StateManager::GameSaveFinished& finished) {
        if (finished.saveNumber < mine) {
            EXPECT_FALSE(Panel<TitleMenu>().Visible()) << "exited on someone else's save";
        }
    });
    CustomSave::SaveAndExit(State());
    Step();
    EXPECT_TRUE(Panel<TitleMenu>().Visible());
    EXPECT_EQ(Exact("ReLoadEngine"), 1u);
    // A later save of the slot (before the reload) does not run the exit again.
    auto later = State().SaveGameAsync("1");
    Step();
    EXPECT_EQ(Exact("ReLoadEngine"), 1u);
    EXPECT_EQ(Exact("TitleMenu Show"), 1u);
}

TEST_F(SaveCommandsTest, TitleLeavesWithoutSavingOrUploading) {
    Play("Kai: Before.\n@title\nKai: Never reached.\n");
    // Either sign will do: the line was logged, or the player already waits for a click. Continue
    // then lets the story move on to @title.
    ASSERT_TRUE(StepUntil([&] { return log().Contains("Kai: Before.") || Player().WaitingForInput(); }, 5));
    Player().Continue();
    ASSERT_TRUE(StepUntil([&] { return log().ContainsExact("ReLoadEngine"); }, 2));
    EXPECT_TRUE(Panel<TitleMenu>().Visible());
    EXPECT_FALSE(Panel<ControlPanel>().historyButton->gameObject().activeSelf());
    // A game started from the title before the reload would be torn down by it.
    const auto uiBlocked = [] {
        // Looked up on each call because the reload replaces the engine's services, and a pointer
        // kept from before it would dangle. With no manager the answer is false, so the
        // Initialized check at the end is needed too.
        auto* ui = engine::ScriptEngine::GetService<engine::UIManager>();
        return ui && ui->InteractionBlocked();
    };
    EXPECT_TRUE(uiBlocked()) << "the title must not take clicks while the engine reload is pending";
    StepSeconds(1);
    EXPECT_FALSE(uiBlocked()) << "the reloaded engine's title takes clicks again";
    EXPECT_FALSE(SlotSaved());
    EXPECT_FALSE(Uploaded());
    EXPECT_FALSE(log().Contains("Never reached"));
    EXPECT_TRUE(engine::ScriptEngine::Initialized());
}

TEST_F(SaveCommandsTest, AGlobalVariableSetBeforeLeavingSurvivesTheReload) {
    for (const char* leave : {"@title", "@CustomSave"}) {
        SCOPED_TRACE(leave);
        Play(std::string("@SetCustomVariable \"G_PassPrologue6 = true\"\n") + leave + "\n@Stop\n");
        ASSERT_TRUE(StepUntil([&] { return log().ContainsExact("ReLoadEngine"); }, 2));
        // Longer than the delay before the reload, so the variable below is read from the new
        // engine and not from the one that set it.
        StepSeconds(1);
        ASSERT_TRUE(engine::ScriptEngine::Initialized());
        EXPECT_EQ(Variables().GetVariableValue("G_PassPrologue6"), "True") << "the reloaded engine read it back";
        EXPECT_FALSE(log().Contains("global save was not written"));
        // Clears the way for the second command. A global save left on disk would already hold the
        // variable, and an old ReLoadEngine message would end the wait at once. The engine goes
        // first, so it is not running when its save folder is removed.
        engine::ScriptEngine::Destroy();
        testing::fs::remove_all(SaveFolder());
        log().Clear();
    }
}

TEST_F(SaveCommandsTest, CustomDeleteSaveRemovesTheSlotHereAndInTheCloud) {
    StartEngine();
    auto save = State().SaveGameAsync("1");
    Step();
    ASSERT_TRUE(SlotSaved());
    // The command runs twice in one script, so the second run meets a slot that is already gone
    // and must neither fail nor send another cloud delete.
    WriteScript("Delete", "@CustomDeleteSave\n@CustomDeleteSave\n@Stop\n");
    auto play = Player().PreloadAndPlayAsync("Delete");
    Step(2);
    EXPECT_FALSE(SlotSaved());
    EXPECT_EQ(Exact("CustomDeleteSave: deleted the game save '1'"), 1u) << "the second finds nothing to delete";
    EXPECT_EQ(log().Count("VellDelete"), 1u) << "one cloud delete, for the one slot deleted";
    EXPECT_FALSE(log().Contains("Script command failed"));
}

// An ending passes the ending (a cloud package without the slot), unlocks an achievement (an upload
// of the whole folder, the slot still in it) and deletes the slot. Whatever the order, the cloud
// ends without the slot, so the next start cannot bring a finished playthrough back.
TEST_F(SaveCommandsTest, AfterAnEndingTheCloudHoldsNoSlotInAnyOrderOfItsCommands) {
    const char* orders[] = {
        "@CustomPassEnd end:G_END1\n@Achievement ID:11\n@CustomDeleteSave\n",
        "@Achievement ID:11\n@CustomPassEnd end:G_END1\n@CustomDeleteSave\n",
        "@CustomPassEnd end:G_END1\n@CustomDeleteSave\n@Achievement ID:11\n",
        "@CustomDeleteSave\n@Achievement ID:11\n@CustomPassEnd end:G_END1\n",
        "@Achievement ID:11\n@CustomDeleteSave\n",
    };
    StartEngine();
    for (const char* order : orders) {
        SCOPED_TRACE(order);
        // Each round saves the slot again, since the round before deleted it. Without it, later
        // orders would have nothing to delete.
        auto save = State().SaveGameAsync("1");
        Step();
        ASSERT_TRUE(SlotSaved());
        WriteScript("Ending", std::string(order) + "@Stop\n");
        auto play = Player().PreloadAndPlayAsync("Ending");
        StepSeconds(2);
        EXPECT_FALSE(SlotSaved());
        const auto cloud = engine::FileIO::Read(dataPath() / "cloud" / "Save_0");
        ASSERT_TRUE(cloud);
        // In the package '&' stands between the files' texts and '$' closes it. Two files give one
        // '&', and a slot left in the cloud would make it two.
        EXPECT_EQ(std::count(cloud->begin(), cloud->end(), '&'), 1) << "settings and global save only: " << *cloud;
        EXPECT_EQ(cloud->back(), '$');
        // All five orders share one engine, so the player is reset before it gets the next script.
        Player().ResetService();
    }
}

}  // namespace
}  // namespace veyra
