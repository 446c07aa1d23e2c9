/*
 * Checks how AndroidAchievement turns script variables set to "True" into unlock calls on a local
 * game service. The fixture writes a game.json, puts the service behind the Java bridge and starts
 * the script engine; a test then adds the component, starts the query and steps game time. Once
 * the query is answered or has failed, the component walks its table at two seconds an entry, so
 * achievement n is due 2n seconds in and a pass over 31 entries takes 62. The service object
 * outlives the world, which is how a relaunch is played.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/AndroidManager.h"
#include "platform/bridge/JavaBridge.h"
#include "platform/bridge/LocalGameService.h"
#include "platform/core/Application.h"
#include "platform/core/FileIO.h"
#include "platform/script/CustomVariableManager.h"
#include "platform/script/EngineConfiguration.h"
#include "platform/script/ScriptEngine.h"
#include "progress/AndroidAchievement.h"
#include "saves/VellAndroidHelper.h"
#include "support/WorldFixture.h"

namespace veyra {
namespace {

using engine::ScriptEngine;

constexpr const char* kJavaClass = "com.vell.sdk.VellSdkBridge";

// The made-up service id of achievement n (2 ... 31): 18 letters and digits.
std::string ServiceId(int number) {
    std::string digits = std::to_string(number);
    // Padding keeps the length at 8 + 2 + 8 = 18 for one- and two-digit numbers: 2 gives
    // CgkItest02veyraAQx and 31 gives CgkItest31veyraAQx.
    if (digits.size() < 2) digits = "0" + digits;
    return "CgkItest" + digits + "veyraAQx";
}

// Index i holds the id of achievement i + 2, so ids[0] in the tests means achievement 2.
// Achievement 1 has no service id.
std::vector<std::string> AllServiceIds() {
    std::vector<std::string> ids;
    for (int n = 2; n <= 31; ++n) ids.push_back(ServiceId(n));
    return ids;
}

// A phone with the local game service, the bridge's callback object and a script engine that has
// only its variable store, declaring G_Achievement_1 ... 31 as "False".
class AndroidAchievementTest : public engine::testing::WorldFixture {
protected:
    AndroidAchievementTest() {
        content_ = dataPath() / "content";
        std::filesystem::create_directories(content_);
        nlohmann::json variables = nlohmann::json::array();
        for (int n = 1; n <= 31; ++n)
            variables.push_back({{"name", "G_Achievement_" + std::to_string(n)}, {"value", "False"}});
        const nlohmann::json game = {
            {"title", "Test"},
            {"scripts", {{"titleScript", "Title"}, {"startGameScript", "Start"}}},
            {"variables", variables},
            {"gameService", {{"javaBridgeClass", kJavaClass}, {"achievementIds", AllServiceIds()}}},
        };
        // The temporary stream is closed at the end of this statement, so the whole file is
        // written before StartProcess lets the engine read it.
        std::ofstream(content_ / "game.json") << game.dump(2);

        engine::GameServiceSettings settings;
        settings.javaBridgeClass = kJavaClass;
        settings.achievementIds = AllServiceIds();
        service_ = std::make_shared<engine::LocalGameService>(settings, dataPath(), engine::GameServiceState::SignedIn);
        StartProcess();
    }
    ~AndroidAchievementTest() override { ScriptEngine::Destroy(); }

    // A launch of the game on the same phone: the service and its records stay.
    void StartProcess() {
        world().application().SetPlatform(engine::RuntimePlatform::Android);
        world().application().SetContentPath(content_.string());
        engine::JavaBridge::SetJavaSide(service_);
        VellAndroidHelper::SetJavaClass(kJavaClass);
        world().CreateObject("VellAndroidHelper").AddComponent<VellAndroidHelper>();

        // Clearing the factories leaves only the variable store added below, and keeps a second
        // StartProcess in one test from registering it twice.
        ScriptEngine::SetServiceFactories({});
        ScriptEngine::AddServiceFactory([](engine::World& w, const engine::EngineConfiguration& config) {
            return std::make_unique<engine::CustomVariableManager>(w, config);
        });
        auto init = ScriptEngine::InitializeAsync(world(), content_.string());
        EXPECT_TRUE(StepUntil([&] { return init.IsCompleted(); }, 2));
    }
    void NewProcess() {
        // The engine's variable store was given the old world, so it is destroyed before
        // RestartWorld, and StartProcess then wires up the new world. Variables set earlier are
        // not carried over by this helper; a test that needs them sets them again.
        ScriptEngine::Destroy();
        RestartWorld();
        StartProcess();
    }

    engine::LocalGameService& service() { return *service_; }
    AndroidAchievement& AddComponent() { return world().CreateObject("Android").AddComponent<AndroidAchievement>(); }
    static void Set(int number, const char* value = "True") {
        ScriptEngine::GetService<engine::CustomVariableManager>()->SetVariableValue(
            "G_Achievement_" + std::to_string(number), value);
    }
    // Counts calls since the service was made, not since the last check or launch, so expectations
    // compare running totals.
    [[nodiscard]] int Reports() const { return service_->CallCount("unlockAchievement"); }
    // Ids the service holds as unlocked.
    [[nodiscard]] std::set<std::string> Unlocked() const {
        std::set<std::string> ids;
        // Reads the service's record file rather than the component's flags, so it shows what
        // arrived. State 0 means unlocked; an entry without the field counts as 1, not unlocked,
        // and a missing file gives an empty set.
        const auto text = engine::FileIO::Read(dataPath() / "cloud" / "achievements.json");
        if (!text) return ids;
        const nlohmann::json states = nlohmann::json::parse(*text);
        for (const auto& [id, entry] : states.items())
            if (entry.value("achievementState", 1) == 0) ids.insert(id);
        return ids;
    }
    void MarkUnlockedOnService(const std::vector<std::string>& ids) {
        // Replaces the whole record file, so ids from an earlier call are gone. Call it before the
        // query starts, because the answer is what carries these states to the component.
        nlohmann::json states = nlohmann::json::object();
        for (const auto& id : ids) states[id] = {{"achievementState", 0}};
        ASSERT_TRUE(engine::FileIO::WriteAtomic(dataPath() / "cloud" / "achievements.json", states.dump()));
    }
    // Starts the query and steps until its answer has been handled.
    void LoadAndAnswer(AndroidAchievement& component) {
        component.StartLoadAchievement();
        ASSERT_TRUE(StepUntil([&] { return component.statsValid(); }, 1));
    }
    // Game seconds stepped until the report count reaches `count`; -1 if it does not within `max`.
    double SecondsUntilReports(int count, double max = 70) {
        // The count is a running total: after one report, waiting for 2 measures the gap to the
        // second. The default limit of 70 s is longer than one full pass of 62 s.
        const double start = world().time().time();
        if (!StepUntil([&] { return Reports() >= count; }, max)) return -1;
        return world().time().time() - start;
    }
    [[nodiscard]] static const AndroidAchievement::Achievement_t& Entry(const AndroidAchievement& c, int number) {
        // Entry 1 has no configured id, so the table keeps it under its own name. The number must
        // be one the table holds, because the result is a reference to that entry.
        const std::string key = number == 1 ? "ACHIEVEMENT_1" : ServiceId(number);
        const auto* entry = c.achievements().Find(key);
        EXPECT_NE(entry, nullptr) << key;
        return *entry;
    }

    std::filesystem::path content_;
    std::shared_ptr<engine::LocalGameService> service_;
};

TEST_F(AndroidAchievementTest, TableFollowsTheConfiguredIdsInOrder) {
    auto& component = AddComponent();
    ASSERT_EQ(component.achievements().size(), 31u);
    int number = 1;
    for (const auto& [key, entry] : component.achievements()) {
        // The enum counts from 0 while achievements count from 1, so entry 1 has value 0 and entry
        // 31 has 30. The loop also pins the table's order, since number goes up by one with each
        // entry visited.
        EXPECT_EQ(ExtendEnum::ToInt(entry.m_eAchievementID), number - 1);
        EXPECT_EQ(key, number == 1 ? "ACHIEVEMENT_1" : ServiceId(number));
        EXPECT_EQ(entry.plat_AchievementId, key);
        EXPECT_FALSE(entry.m_bAchieved);
        ++number;
    }
    EXPECT_EQ(AndroidAchievement::instance(), &component);
    EXPECT_FALSE(log().HasErrors());
}

TEST_F(AndroidAchievementTest, UnusableIdsAreReportedWithTheirPathAndLeftOut) {
    engine::EngineConfiguration config;
    std::vector<std::string> ids = AllServiceIds();
    // The four slots stand for achievements 2 to 5: a good id, one too short, a number instead of
    // a string, and a repeat of the first.
    config.json = {{"gameService", {{"achievementIds", {ids[0], "short", 7, ids[0]}}}}};
    const std::vector<std::string> read = AndroidAchievement::ServiceIdsFrom(config);
    EXPECT_TRUE(log().Contains("game.json: /gameService/achievementIds must hold 30 ids, not 4"));
    EXPECT_TRUE(log().Contains("/gameService/achievementIds/1 must be an 18-character id"));
    EXPECT_TRUE(log().Contains("/gameService/achievementIds/2 must be an 18-character id"));
    // Unusable entries keep their slots. If they were dropped here, the repeated id would move
    // from achievement 5 to 3, and ids after a bad one would go to the wrong achievements.
    ASSERT_EQ(read.size(), 4u);

    auto& component = AddComponent();
    log().Clear();
    component.SetServiceIds(read);
    // Only entry 1 and achievement 2 survive: 3 and 4 are unusable, 5 repeats 2's id, the rest are missing.
    EXPECT_EQ(component.achievements().size(), 2u);
    EXPECT_NE(component.achievements().Find(ids[0]), nullptr);
    EXPECT_TRUE(log().Contains("ACHIEVEMENT_3, ACHIEVEMENT_4, ACHIEVEMENT_5, ACHIEVEMENT_6"));

    engine::EngineConfiguration none;
    log().Clear();
    EXPECT_TRUE(AndroidAchievement::ServiceIdsFrom(none).empty());
    EXPECT_TRUE(log().Contains("game.json: /gameService/achievementIds must be an array"));
}

TEST_F(AndroidAchievementTest, AFailedQueryStillReportsEverySetVariableOnceAtTheStepPace) {
    auto& component = AddComponent();
    Set(1);
    Set(2);
    Set(3);
    // Offline for the query only: the failed answer must still make the stats valid, and being
    // online again lets the two reports reach the service's records.
    service().SetOnline(false);
    component.StartLoadAchievement();
    ASSERT_TRUE(StepUntil([&] { return component.statsValid(); }, 1));
    service().SetOnline(true);
    EXPECT_TRUE(log().ContainsExact("Orvo->Google checking achievements"));

    // Entry 1's wait happens too, so achievement 2 comes after two steps and 3 one step later.
    const double first = SecondsUntilReports(1);
    // Achievement 2 is due at 4 s and 3 at 6 s, so the second wait, which starts at the first
    // report, measures about 2 s.
    EXPECT_GT(first, 3.9);
    EXPECT_LT(first, 4.2);
    const double second = SecondsUntilReports(2);
    EXPECT_GT(second, 1.9);
    EXPECT_LT(second, 2.1);
    EXPECT_EQ(Unlocked(), (std::set<std::string>{ServiceId(2), ServiceId(3)}));
    EXPECT_TRUE(Entry(component, 2).m_bAchieved);
    EXPECT_TRUE(component.storeStats());

    // Two more whole passes: nothing is sent again, and entry 1 never is.
    StepSeconds(130);
    // About 136 s have gone by. Achievements 2 and 3 were due again at 66 and 68 s and at 128 and
    // 130 s, so the unchanged count shows that a reported entry is skipped in later passes.
    EXPECT_EQ(Reports(), 2);
    EXPECT_FALSE(Entry(component, 1).m_bAchieved);
}

TEST_F(AndroidAchievementTest, AQueryCallThatFailsStartsPollingAsAFailedQueryDoes) {
    auto& component = AddComponent();
    Set(2);
    service().SetFailing("loadAchievements");
    component.StartLoadAchievement();
    // There is no step in between: when the bridge call itself fails there is no answer to wait
    // for, so the stats have to be valid before StartLoadAchievement returns.
    EXPECT_TRUE(component.statsValid());
    EXPECT_TRUE(log().Contains("the achievement query could not be sent"));
    service().SetFailing("loadAchievements", false);
    StepSeconds(5);
    EXPECT_EQ(Unlocked(), (std::set<std::string>{ServiceId(2)}));
}

TEST_F(AndroidAchievementTest, APausedGameTimePausesThePass) {
    auto& component = AddComponent();
    Set(2);
    LoadAndAnswer(component);
    // Achievement 2 is due at 4 s, so stopping at 3 s leaves 1 s of the wait. That remainder, not
    // a fresh wait, is what the window of 0.9 to 1.2 s checks once the time scale is back at 1.
    StepSeconds(3);
    world().time().SetTimeScale(0);
    StepSeconds(20);
    EXPECT_EQ(Reports(), 0);
    EXPECT_TRUE(component.updateWaiting()) << "the pass waits rather than ending";
    world().time().SetTimeScale(1);
    const double rest = SecondsUntilReports(1, 5);
    EXPECT_GT(rest, 0.9);
    EXPECT_LT(rest, 1.2);
}

TEST_F(AndroidAchievementTest, TheAnswerMarksOnlyUnlockedKnownIds) {
    // Achievement 5 is on the service already; 6 is listed but not unlocked; one id is unknown.
    MarkUnlockedOnService({ServiceId(5), "ZZZZZZZZZZZZZZZZZZ"});
    // The service already exists when the file is written, so its answer has to come from the
    // records on disk, not from anything read at construction.
    auto& component = AddComponent();
    Set(5);
    Set(6);
    LoadAndAnswer(component);
    EXPECT_TRUE(log().ContainsExact("Orvo-> Unlock Achievement count:31"));
    // The number after "complete:" is the service's state, 0 for unlocked and 1 for not. The comma
    // is a full-width character, and ContainsExact needs it as it stands.
    EXPECT_TRUE(log().ContainsExact("Orvo->Android Achievement complete:0，id" + ServiceId(5)));
    EXPECT_TRUE(log().ContainsExact("Orvo->Android Achievement complete:1，id" + ServiceId(6)));
    EXPECT_TRUE(Entry(component, 5).m_bAchieved);
    EXPECT_FALSE(Entry(component, 6).m_bAchieved);
    int achieved = 0;
    for (const auto& [key, entry] : component.achievements()) achieved += entry.m_bAchieved ? 1 : 0;
    EXPECT_EQ(achieved, 1);

    // 64 s cover one pass. Achievement 5, due at 10 s, is skipped because the answer marked it,
    // and 6 is reported at 12 s.
    StepSeconds(64);
    EXPECT_EQ(Reports(), 1);
    EXPECT_TRUE(Unlocked().contains(ServiceId(6)));
}

TEST_F(AndroidAchievementTest, AVariableSetBehindThePassIsReportedInTheNextPass) {
    auto& component = AddComponent();
    LoadAndAnswer(component);
    // At 41 s the pass has gone by entry 12, which was due at 24 s, so the variable is set too
    // late for this pass.
    StepSeconds(2 * 20 + 1);  // past entry 20
    Set(12);
    StepSeconds(2 * 11 + 2);  // the rest of this pass
    EXPECT_EQ(Reports(), 0);
    // The next pass starts at 62 s and reaches entry 12 at 62 + 24 s; 65 s have gone by.
    const double wait = SecondsUntilReports(1);
    EXPECT_GT(wait, 20.5);
    EXPECT_LT(wait, 21.5);
}

TEST_F(AndroidAchievementTest, ASecondLaunchGetsItsReportsBackAsUnlocked) {
    {
        auto& first = AddComponent();
        Set(4);
        LoadAndAnswer(first);
        ASSERT_GT(SecondsUntilReports(1), 0);
        world().Destroy(first.gameObject());
        Step();
    }
    NewProcess();
    Set(4);  // the unlock the player made is still theirs
    auto& second = AddComponent();
    LoadAndAnswer(second);
    EXPECT_TRUE(Entry(second, 4).m_bAchieved);
    // Entry 4 is due at 8 s, well inside 64 s. The count spans both launches, so 1 means that the
    // second launch sent nothing.
    StepSeconds(64);
    EXPECT_EQ(Reports(), 1);
}

TEST_F(AndroidAchievementTest, WithoutAnAnswerNothingIsEverReported) {
    service().SetNeverAnswer("loadAchievements");
    auto& component = AddComponent();
    Set(2);
    component.StartLoadAchievement();
    StepSeconds(70);
    EXPECT_FALSE(component.statsValid());
    EXPECT_EQ(Reports(), 0);
}

TEST_F(AndroidAchievementTest, DisablingStopsPollingUntilTheNextQuery) {
    auto& component = AddComponent();
    Set(3);
    LoadAndAnswer(component);
    StepSeconds(3);
    // Disabling drops the pass at 3 s and enabling does not resume it: the stats stay invalid
    // until a new query is answered.
    component.SetEnabled(false);
    component.SetEnabled(true);
    EXPECT_FALSE(component.statsValid());
    EXPECT_FALSE(component.updateWaiting());
    StepSeconds(70);
    EXPECT_EQ(Reports(), 0);

    LoadAndAnswer(component);
    // The new pass starts at the first entry, so achievement 3 takes the full 6 s again, not the 3
    // s that were left.
    const double wait = SecondsUntilReports(1);
    EXPECT_GT(wait, 5.9);
    EXPECT_LT(wait, 6.2);
}

TEST_F(AndroidAchievementTest, ReportsGoOnWhenTheBridgeCallFails) {
    auto& component = AddComponent();
    Set(2);
    Set(3);
    LoadAndAnswer(component);
    service().SetFailing("unlockAchievement");
    // Only achievement 2, due at 4 s, falls into the failing period; 3 is due at 6 s, after the
    // service works again.
    StepSeconds(5);
    EXPECT_TRUE(log().Contains("AndroidAchievement: reporting " + ServiceId(2) + " failed"));
    service().SetFailing("unlockAchievement", false);
    StepSeconds(2);
    EXPECT_EQ(Unlocked(), (std::set<std::string>{ServiceId(3)}));
    // The entry is marked although its call failed, so later passes skip it.
    EXPECT_TRUE(Entry(component, 2).m_bAchieved) << "not retried";
}

TEST_F(AndroidAchievementTest, TheStartupHookReachesTheRegisteredInstance) {
    auto& component = AddComponent();
    // The hook looks for the registered instance when it is called, which is why it can still be
    // called after the component is destroyed below.
    ASSERT_TRUE(AndroidManager::achievementLoadHook());
    AndroidManager::achievementLoadHook()();
    EXPECT_TRUE(StepUntil([&] { return component.statsValid(); }, 1));
    EXPECT_EQ(service().CallCount("loadAchievements"), 1);

    world().Destroy(component.gameObject());
    Step();
    AndroidManager::achievementLoadHook()();
    Step(3);
    EXPECT_EQ(service().CallCount("loadAchievements"), 1) << "no instance, no query";

    // A hook someone else set is left alone.
    int foreign = 0;
    // A component installs its hook only where none is set, so this one must still be there after
    // AddComponent.
    AndroidManager::achievementLoadHook() = [&] { ++foreign; };
    AddComponent();
    AndroidManager::achievementLoadHook()();
    EXPECT_EQ(foreign, 1);
}

}  // namespace
}  // namespace veyra
