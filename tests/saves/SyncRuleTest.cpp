// Which side wins at start, and when this process may upload: the rule that keeps both the cloud
// copy and the local saves whenever either could be newer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "app/AndroidManager.h"
#include "platform/bridge/JavaBridge.h"
#include "platform/core/FileIO.h"
#include "platform/core/Preferences.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/setup/EngineServices.h"
#include "platform/script/state/StateManager.h"
#include "saves/CloudFixture.h"
#include "saves/SaveData.h"

namespace veyra {
namespace {

using testing::CloudFixture;
using testing::JsonTextOfSize;

const std::string kCloudSettings = R"({"customStates":{"from":"cloud"}})";
const std::string kCloudGlobal = R"({"customStates":{"G_END1":"True","G_Achievement_2":"True"}})";
// A package is the settings text, "&", the global text and a closing "$". The cloud and local
// texts differ in both halves, so any file read back shows which side it came from.
const std::string kCloudPackage = kCloudSettings + "&" + kCloudGlobal + "$";
const std::string kLocalSettings = R"({"customStates":{"from":"local"}})";
const std::string kLocalGlobal = R"({"customStates":{"G_END3":"True"}})";

class SyncRuleTest : public CloudFixture {
protected:
    ~SyncRuleTest() override { engine::FileIO::FailNthOperation(0, 0); }

