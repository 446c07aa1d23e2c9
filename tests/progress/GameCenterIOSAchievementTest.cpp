/*
 * Runs the achievement component against a local Game Center whose store is a JSON file, so a test
 * can plant progress before the sign-in and read back what was reported. The usual path is to set
 * script variables to "True", add the component, step until its stats are valid, then step on
 * while it reports. Results are checked in three places: the log, the component's own table and
 * the store file. The script engine has to be running before a variable can be set, which the
 * fixture's constructor sees to.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/bridge/LocalGameCenter.h"
#include "platform/bridge/SocialPlatform.h"
#include "platform/core/Application.h"
#include "platform/core/FileIO.h"
#include "platform/script/CustomVariableManager.h"
#include "platform/script/EngineConfiguration.h"
#include "platform/script/ScriptEngine.h"
#include "progress/GameCenterIOSAchievement.h"
#include "support/WorldFixture.h"

namespace veyra {
namespace {

using engine::ScriptEngine;

// An iPhone with the local Game Center and a script engine that has only its variable store.
class GameCenterIOSAchievementTest : public engine::testing::WorldFixture {
protected:
    GameCenterIOSAchievementTest() {
        const auto content = dataPath() / "content";
        std::filesystem::create_directories(content);
        nlohmann::json variables = nlohmann::json::array();
        // Declares one variable for each of the 31 table entries, all "False", so the only
        // achievements a test has to report are those it sets itself.
        for (int n = 1; n <= 31; ++n)
            variables.push_back({{"name", "G_Achievement_" + std::to_string(n)}, {"value", "False"}});
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the engine is initialised from the folder.
        std::ofstream(content / "game.json") << nlohmann::json{
            {"title", "Test"},
            {"scripts", {{"titleScript", "Title"}, {"startGameScript", "Start"}}},
            {"variables", variables}}.dump();
        world().application().SetPlatform(engine::RuntimePlatform::IPhonePlayer);
        center_ = std::make_shared<engine::LocalGameCenter>(dataPath());
        engine::SocialPlatform::Install(center_);
        // Empties the factory list first, so that the variable store added next is the only
        // service from it.
        ScriptEngine::SetServiceFactories({});
        ScriptEngine::AddServiceFactory([](engine::World& w, const engine::EngineConfiguration& config) {
            return std::make_unique<engine::CustomVariableManager>(w, config);
        });
        // Initialisation finishes over several steps, so the world is stepped until it is done.
        // EXPECT is used because the ASSERT macros cannot be used in a constructor.
        auto init = ScriptEngine::InitializeAsync(world(), content.string());
        EXPECT_TRUE(StepUntil([&] { return init.IsCompleted(); }, 2));
    }
    // This body runs before the base fixture is torn down, so the engine ends while its world
    // still exists.
    ~GameCenterIOSAchievementTest() override { ScriptEngine::Destroy(); }

    GameCenterIOSAchievement& AddComponent() {
        return world().CreateObject("iOS").AddComponent<GameCenterIOSAchievement>();
    }
    // Needs the initialised engine, and a number from 1 to 31, the range the constructor declared.
    static void Set(int number) {
        ScriptEngine::GetService<engine::CustomVariableManager>()->SetVariableValue(
            "G_Achievement_" + std::to_string(number), "True");
    }
    // Ids Game Center holds, with their progress.
    [[nodiscard]] nlohmann::json Store() const {
        // A store file that cannot be read gives an empty object, so Store().empty() also holds
        // when nothing was ever written.
        const auto text = engine::FileIO::Read(center_->storePath());
        return text ? nlohmann::json::parse(*text) : nlohmann::json::object();
    }
    void WriteStore(const nlohmann::json& store) {
        ASSERT_TRUE(engine::FileIO::WriteAtomic(center_->storePath(), store.dump()));
    }
    bool StepUntilValid(GameCenterIOSAchievement& component) {
        return StepUntil([&] { return component.statsValid(); }, 1);
    }
    [[nodiscard]] static bool Achieved(const GameCenterIOSAchievement& component, int number) {
        // The result of Find is dereferenced unchecked, so the number must be one the table holds.
        return component.achievements().Find("ACHIEVEMENT_" + std::to_string(number))->m_bAchieved;
    }

    // Shared with SocialPlatform, so a test can change how the installed center behaves and still
    // find its store file after installation.
    std::shared_ptr<engine::LocalGameCenter> center_;
};

TEST_F(GameCenterIOSAchievementTest, TableHoldsTheValueNamesInOrder) {
    auto& component = AddComponent();
    ASSERT_EQ(component.achievements().size(), 31u);
    int index = 0;
    for (const auto& [key, entry] : component.achievements()) {
        EXPECT_EQ(key, "ACHIEVEMENT_" + std::to_string(index + 1));
        // Keys count from 1 and enum values from 0: ACHIEVEMENT_1 has value 0 and ACHIEVEMENT_31
        // has value 30.
        EXPECT_EQ(ExtendEnum::ToInt(entry.m_eAchievementID), index);
        ++index;
    }
    EXPECT_EQ(GameCenterIOSAchievement::instance(), &component);
}

TEST_F(GameCenterIOSAchievementTest, AFailedSignInNeverReports) {
    center_->SetRefuseSignIn(true);
    Set(2);
    auto& component = AddComponent();
    Step(5);
    EXPECT_TRUE(log().ContainsExact("Orvo->Social Auth Failed"));
    EXPECT_FALSE(component.statsValid());
    // Leaves plenty of time for a report to slip out after the failed sign-in before the store is
    // checked.
    Step(30);
    EXPECT_TRUE(Store().empty());
    EXPECT_FALSE(Achieved(component, 2));

    // Enabling again signs in again.
    center_->SetRefuseSignIn(false);
    component.SetEnabled(false);
    component.SetEnabled(true);
    ASSERT_TRUE(StepUntilValid(component));
    EXPECT_TRUE(log().ContainsExact("Orvo->Social Auth Success, checking achievements"));
    Step(3);
    EXPECT_EQ(Store()["ACHIEVEMENT_2"]["percentCompleted"], 100.0);
}

TEST_F(GameCenterIOSAchievementTest, ReportsEveryPendingEntryInOneFrameAndOnlyOnce) {
    // ACHIEVEMENT_4 is complete on Game Center; an id Game Center knows but the table does not is ignored.
    WriteStore({{"ACHIEVEMENT_4", {{"percentCompleted", 100}}},
                {"OTHER", {{"percentCompleted", 100}}},
                {"ACHIEVEMENT_5", {{"percentCompleted", 40}}}});
    // Entry 4 is set here and also complete in the store, so it must be taken as achieved without
    // a new report.
    Set(1);
    Set(3);
    Set(4);
    Set(9);
    auto& component = AddComponent();
    ASSERT_TRUE(StepUntilValid(component));
    EXPECT_TRUE(log().ContainsExact("Orvo-> Unlock Achievement count:3"));
    EXPECT_TRUE(log().ContainsExact("Orvo->iOS Achievement complete:True，idACHIEVEMENT_4"));
    // Progress of 40 percent is known to Game Center but not complete, so the entry stays
    // unachieved.
    EXPECT_TRUE(log().ContainsExact("Orvo->iOS Achievement complete:False，idACHIEVEMENT_5"));
    EXPECT_TRUE(Achieved(component, 4));
    EXPECT_FALSE(Achieved(component, 5));

    // One single step must be enough for both 3 and 9, which shows that reports are not spread
    // over frames.
    Step();
    EXPECT_TRUE(Achieved(component, 3));
    EXPECT_TRUE(Achieved(component, 9));
    EXPECT_TRUE(component.storeStats());
    Step(30);
    EXPECT_EQ(log().Count("UnlockAchievement Success：ACHIEVEMENT_3"), 1u);
    EXPECT_EQ(log().Count("UnlockAchievement Success：ACHIEVEMENT_9"), 1u);
    // Count matches part of a line, so the prefix without an id totals the successes of all
    // entries.
    EXPECT_EQ(log().Count("UnlockAchievement Success："), 2u) << "neither 1 nor the completed 4";
    EXPECT_FALSE(Achieved(component, 1));
}

TEST_F(GameCenterIOSAchievementTest, ARefusedReportIsLoggedAndNotSentAgain) {
    center_->SetFailReports(true);
    Set(7);
    auto& component = AddComponent();
    ASSERT_TRUE(StepUntilValid(component));
    Step(30);
    EXPECT_EQ(log().Count("UnlockAchievement Fail:ACHIEVEMENT_7"), 1u);
    // The entry counts as achieved although its report failed, and the single fail line after 30
    // steps shows it was not sent again.
    EXPECT_TRUE(Achieved(component, 7));
    EXPECT_TRUE(Store().empty());
}

TEST_F(GameCenterIOSAchievementTest, WithoutASocialPlatformNothingHappens) {
    // Replaces the center installed by the constructor, so the component finds no platform when it
    // is added.
    engine::SocialPlatform::Install(nullptr);
    Set(2);
    auto& component = AddComponent();
    Step(10);
    EXPECT_FALSE(component.statsValid());
    EXPECT_TRUE(log().Contains("no social platform"));
}

}  // namespace
}  // namespace veyra
