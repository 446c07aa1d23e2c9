/*
 * Exercises achievement unlocking from the call by number up to the script command, with real
 * files in the test's data folder. The fixture writes a small game.json, connects a local game
 * service to the Java bridge and starts the engine with only the state and variable services.
 * Tests then unlock through the manager or run a parsed script line. Unlocking by number touches
 * the variable alone, the enumeration overload also saves, and the command saves, uploads and then
 * holds. Saving is asynchronous, so the world has to be stepped before a file can be expected.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/AndroidManager.h"
#include "platform/bridge/JavaBridge.h"
#include "platform/bridge/LocalGameService.h"
#include "platform/core/Application.h"
#include "platform/core/FileIO.h"
#include "platform/script/CustomVariableManager.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/commands/CommandRegistry.h"
#include "platform/script/scripts/ScriptParser.h"
#include "platform/script/state/StateManager.h"
#include "progress/AchievementManager.h"
#include "progress/ProgressCommands.h"
#include "saves/SaveData.h"
#include "saves/VellAndroidHelper.h"
#include "support/WorldFixture.h"

namespace veyra {
namespace {

using engine::ScriptEngine;
namespace fs = std::filesystem;

// The configuration, the local service and the helper are all given this one name and have to
// agree on it.
constexpr const char* kJavaClass = "com.vell.sdk.VellSdkBridge";

// A phone with the local game service and an engine with the state service and the variable store;
// every achievement variable is declared locked except G_Achievement_5, which the content forgot.
class AchievementServiceTest : public engine::testing::WorldFixture {
protected:
    // The order matters: the content has to be on disk and the bridge in place before the engine
    // initializes, and the log is cleared last so that tests can compare the whole list of
    // messages.
    AchievementServiceTest() {
        content_ = dataPath() / "content";
        fs::create_directories(content_);
        nlohmann::json variables = nlohmann::json::array();
        for (int n = 1; n <= 31; ++n)
            if (n != 5) variables.push_back({{"name", "G_Achievement_" + std::to_string(n)}, {"value", "False"}});
        const nlohmann::json game = {
            {"title", "Test"},
            {"scripts", {{"titleScript", "Title"}, {"startGameScript", "Start"}}},
            {"state", {{"savesFolder", "Saves"}}},
            {"variables", variables},
            {"gameService", {{"javaBridgeClass", kJavaClass}}},
        };
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the engine reads it.
        std::ofstream(content_ / "game.json") << game.dump(2);

        world().application().SetPlatform(engine::RuntimePlatform::Android);
        world().application().SetContentPath(content_.string());
        service_ = std::make_shared<engine::LocalGameService>(kJavaClass, dataPath());
        engine::JavaBridge::SetJavaSide(service_);
        VellAndroidHelper::SetJavaClass(kJavaClass);
        world().CreateObject("VellAndroidHelper").AddComponent<VellAndroidHelper>();

        // The factory list is static and may still hold entries from an earlier test, so it is
        // emptied first.
        ScriptEngine::SetServiceFactories({});
        ScriptEngine::AddServiceFactory(&engine::StateManager::Create);
        ScriptEngine::AddServiceFactory([](engine::World& w, const engine::EngineConfiguration& config) {
            return std::make_unique<engine::CustomVariableManager>(w, config);
        });
        auto init = ScriptEngine::InitializeAsync(world(), content_.string());
        EXPECT_TRUE(StepUntil([&] { return init.IsCompleted(); }, 2));
        // The first run's language choice has written the settings before any unlock.
        auto settings = ScriptEngine::GetService<engine::StateManager>()->SaveSettingsAsync();
        EXPECT_TRUE(StepUntil([&] { return settings.IsCompleted(); }, 2));
        log().Clear();
    }
    // This body runs before the base class is torn down, so the engine is destroyed while the
    // world its services were given still exists.
    ~AchievementServiceTest() override { ScriptEngine::Destroy(); }

    static engine::CustomVariableManager& Variables() {
        return *ScriptEngine::GetService<engine::CustomVariableManager>();
    }
    [[nodiscard]] std::optional<std::string> GlobalSaveOnDisk() const {
        // Empty when there is no such file; tests use that as proof that nothing was saved.
        return engine::testing::FileText(dataPath() / "Saves" / "GlobalSave.json");
    }
    [[nodiscard]] std::optional<std::string> CloudRecord(const std::string& name) const {
        return engine::testing::FileText(dataPath() / "cloud" / name);
    }
    // The command as a script line creates it, started; the caller steps it.
    engine::Task<> StartCommand(const std::string& line) {
        RegisterProgressCommands(registry_);
        const auto parsed = engine::ScriptParser::Parse("Story", line);
        std::vector<engine::ScriptDiagnostic> errors;
        // The command is kept in a member because its task goes on running after this function
        // returns.
        command_ = registry_.Create(parsed.script.lines().at(0), "Story", errors);
        EXPECT_TRUE(errors.empty());
        if (!command_) return {};
        return command_->ExecuteAsync({});
    }
    // Returns whether the command finished within the limit. A failed command also counts as
    // finished, so a caller that cares about failure has to pass faulted.
    bool RunCommand(const std::string& line, bool* faulted = nullptr) {
        auto task = StartCommand(line);
        const bool done = StepUntil([&] { return task.IsCompleted(); }, 5);
        if (faulted) *faulted = task.IsFaulted();
        return done;
    }

    fs::path content_;
    std::shared_ptr<engine::LocalGameService> service_;
    engine::CommandRegistry registry_;
    std::unique_ptr<engine::Command> command_;
};

// The enumerator values start at 0, so number 31 has the value 30. Parsing refuses another case, a
// leading zero and a number above 31.
TEST(AchievementNames, NamesAreTheNumberOneAboveTheValueAndParseExactly) {
    EXPECT_EQ(AchievementName(Achievement::G_Achievement_1), "G_Achievement_1");
    EXPECT_EQ(AchievementName(Achievement::G_Achievement_31), "G_Achievement_31");
    EXPECT_EQ(static_cast<int>(Achievement::G_Achievement_31), 30);
    EXPECT_EQ(ParseAchievement("G_Achievement_7"), Achievement::G_Achievement_7);
    EXPECT_FALSE(ParseAchievement("g_achievement_7"));
    EXPECT_FALSE(ParseAchievement("G_Achievement_07"));
    EXPECT_FALSE(ParseAchievement("G_Achievement_32"));
}

// --- recording by number ------------------------------------------------------------------------

struct NumberCase {
    int id;
    const char* before;    // value of the variable before; nullptr: leave as declared
    const char* variable;  // variable looked at afterwards
    const char* after;     // its value afterwards; nullptr: must not exist
    const char* logged;    // the one line logged; nullptr: nothing
};
// Printed in test names by what the case is called, not as raw bytes.
[[maybe_unused]] void PrintTo(const NumberCase& c, std::ostream* os) { *os << "id " << c.id; }

class UnlockByNumberTest : public AchievementServiceTest, public ::testing::WithParamInterface<NumberCase> {};

// A case may preset the variable, then unlocks by number and compares the variable and the
// complete log. The three frames at the end give a save the chance to appear before its absence is
// checked.
TEST_P(UnlockByNumberTest, RecordsOnlyDeclaredAchievementsAndNeverSaves) {
    const NumberCase& c = GetParam();
    if (c.before) Variables().SetVariableValue(c.variable, c.before);
    AchievementManager::UnlockAchievement(c.id);
    if (c.after)
        EXPECT_EQ(Variables().GetVariableValue(c.variable), c.after);
    else
        EXPECT_FALSE(Variables().VariableExists(c.variable));
    if (c.logged)
        EXPECT_EQ(log().Messages(), std::vector<std::string>{c.logged});
    else
        EXPECT_TRUE(log().Messages().empty());
    Step(3);
    EXPECT_FALSE(GlobalSaveOnDisk());
}

// The stored text is compared with its case: "True" counts as unlocked already, while "true" is
// unlocked again and rewritten as "True". Number 5 is in range but undeclared, so it is logged and
// not created. 0, 32 and -1 are out of range and leave no log line.
INSTANTIATE_TEST_SUITE_P(
    Numbers, UnlockByNumberTest,
    ::testing::Values(NumberCase{10, nullptr, "G_Achievement_10", "True", "解锁成就：G_Achievement_10"},
                      NumberCase{1, nullptr, "G_Achievement_1", "True", "解锁成就：G_Achievement_1"},
                      NumberCase{31, nullptr, "G_Achievement_31", "True", "解锁成就：G_Achievement_31"},
                      NumberCase{10, "True", "G_Achievement_10", "True", "已解锁过此成就：G_Achievement_10"},
                      NumberCase{10, "true", "G_Achievement_10", "True", "解锁成就：G_Achievement_10"},
                      NumberCase{5, nullptr, "G_Achievement_5", nullptr, "不存在对应ID的成就,ID：G_Achievement_5"},
                      NumberCase{0, nullptr, "G_Achievement_0", nullptr, nullptr},
                      NumberCase{32, nullptr, "G_Achievement_32", nullptr, nullptr},
                      NumberCase{-1, nullptr, "G_Achievement_-1", nullptr, nullptr}));

TEST_F(AchievementServiceTest, TwoUnlocksInOneFrameWriteOnceAndLogTheSecond) {
    AchievementManager::UnlockAchievement(7);
    // The second call sees the first one's value at once, without a frame in between.
    AchievementManager::UnlockAchievement(7);
    EXPECT_EQ(log().Messages(),
              (std::vector<std::string>{"解锁成就：G_Achievement_7", "已解锁过此成就：G_Achievement_7"}));
}

TEST_F(AchievementServiceTest, TheEnumerationOverloadRecordsAndSavesWithoutTheCallerWaiting) {
    AchievementManager::UnlockAchievement(Achievement::G_Achievement_28);
    // The variable has changed by the time the call returns; only the file needs further frames.
    EXPECT_EQ(Variables().GetVariableValue("G_Achievement_28"), "True");
    ASSERT_TRUE(StepUntil([&] { return GlobalSaveOnDisk().has_value(); }, 2));
    EXPECT_NE(GlobalSaveOnDisk()->find("G_Achievement_28"), std::string::npos);
    // Only the command uploads.
    EXPECT_FALSE(CloudRecord("Save_0"));
}

TEST_F(AchievementServiceTest, TheEnumerationOverloadOnAnUndeclaredVariableCreatesNothing) {
    AchievementManager::UnlockAchievement(Achievement::G_Achievement_5);
    EXPECT_FALSE(Variables().VariableExists("G_Achievement_5"));
    EXPECT_TRUE(log().ContainsExact("不存在对应ID的成就,ID：G_Achievement_5"));
}

// --- the command --------------------------------------------------------------------------------

TEST_F(AchievementServiceTest, TheCommandUnlocksSavesUploadsLogsAndHoldsTwoHundredMilliseconds) {
    // Frames of 10 ms let the hold be measured closely. The accepted 0.19 to 0.23 seconds allow
    // one frame below the nominal 0.2 and three above.
    frameTime = 0.01;
    auto task = StartCommand("@Achievement ID:10");
    // The save and upload come before the hold.
    ASSERT_TRUE(StepUntil([&] { return log().ContainsExact("SaveGlobalAsync Suc!!!"); }, 1));
    // The success message marks the start of the hold, so the time is taken from here.
    const double start = world().time().time();
    EXPECT_EQ(Variables().GetVariableValue("G_Achievement_10"), "True");
    ASSERT_TRUE(GlobalSaveOnDisk());
    EXPECT_NE(GlobalSaveOnDisk()->find("G_Achievement_10"), std::string::npos);
    const auto cloud = CloudRecord("Save_0");
    ASSERT_TRUE(cloud);
    EXPECT_NE(cloud->find("G_Achievement_10"), std::string::npos);
    const auto messages = log().Messages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages.front(), "解锁成就：G_Achievement_10");

    StepSeconds(0.15);
    EXPECT_FALSE(task.IsCompleted());
    ASSERT_TRUE(StepUntil([&] { return task.IsCompleted(); }, 1));
    const double held = world().time().time() - start;
    EXPECT_GE(held, 0.19);
    EXPECT_LE(held, 0.23);
    EXPECT_FALSE(task.IsFaulted());
}

TEST_F(AchievementServiceTest, TheHoldIsGameTimeSoAPausedGameHoldsTheLine) {
    auto task = StartCommand("@Achievement ID:3");
    ASSERT_TRUE(StepUntil([&] { return log().ContainsExact("SaveGlobalAsync Suc!!!"); }, 1));
    // With the scale at 0 a second of stepping adds no game time, although it is five times the
    // hold; the task goes on once the scale is back at 1.
    world().time().SetTimeScale(0);
    StepSeconds(1);
    EXPECT_FALSE(task.IsCompleted());
    world().time().SetTimeScale(1);
    EXPECT_TRUE(StepUntil([&] { return task.IsCompleted(); }, 1));
}

class IgnoredNumberCommandTest : public AchievementServiceTest, public ::testing::WithParamInterface<int> {};

TEST_P(IgnoredNumberCommandTest, SaveUploadAndHoldStillRunWhenTheNumberIsRefusedOrIgnored) {
    // Presetting 10 turns it into the already unlocked case.
    if (GetParam() == 10) Variables().SetVariableValue("G_Achievement_10", "True");
    ASSERT_TRUE(RunCommand("@Achievement ID:" + std::to_string(GetParam())));
    EXPECT_TRUE(GlobalSaveOnDisk());
    EXPECT_TRUE(CloudRecord("Save_0"));
    EXPECT_TRUE(log().ContainsExact("SaveGlobalAsync Suc!!!"));
    // Number 10 is exempt because its variable is declared; for the others no variable may have
    // been created.
    EXPECT_FALSE(Variables().VariableExists("G_Achievement_" + std::to_string(GetParam())) && GetParam() != 10);
}

INSTANTIATE_TEST_SUITE_P(Numbers, IgnoredNumberCommandTest, ::testing::Values(0, 32, -4, 5, 10));

TEST_F(AchievementServiceTest, AGlobalSaveThatCannotBeWrittenFailsTheCommandBeforeTheUpload) {
    // A directory that is not empty takes the save file's place, so a file can neither be opened
    // there nor renamed over it.
    fs::create_directories(dataPath() / "Saves" / "GlobalSave.json" / "blocked");
    bool faulted = false;
    ASSERT_TRUE(RunCommand("@Achievement ID:10", &faulted));
    EXPECT_TRUE(faulted);
    // The upload comes after the save in the command, so the failed save leaves no cloud record
    // and no success message.
    EXPECT_FALSE(CloudRecord("Save_0"));
    EXPECT_FALSE(log().ContainsExact("SaveGlobalAsync Suc!!!"));
}

TEST_F(AchievementServiceTest, BothCommandsAreRegisteredUnderTheirAliases) {
    engine::CommandRegistry registry;
    RegisterProgressCommands(registry);
    EXPECT_TRUE(registry.Has("Achievement"));
    EXPECT_TRUE(registry.Has("CustomPassEnd"));
}

}  // namespace
}  // namespace veyra