    engine::Preferences& prefs() { return world().preferences(); }
    std::string Synced() { return prefs().GetString("VeyraCloudSync"); }
    bool Marked() { return prefs().GetString("VeyraLocalSavesMade") == "True"; }
    void WriteLocal() {
        WriteSave("Settings.json", kLocalSettings);
        WriteSave("GlobalSave.json", kLocalGlobal);
    }
    // The folders the restore kept the local saves in.
    std::vector<std::filesystem::path> KeptFolders() {
        std::vector<std::filesystem::path> out;
        for (const auto& entry : std::filesystem::directory_iterator(savesPath()))
            if (entry.is_directory() && entry.path().filename().string().starts_with("Kept-"))
                out.push_back(entry.path());
        return out;
    }
};

// --- a cloud read that did not complete --------------------------------------------------------------

TEST_F(SyncRuleTest, ASlowFirstAnswerHoldsBackEveryUploadOfTheProcess) {
    WriteCloud("Save_0", kCloudPackage);
    service().SetAnswerDelaySeconds(kTimeoutSeconds + 3);
    ASSERT_TRUE(RunStartup(kTimeoutSeconds + 1));
    StepUntil([&] { return service().PendingAnswers() == 0; });

    // A fresh install plays on and passes an ending: nothing of it may replace the cloud.
    WriteLocal();
    AndroidManager::DeleteSave();
    AndroidManager::SaveCloud();
    EXPECT_TRUE(AndroidManager::UploadsHeldBack());
    EXPECT_EQ(service().CallCount("saveGameData"), 0);
    EXPECT_EQ(ReadCloud("Save_0"), kCloudPackage);
    EXPECT_EQ(log().Count("nothing is uploaded until the next start reads the cloud again"), 1u);
    EXPECT_EQ(log().Count("uploads are held back in this process"), 0u) << "told once";
    EXPECT_TRUE(Marked());

    // The next start reads the cloud: nothing was synced, so both sides are kept.
    NewProcess();
    service().SetAnswerDelayFrames(1);
    ASSERT_TRUE(RunStartup());
    EXPECT_EQ(ReadSave("GlobalSave.json"), kCloudGlobal);
    const auto kept = KeptFolders();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(engine::FileIO::Read(kept[0] / "GlobalSave.json"), kLocalGlobal);
    EXPECT_TRUE(log().Contains("the local saves are kept in " + kept[0].string()));
    EXPECT_FALSE(AndroidManager::UploadsHeldBack());
}

TEST_F(SyncRuleTest, UploadsHeldBackGoUpAtTheNextStartWhenTheCloudIsUnchanged) {
    // A synced device: the cloud holds what it uploaded last.
    WriteLocal();
    // The cloud is empty at this start, so the local files stay and the upload after it makes the
    // first package.
    ASSERT_TRUE(RunStartup());
    AndroidManager::SaveCloud();
    Step(2);
    const std::string synced = Synced();
    ASSERT_EQ(synced, SaveData::Digest(*ReadCloud("Save_0")));
    EXPECT_FALSE(Marked());

    // Next process: the service fails, the player saves offline.
    NewProcess();
    service().SetFailing("loadGameData");
    ASSERT_TRUE(RunStartup());
    // The service works again right after the start, yet the upload below is still refused: the
    // hold lasts for the whole process and not just until the service recovers.
    service().SetFailing("loadGameData", false);
    WriteSave("GlobalSave.json", kCloudGlobal);
    AndroidManager::SaveCloud();
    EXPECT_EQ(ReadCloud("Save_0"), kLocalSettings + "&" + kLocalGlobal + "$");

    // And the one after: the cloud has not changed, so the local files win and go up.
    NewProcess();
    ASSERT_TRUE(RunStartup());
    Step(2);
    // The digest stored by the first process still matches the cloud, so nobody else has uploaded
    // and replacing the package loses nothing. The new package pairs the old settings with the
    // global save made offline.
    EXPECT_EQ(ReadCloud("Save_0"), kLocalSettings + "&" + kCloudGlobal + "$");
    EXPECT_EQ(ReadSave("GlobalSave.json"), kCloudGlobal);
    EXPECT_TRUE(KeptFolders().empty());
    EXPECT_FALSE(Marked());
    EXPECT_EQ(Synced(), SaveData::Digest(*ReadCloud("Save_0")));
}

TEST_F(SyncRuleTest, AnIncompletePackageIsAWarningAndHoldsUploadsBack) {
    WriteSave("Settings.json", JsonTextOfSize(SaveData::arrLen + 10));
    AndroidManager::SaveCloud();
    service().SetRecordLost("Save_1");
    WriteLocal();
    ASSERT_TRUE(RunStartup());
    EXPECT_EQ(ReadSave("Settings.json"), kLocalSettings);
    EXPECT_TRUE(log().Contains(
        "the cloud package is incomplete: 1 record(s) without the closing \"$\", and Save_1 is missing"));
    EXPECT_FALSE(log().HasErrors());
    EXPECT_TRUE(AndroidManager::UploadsHeldBack());
}

// --- the sign-in during a download ---------------------------------------------------------------------

TEST_F(SyncRuleTest, ASignInResultDuringADownloadStartsItAgainFromTheFirstRecord) {
    const std::string big = JsonTextOfSize(SaveData::arrLen + 100);
    WriteSave("Settings.json", big);
    WriteSave("GlobalSave.json", kCloudGlobal);
    AndroidManager::SaveCloud();
    WriteLocal();
    service().SetAnswerDelayFrames(3);
    world().CreateObject("Startup").AddComponent<AndroidManager>();
    ASSERT_TRUE(StepUntil([&] { return service().CallCount("loadGameData") == 2; }, 2));
    engine::JavaBridge::SendMessage("VellAndroidHelper", "GoogleLoginResult", "1");
    ASSERT_TRUE(StepUntil([] { return AndroidManager::processInitEngine(); }, 5));
    EXPECT_EQ(service().CallCount("loadGameData"), 4);  // 0, 1 (its answer dropped), 0, 1
    EXPECT_EQ(ReadSave("Settings.json"), big);
    EXPECT_EQ(ReadSave("GlobalSave.json"), kCloudGlobal);
    EXPECT_TRUE(AndroidManager::GoogleLoginStatus());
    EXPECT_FALSE(AndroidManager::UploadsHeldBack());
}

TEST_F(SyncRuleTest, ASignOutDuringADownloadGivesItUp) {
    WriteSave("Settings.json", JsonTextOfSize(SaveData::arrLen + 100));
    AndroidManager::SaveCloud();
    WriteLocal();
    service().SetAnswerDelayFrames(3);
    world().CreateObject("Startup").AddComponent<AndroidManager>();
    ASSERT_TRUE(StepUntil([&] { return service().CallCount("loadGameData") == 2; }, 2));
    engine::JavaBridge::SendMessage("VellAndroidHelper", "GoogleLoginResult", "0");
    ASSERT_TRUE(StepUntil([] { return AndroidManager::processInitEngine(); }, 5));
    EXPECT_EQ(ReadSave("Settings.json"), kLocalSettings);
    EXPECT_TRUE(AndroidManager::UploadsHeldBack());
    Step(5);  // the answer still on its way is ignored
    EXPECT_EQ(ReadSave("Settings.json"), kLocalSettings);
}

// --- which side wins at start --------------------------------------------------------------------------

struct StartCase {
    const char* name;
    bool marked;
    enum { Nothing, Same, Changed } synced;
    bool restored;  // else the local files stay and go up
    bool keptAside;
};
// Printed in test names by what the case is called, not as raw bytes.
[[maybe_unused]] void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartRuleTest : public SyncRuleTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartRuleTest, NeitherSideIsLost) {
    const StartCase& c = GetParam();
    WriteCloud("Save_0", kCloudPackage);
    WriteLocal();
    if (c.synced == StartCase::Same) prefs().SetString("VeyraCloudSync", SaveData::Digest(kCloudPackage));
    if (c.synced == StartCase::Changed) prefs().SetString("VeyraCloudSync", SaveData::Digest(std::string("{}&{}$")));
    if (c.marked) prefs().SetString("VeyraLocalSavesMade", "True");
    ASSERT_TRUE(RunStartup());
    Step(2);

    EXPECT_EQ(ReadSave("GlobalSave.json"), c.restored ? kCloudGlobal : kLocalGlobal);
    EXPECT_EQ(ReadCloud("Save_0"), c.restored ? kCloudPackage : kLocalSettings + "&" + kLocalGlobal + "$");
    const auto kept = KeptFolders();
    ASSERT_EQ(kept.size(), c.keptAside ? 1u : 0u);
    if (c.keptAside) {
        EXPECT_EQ(engine::FileIO::Read(kept[0] / "Settings.json"), kLocalSettings);
        EXPECT_EQ(engine::FileIO::Read(kept[0] / "GlobalSave.json"), kLocalGlobal);
        EXPECT_FALSE(std::filesystem::exists(kept[0] / "1.json"));
    }
    // Either way the device is in step with the cloud afterwards.
    EXPECT_EQ(Synced(), SaveData::Digest(*ReadCloud("Save_0")));
    EXPECT_FALSE(Marked());
    EXPECT_FALSE(log().HasErrors());
}

INSTANTIATE_TEST_SUITE_P(Rule, StartRuleTest,
                         ::testing::Values(StartCase{"NoMarkNothingKnown", false, StartCase::Nothing, true, false},
                                           StartCase{"NoMarkCloudChanged", false, StartCase::Changed, true, false},
                                           StartCase{"MarkCloudUnchanged", true, StartCase::Same, false, false},
                                           StartCase{"MarkCloudChanged", true, StartCase::Changed, true, true},
                                           StartCase{"MarkNothingKnown", true, StartCase::Nothing, true, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// A kill right after an upload: the next start finds the cloud changed (its own upload, never
// answered) and the mark set. The cloud holds what the device has, so nothing is kept aside.
TEST_F(SyncRuleTest, KillsRightAfterUploadsLeaveNoCopiesKeptAside) {
    WriteLocal();
    ASSERT_TRUE(RunStartup());
    AndroidManager::SaveCloud();
    Step(2);
    ASSERT_FALSE(Marked());
    for (int kill = 0; kill < 3; ++kill) {
        const std::string global = R"({"customStates":{"round":)" + std::to_string(kill) + "}}";
        WriteSave("GlobalSave.json", global);
        AndroidManager::SaveCloud();
        NewProcess();  // killed before the answer came
        ASSERT_TRUE(Marked());
        ASSERT_TRUE(RunStartup());
        Step(2);
        EXPECT_EQ(ReadSave("GlobalSave.json"), global);
    }
    EXPECT_EQ(KeptFolders().size(), 0u);
}

// The player quits right after an ending: the achievement's upload (the slot still in it) reached
// the cloud unanswered, the slot's cloud delete did not get through. The cloud holds this device's
// own upload, so the newer local saves win and the finished playthrough does not come back.
TEST_F(SyncRuleTest, ACloudHoldingAnUnansweredUploadOfThisDeviceDoesNotWinOverNewerLocalSaves) {
    const std::string slot = R"({"playbackSpot":{"scriptName":"Dawn","lineIndex":60}})";
    WriteLocal();
    WriteSave("1.json", slot);
    ASSERT_TRUE(RunStartup());
    AndroidManager::SaveCloud();
    Step(2);
    ASSERT_FALSE(Marked());

    WriteSave("GlobalSave.json", kCloudGlobal);
    AndroidManager::SaveCloud();  // stored; its answer never comes
    ASSERT_TRUE(ReadCloud("Save_0")->find("Dawn") != std::string::npos);
    std::filesystem::remove(savesPath() / "1.json");
    service().SetFailing("saveGameData");
    AndroidManager::DeleteSave();
    NewProcess();
    service().SetFailing("saveGameData", false);
    ASSERT_TRUE(RunStartup());
    Step(2);

    EXPECT_FALSE(ReadSave("1.json")) << "the finished playthrough came back from the cloud";
    EXPECT_EQ(ReadSave("GlobalSave.json"), kCloudGlobal);
    EXPECT_EQ(ReadCloud("Save_0"), kLocalSettings + "&" + kCloudGlobal + "$") << "the local saves went up";
    EXPECT_TRUE(KeptFolders().empty());
    EXPECT_FALSE(Marked());
    EXPECT_EQ(prefs().GetString("VeyraCloudSent"), "") << "forgotten once synced";
}

TEST_F(SyncRuleTest, OnlyTheNewestFewCopiesThatDifferFromTheCurrentSavesAreKept) {
    WriteCloud("Save_0", kCloudPackage);
    WriteLocal();
    prefs().SetString("VeyraLocalSavesMade", "True");
    // What earlier starts left: seven different copies, one of the saves the cloud now restores,
    // and one the same as a newer copy.
    const auto keep = [&](const std::string& name, const std::string& global) {
        ASSERT_TRUE(engine::FileIO::WriteAtomic(savesPath() / name / "Settings.json", kLocalSettings));
        ASSERT_TRUE(engine::FileIO::WriteAtomic(savesPath() / name / "GlobalSave.json", global));
    };
    for (int day = 1; day <= 7; ++day)
        keep("Kept-2026010" + std::to_string(day) + "-120000",
             R"({"customStates":{"day":)" + std::to_string(day) + "}}");
    ASSERT_TRUE(engine::FileIO::WriteAtomic(savesPath() / "Kept-20260108-120000" / "Settings.json", kCloudSettings));
    ASSERT_TRUE(engine::FileIO::WriteAtomic(savesPath() / "Kept-20260108-120000" / "GlobalSave.json", kCloudGlobal));
    keep("Kept-20260106-110000", R"({"customStates": {"day": 7}})");
    ASSERT_TRUE(RunStartup());
    Step(2);

    ASSERT_EQ(ReadSave("GlobalSave.json"), kCloudGlobal);
    std::vector<std::string> names;
    for (const auto& folder : KeptFolders()) names.push_back(folder.filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), SaveData::keptCopies);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.end() - 1),
              (std::vector<std::string>{"Kept-20260104-120000", "Kept-20260105-120000", "Kept-20260106-120000",
                                        "Kept-20260107-120000"}));
    EXPECT_EQ(engine::FileIO::Read(savesPath() / names.back() / "GlobalSave.json"), kLocalGlobal)
        << "this start's copy";
    EXPECT_TRUE(log().Contains("removed 5 of the local saves kept aside earlier"));
}

TEST_F(SyncRuleTest, LocalSavesThatCannotBeKeptAsideAreNotReplaced) {
    WriteCloud("Save_0", kCloudPackage);
    WriteLocal();
    prefs().SetString("VeyraLocalSavesMade", "True");
    world().CreateObject("Startup").AddComponent<AndroidManager>();
    // The card fails from the moment the answer is handled.
    ASSERT_TRUE(StepUntil([&] { return service().PendingAnswers() == 1; }, 1));
    engine::FileIO::FailNthOperation(1, EIO, true);
    ASSERT_TRUE(StepUntil([] { return AndroidManager::processInitEngine(); }, 2));
    engine::FileIO::FailNthOperation(0, 0);
    EXPECT_EQ(ReadSave("Settings.json"), kLocalSettings);
    EXPECT_EQ(ReadSave("GlobalSave.json"), kLocalGlobal);
    EXPECT_TRUE(log().Contains("could not be kept aside"));
    EXPECT_TRUE(AndroidManager::UploadsHeldBack());
    AndroidManager::SaveCloud();
    EXPECT_EQ(ReadCloud("Save_0"), kCloudPackage);
}

// --- the sync state follows the uploads ------------------------------------------------------------------

TEST_F(SyncRuleTest, OnlyAnUploadTheServiceConfirmsCountsAsSynced) {
    WriteLocal();
    ASSERT_TRUE(RunStartup());
    const std::string before = Synced();  // the empty cloud
    EXPECT_EQ(before, "none");

    service().SetSignedIn(false);
    AndroidManager::SaveCloud();
    // The mark goes up before the service answers, so a process that ends in between still leaves
    // a trace of its unsynced saves.
    EXPECT_TRUE(Marked()) << "set before any answer";
    Step(2);
    EXPECT_TRUE(Marked()) << "a refused upload syncs nothing";
    EXPECT_EQ(Synced(), before);

    service().SetSignedIn(true);
    // DeleteSave uploads as well. Once the service confirms, the mark is cleared and the digest
    // moves to the new package.
    AndroidManager::DeleteSave();
    Step(2);
    EXPECT_FALSE(Marked());
    EXPECT_EQ(Synced(), SaveData::Digest(kLocalSettings + "&" + kLocalGlobal + "$"));
}

TEST_F(SyncRuleTest, AGameSaveMarksLocalSavesMade) {
    // The engine is configured afresh so that it has the StateManager this test asks for below.
    engine::ScriptEngine::ClearExtraServiceFactories();
    engine::ConfigureScriptEngine();
    WriteLocal();
    ASSERT_TRUE(RunStartup());
    ASSERT_TRUE(StepUntil([] { return engine::ScriptEngine::Initialized(); }, 5));
    // This upload clears the mark first, so the mark found at the end can only come from the slot
    // save.
    AndroidManager::SaveCloud();
    Step(2);
    ASSERT_FALSE(Marked());
    auto* state = engine::ScriptEngine::GetService<engine::StateManager>();
    ASSERT_NE(state, nullptr);
    auto save = state->SaveGameAsync("1");
    ASSERT_TRUE(StepUntil([&] { return save.IsCompleted(); }, 2));
    EXPECT_TRUE(Marked());
    EXPECT_EQ(prefs().GetString("VeyraLocalSavesMade"), "True");
}

}  // namespace
}  // namespace veyra
