/*
 * Exercises the simulated Java game service as the game reaches it: Call sends a method name and
 * arguments across the bridge, Step runs frames, and Take hands over the answers received since
 * the last Take. Saves and unlocks are done inside the call, while answers wait in a queue and
 * reach the helper object on a later frame. Switches on the service delay, silence or fail its
 * methods, by name or all at once. Several tests install a new service on the same data folder to
 * see what persists in cloud/.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BridgeFixture.h"
#include "platform/core/FileIO.h"

namespace engine {
namespace {

using testing::BridgeFixture;
using testing::Bytes;
using Strings = std::vector<std::string>;

class LocalGameServiceTest : public BridgeFixture {
protected:
    // An unreadable file gives "<missing>", which shows up plainly in a failed comparison.
    // ReadJson throws a parse error on it, since that text is not JSON.
    std::string ReadFile(const std::string& relative) {
        return FileIO::Read(dataPath() / relative).value_or("<missing>");
    }
    nlohmann::json ReadJson(const std::string& relative) { return nlohmann::json::parse(ReadFile(relative)); }
};

TEST_F(LocalGameServiceTest, EveryAnswerArrivesOnTheNextFrameNeverInsideTheCall) {
    struct Case {
        std::string method;
        std::vector<JavaValue> args;
        std::string answer;
    };
    // The rows share one service and depend on their order: Save_0 loads because the rows above
    // saved it, while Save_9 was never saved. saveGameData comes in two forms, the longer one with
    // the played time as its second argument.
    const std::vector<Case> cases = {
        {"loginGooglePlay", {}, "GoogleLoginResult 1"},
        {"loadAchievements", {}, "LoadAchievementSuccess"},
        {"saveGameData", {std::string("Save_0"), Bytes("abc"), std::string("d")}, "SaveDataResult 1"},
        {"saveGameData", {std::string("Save_0"), std::int64_t{5}, Bytes("abc"), std::string("d")}, "SaveDataResult 1"},
        {"loadGameData", {std::string("Save_0")}, "LoadSaveDataResult 1"},
        {"loadGameData", {std::string("Save_9")}, "LoadSaveDataResult 0"},
        {"showSaveDataUiGoogle", {}, R"(SaveDataUiShowResult {"currentSaveName":"","showUiState":1})"},
    };
    for (const auto& c : cases) {
        // The call itself returns an empty value; the outcome comes later as a message to the
        // helper.
        EXPECT_EQ(Call(c.method, c.args), JavaValue{}) << c.method;
        EXPECT_TRUE(helper->received.empty()) << c.method << " answered inside the call";
        Step();
        EXPECT_EQ(Take(), Strings{c.answer}) << c.method;
    }
    for (const std::string method : {"unlockAchievement", "releaseSaveDataByte"}) {
        (void)Call(method, method == "unlockAchievement" ? std::vector<JavaValue>{std::string("id")}
                                                         : std::vector<JavaValue>{});
        Step(3);
        EXPECT_TRUE(Take().empty()) << method << " has no answer";
    }
}

TEST_F(LocalGameServiceTest, ASlowServiceAnswersAfterItsDelayInCallOrder) {
    // Both calls are made on the same frame, so two frames bring nothing and the third brings both
    // answers.
    service->SetAnswerDelayFrames(3);
    (void)Call("loginGooglePlay");
    (void)Call("loadGameData", {std::string("Save_0")});
    Step(2);
    EXPECT_TRUE(helper->received.empty());
    Step();
    EXPECT_EQ(Take(), (Strings{"GoogleLoginResult 1", "LoadSaveDataResult 0"}));

    service->SetAnswerDelaySeconds(0.5);
    (void)Call("loginGooglePlay");
    // With a delay of half a second, 0.45 is too early and the answer still counts as pending;
    // another 0.1 makes 0.55, which is past it.
    StepSeconds(0.45);
    EXPECT_TRUE(helper->received.empty());
    EXPECT_EQ(service->PendingAnswers(), 1);
    StepSeconds(0.1);
    EXPECT_EQ(Take(), Strings{"GoogleLoginResult 1"});
    EXPECT_EQ(service->PendingAnswers(), 0);
}

TEST_F(LocalGameServiceTest, RecordsAreStoredByteForByteAndReadBack) {
    // A cloud record is any bytes: NULs, the package's "&" and "$", and text that is not UTF-8.
    std::vector<std::uint8_t> record = Bytes("{\"a\":1}&{\"b\":\"\xE4\xBD\xA0\"}");
    // After the NUL come 0xFF, which never occurs in UTF-8, 0xC3, a lead byte with no continuation
    // byte after it, and 0x24, which is "$". Code that treated the record as a C string or as
    // checked text would cut or change it.
    record.insert(record.end(), {0x00, 0xFF, 0xC3, 0x24});
    (void)Call("saveGameData",
               {std::string("Save_1"), std::int64_t{600000}, record, std::string("2026-01-02 03:04:05")});
    EXPECT_EQ(FileIO::ReadBytes(dataPath() / "cloud/Save_1"), record) << "written before the call returns";
    // The played time and description live in a JSON file beside the record, so the record file
    // holds nothing but the caller's bytes.
    EXPECT_EQ(ReadJson("cloud/Save_1.meta.json"),
              (nlohmann::json{{"playedTimeMillis", 600000}, {"description", "2026-01-02 03:04:05"}}));

    // The short form keeps the played time the record had.
    (void)Call("saveGameData", {std::string("Save_1"), record, std::string("again")});
    EXPECT_EQ(ReadJson("cloud/Save_1.meta.json"),
              (nlohmann::json{{"playedTimeMillis", 600000}, {"description", "again"}}));
    Step();
    EXPECT_EQ(Take(), (Strings{"SaveDataResult 1", "SaveDataResult 1"}));

    EXPECT_EQ(Call("getSaveDataByte"), JavaValue{}) << "nothing is held before a load";
    (void)Call("loadGameData", {std::string("Save_1")});
    EXPECT_EQ(Call("getSaveDataByte"), JavaValue{}) << "the read completes with its answer";
    // Fetches the bytes while the answer is being delivered. They must be held before the message
    // goes out, or a receiver that reads them in its handler would get nothing.
    helper->onMessage = [&](const std::string& method, const std::string& argument) {
        if (method == "LoadSaveDataResult" && argument == "1") {
            EXPECT_EQ(Call("getSaveDataByte"), JavaValue{record});
        }
    };
    Step();
    EXPECT_EQ(Take(), Strings{"LoadSaveDataResult 1"});
    // Fetching does not use the bytes up: the same record comes back a second time and stays held
    // until releaseSaveDataByte.
    EXPECT_EQ(Call("getSaveDataByte"), JavaValue{record});
    (void)Call("releaseSaveDataByte");
    EXPECT_EQ(Call("getSaveDataByte"), JavaValue{});
}

TEST_F(LocalGameServiceTest, ALostOrMissingRecordAnswersNoData) {
    (void)Call("saveGameData", {std::string("Save_0"), std::int64_t{0}, Bytes("x$"), std::string("")});
    (void)Call("loadGameData", {std::string("Save_0")});
    // The load was called straight after the save, in the same frame, and still finds the record
    // because the save had already written it.
    Step();
    // Marking a record lost hides it from loads but leaves its file alone, so taking the mark off
    // below makes the same record load again.
    service->SetRecordLost("Save_0");
    (void)Call("loadGameData", {std::string("Save_0")});
    (void)Call("loadGameData", {std::string("Save_1")});
    Step();
    EXPECT_EQ(Take(),
              (Strings{"SaveDataResult 1", "LoadSaveDataResult 1", "LoadSaveDataResult 0", "LoadSaveDataResult 0"}));
    // The first load had succeeded and its bytes were held, so this also shows that a later load
    // without data clears what an earlier one left.
    EXPECT_EQ(Call("getSaveDataByte"), JavaValue{}) << "an empty read leaves nothing held";
    EXPECT_TRUE(std::filesystem::exists(dataPath() / "cloud/Save_0"));

    service->SetRecordLost("Save_0", false);
    (void)Call("loadGameData", {std::string("Save_0")});
    Step();
    EXPECT_EQ(Take(), Strings{"LoadSaveDataResult 1"});
}

TEST_F(LocalGameServiceTest, FailingCallsThrowThroughTheBridgeAndDoNothing) {
    // Failure is set per method name, so the save and the load that follow still work.
    service->SetFailing("getSaveDataByte");
    (void)Call("saveGameData", {std::string("Save_0"), Bytes("x$"), std::string("")});
    (void)Call("loadGameData", {std::string("Save_0")});
    Step();
    EXPECT_THROW((void)Call("getSaveDataByte"), JavaException);

    // The switch for all methods is separate from those for single names. Turning it off later
    // does not clear the one set for getSaveDataByte, which has to be cleared by its own name.
    service->SetFailing(LocalGameService::kAllMethods);
    EXPECT_THROW((void)Call("saveGameData", {std::string("Save_2"), Bytes("y"), std::string("")}), JavaException);
    EXPECT_THROW((void)Call("loginGooglePlay"), JavaException);
    Step(2);
    // Both answers belong to the calls made before everything failed. The calls that threw queued
    // no answer, even after two more frames.
    EXPECT_EQ(Take(), (Strings{"SaveDataResult 1", "LoadSaveDataResult 1"}));
    EXPECT_FALSE(std::filesystem::exists(dataPath() / "cloud/Save_2"));

    service->SetFailing(LocalGameService::kAllMethods, false);
    EXPECT_THROW((void)Call("getSaveDataByte"), JavaException) << "its own failure still holds";
    service->SetFailing("getSaveDataByte", false);
    // The bytes loaded at the start stayed held through all the failures, so they can be fetched
    // without another load.
    EXPECT_EQ(Call("getSaveDataByte"), JavaValue{Bytes("x$")});
}

TEST_F(LocalGameServiceTest, SignInFollowsTheServiceState) {
    // Login and then achievements are called in the same frame, so the second answer shows the
    // state that login left. A signed-out service signs in and the load succeeds; a refused one
    // stays signed out, and the load fails with that reason.
    struct Case {
        const char* what;
        GameServiceState state;
        bool refuse;
        Strings answers;
        GameServiceState after;
    };
    const std::vector<Case> cases = {
        {"signed in",
         GameServiceState::SignedIn,
         false,
         {"GoogleLoginResult 1", "LoadAchievementSuccess"},
         GameServiceState::SignedIn},
        {"signed out signs in",
         GameServiceState::SignedOut,
         false,
         {"GoogleLoginResult 1", "LoadAchievementSuccess"},
         GameServiceState::SignedIn},
        {"refused",
         GameServiceState::SignedOut,
         true,
         {"GoogleLoginResult 0", "LoadAchievementFail not signed in"},
         GameServiceState::SignedOut},
        {"offline",
         GameServiceState::Offline,
         false,
         {"GoogleLoginResult 0", "LoadAchievementFail offline"},
         GameServiceState::Offline},
    };
    for (const auto& c : cases) {
        // A new service for each row, so the sign-in of one row cannot decide the result of the
        // next.
        service = Install(c.state);
        service->SetRefuseSignIn(c.refuse);
        (void)Call("loginGooglePlay");
        (void)Call("loadAchievements");
        Step();
        EXPECT_EQ(Take(), c.answers) << c.what;
        EXPECT_EQ(service->state(), c.after) << c.what;
    }
}

TEST_F(LocalGameServiceTest, OfflineOrSignedOutTheCloudIsOutOfReach) {
    for (const auto state : {GameServiceState::Offline, GameServiceState::SignedOut}) {
        service = Install(GameServiceState::SignedIn);
        (void)Call("saveGameData", {std::string("Save_0"), Bytes("old$"), std::string("")});
        // The service goes away only after a first save, so there is an old record that the
        // refused save could wrongly overwrite.
        if (state == GameServiceState::Offline)
            service->SetOnline(false);
        else
            service->SetSignedIn(false);
        (void)Call("saveGameData", {std::string("Save_0"), Bytes("new$"), std::string("")});
        (void)Call("loadGameData", {std::string("Save_0")});
        (void)Call("unlockAchievement", {std::string("CgkI0")});
        (void)Call("showSaveDataUiGoogle");
        Step();
        // Five calls give four answers, since unlockAchievement has none. The first save still
        // reports 1 although the service had gone by the time its answer was delivered: the result
        // is fixed at the call.
        EXPECT_EQ(Take(), (Strings{"SaveDataResult 1", "SaveDataResult 0", "LoadSaveDataResult 0",
                                   R"(SaveDataUiShowResult {"currentSaveName":"","showUiState":0})"}));
        EXPECT_EQ(ReadFile("cloud/Save_0"), "old$");
        EXPECT_FALSE(std::filesystem::exists(dataPath() / "cloud/achievements.json"));
    }
    // The last pass ended signed out, so signing in is enough to make the old record readable
    // again.
    service->SetSignedIn(true);
    (void)Call("loadGameData", {std::string("Save_0")});
    Step();
    EXPECT_EQ(Take(), Strings{"LoadSaveDataResult 1"});
}

TEST_F(LocalGameServiceTest, UnlockedAchievementsPersistForTheNextService) {
    const Strings ids = {"CgkIm5a2AAAAAAAAAg", "CgkIm5a2AAAAAAAAAw", "CgkIm5a2AAAAAAAABA"};
    service = Install(GameServiceState::SignedIn, ids);
    (void)Call("unlockAchievement", {ids[1]});
    (void)Call("unlockAchievement", {std::string("CgkIunlisted")});
    (void)Call("unlockIncrementAchievement", {ids[2], std::string("3")});
    (void)Call("unlockIncrementAchievement", {ids[2], std::string("two")});
    // The amount arrives as text. "two" is not a number, so the call is logged and adds no steps.
    EXPECT_TRUE(log().Contains("unlockIncrementAchievement CgkIm5a2AAAAAAAABA by 'two' ignored"));

    // The new service has to continue from the stored count: 3 steps from the first service and 2
    // from this one make 5.
    service = Install(GameServiceState::SignedIn, ids);
    (void)Call("unlockIncrementAchievement", {ids[2], std::string("2")});
    (void)Call("loadAchievements");
    Step();
    // State 0 means unlocked and 1 means not yet. The third id has steps but no unlock, so it
    // stays at 1. An id that was unlocked without being in the configured list is reported as
    // well. Entries are joined by ";" with none after the last.
    EXPECT_EQ(Take(), Strings{"LoadAchievementSuccess "
                              R"({"achievementId":"CgkIm5a2AAAAAAAAAg","achievementState":1};)"
                              R"({"achievementId":"CgkIm5a2AAAAAAAAAw","achievementState":0};)"
                              R"({"achievementId":"CgkIm5a2AAAAAAAABA","achievementState":1};)"
                              R"({"achievementId":"CgkIunlisted","achievementState":0})"});
    EXPECT_EQ(ReadJson("cloud/achievements.json")[ids[2]]["steps"], 5);
}

TEST_F(LocalGameServiceTest, ADamagedAchievementStoreIsKeptAsideAndStartsAgain) {
    // Cut off in the middle of an object, as a half-written file would be.
    ASSERT_TRUE(FileIO::WriteAtomic(dataPath() / "cloud/achievements.json", std::string_view("{\"CgkI\": {")));
    service = Install(GameServiceState::SignedIn, {"CgkI"});
    (void)Call("loadAchievements");
    (void)Call("unlockAchievement", {std::string("CgkI")});
    Step();
    // The load was called before the unlock, so it reports 1, although the unlock is already
    // stored when this answer arrives.
    EXPECT_EQ(Take(), Strings{R"(LoadAchievementSuccess {"achievementId":"CgkI","achievementState":1})"});
    EXPECT_EQ(ReadFile("cloud/achievements.json.damaged"), "{\"CgkI\": {");
    EXPECT_EQ(ReadJson("cloud/achievements.json")["CgkI"]["achievementState"], 0);
}

TEST_F(LocalGameServiceTest, OddAchievementStoresAnswerWithoutCrashing) {
    // The brackets balance, so this is well-formed JSON whose depth is the sole problem; unlimited
    // recursion on it could exhaust the stack.
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    struct Case {
        const char* name;
        std::string store;
        std::string answer;
        bool keptAside;
    };
    // The file is kept aside when it cannot be read as a whole. Where just an entry is odd, the
    // file stays, that entry counts as not unlocked, and good neighbours such as CgkJ keep their
    // state.
    const std::vector<Case> cases = {
        {"nested far too deep", "{\"CgkI\":" + deep + "}", R"({"achievementId":"CgkI","achievementState":1})", true},
        {"an empty entry", R"({"CgkI":{}})", R"({"achievementId":"CgkI","achievementState":1})", false},
        {"an entry without a state", R"({"CgkI":{"steps":3}})", R"({"achievementId":"CgkI","achievementState":1})",
         false},
        {"an entry that is not an object", R"({"CgkI":7,"CgkJ":{"achievementState":0}})",
         R"({"achievementId":"CgkI","achievementState":1};{"achievementId":"CgkJ","achievementState":0})", false},
        {"a state that is not a number", R"({"CgkI":{"achievementState":"0"}})",
         R"({"achievementId":"CgkI","achievementState":1})", false},
    };
    for (const Case& c : cases) {
        // Also clears the ".damaged" copy left by the first row, which would otherwise make the
        // keptAside check fail for the rows after it.
        std::filesystem::remove_all(dataPath() / "cloud");
        ASSERT_TRUE(FileIO::WriteAtomic(dataPath() / "cloud/achievements.json", c.store));
        service = Install(GameServiceState::SignedIn, {"CgkI"});
        (void)Call("loadAchievements");
        Step();
        EXPECT_EQ(Take(), Strings{"LoadAchievementSuccess " + c.answer}) << c.name;
        EXPECT_EQ(std::filesystem::exists(dataPath() / "cloud/achievements.json.damaged"), c.keptAside) << c.name;
        // An unlock rewrites the store: it must survive whatever was read.
        (void)Call("unlockAchievement", {std::string("CgkI")});
        // No frame runs between the unlock and this read, so the store is written inside the call.
        // For the row with 7 as the entry, the number has to give way to an object that can hold
        // the state.
        EXPECT_EQ(ReadJson("cloud/achievements.json")["CgkI"]["achievementState"], 0) << c.name;
    }
}

TEST_F(LocalGameServiceTest, RecordNamesCannotLeaveTheCloudFolderOrHitItsOwnFiles) {
    // Refused are names with path separators or a drive colon, a leading dot, two dots in a row, a
    // space, or more than 100 characters, and names that could clash with files kept beside the
    // records: Save_0.meta.json, for one, holds the description of Save_0.
    const Strings refused = {"",
                             "../prefs.json",
                             "a/b",
                             "a\\b",
                             "..",
                             ".hidden",
                             "x..y",
                             "achievements.json",
                             "gamecenter.json",
                             "achievements.json.damaged",
                             "Save_0.meta.json",
                             "Save_0.tmp",
                             "C:evil",
                             "Save 0",
                             std::string(101, 'a')};
    for (const auto& name : refused) {
        EXPECT_FALSE(LocalGameService::IsValidRecordName(name)) << name;
        (void)Call("saveGameData", {name, std::int64_t{1}, Bytes("pwned"), std::string("")});
        (void)Call("loadGameData", {name});
        Step();
        EXPECT_EQ(Take(), (Strings{"SaveDataResult 0", "LoadSaveDataResult 0"})) << name;
    }
    // Taken from cloud/, "../prefs.json" would land here. The cloud folder is missing too, so a
    // refused save fails before it creates anything.
    EXPECT_FALSE(std::filesystem::exists(dataPath() / "prefs.json"));
    EXPECT_FALSE(std::filesystem::exists(dataPath() / "cloud"));
    // Single dots inside a name, "-" and "~" are accepted, and 100 characters is the longest
    // allowed, one less than the refused name above.
    for (const std::string& name : Strings{"Save_0", "Save_12", "a.b-c~d", std::string(100, 'z')})
        EXPECT_TRUE(LocalGameService::IsValidRecordName(name)) << name;
}

TEST_F(LocalGameServiceTest, ASilentServiceDoesTheWorkButNeverAnswers) {
    service->SetNeverAnswer("loadAchievements");
    (void)Call("loadAchievements");
    (void)Call("loginGooglePlay");
    Step(5);
    EXPECT_EQ(Take(), Strings{"GoogleLoginResult 1"});

    service->SetNeverAnswer(LocalGameService::kAllMethods);
    (void)Call("saveGameData", {std::string("Save_0"), Bytes("x$"), std::string("")});
    (void)Call("loadGameData", {std::string("Save_0")});
    (void)Call("loginGooglePlay");
    Step(5);
    EXPECT_TRUE(Take().empty());
    // Silenced answers never enter the queue, so lifting the silence cannot release them.
    EXPECT_EQ(service->PendingAnswers(), 0);
    EXPECT_EQ(ReadFile("cloud/Save_0"), "x$");
    EXPECT_EQ(Call("getSaveDataByte"), JavaValue{}) << "a load that never completes holds nothing";

    service->SetNeverAnswer(LocalGameService::kAllMethods, false);
    (void)Call("loadAchievements");
    Step();
    EXPECT_TRUE(Take().empty()) << "loadAchievements is still silenced on its own";
}

TEST_F(LocalGameServiceTest, CallsAreCountedPerMethod) {
    (void)Call("loadGameData", {std::string("Save_0")});
    (void)Call("loadGameData", {std::string("../x")});
    service->SetFailing("loginGooglePlay");
    EXPECT_THROW((void)Call("loginGooglePlay"), JavaException);
    EXPECT_THROW((void)Call("loadGameData", {}), JavaException);
    // Counted are a load of an absent record, one with a refused name and one that threw for lack
    // of arguments. A call is counted even when it fails, as loginGooglePlay shows too.
    EXPECT_EQ(service->CallCount("loadGameData"), 3);
    EXPECT_EQ(service->CallCount("loginGooglePlay"), 1);
    EXPECT_EQ(service->CallCount("saveGameData"), 0);
}

TEST_F(LocalGameServiceTest, TheBackKeyArrivesOnTheNextFrameWhateverTheControls) {
    // Silence and a ten-frame delay both apply to answers. The back key is an event and not an
    // answer, so it passes by them and arrives after one frame.
    service->SetNeverAnswer(LocalGameService::kAllMethods);
    service->SetAnswerDelayFrames(10);
    service->PressBack();
    EXPECT_TRUE(helper->received.empty());
    Step();
    EXPECT_EQ(Take(), Strings{"OnAndroidBack"});
}

TEST_F(LocalGameServiceTest, AnswersOfAServiceThatIsGoneAreDropped) {
    service->SetAnswerDelayFrames(3);
    (void)Call("loadGameData", {std::string("Save_0")});
    // Neither the bridge nor the test keeps the service now, while its answer is still three
    // frames away. Five frames run past that moment.
    JavaBridge::ClearJavaSide();
    service.reset();
    Step(5);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(log().HasErrors());
}

TEST_F(LocalGameServiceTest, AnswersWaitingWhenTheWorldEndsAreDroppedAndTheServiceGoesOn) {
    service->SetAnswerDelayFrames(3);
    (void)Call("loginGooglePlay");
    RestartWorld();
    // The test still holds the service, so the object outlives the world, but the answers it had
    // queued do not.
    EXPECT_EQ(service->PendingAnswers(), 0);
    EXPECT_EQ(JavaBridge::GetJavaSide(), nullptr) << "the Java side ends with the world that installed it";
    JavaBridge::SetJavaSide(service);  // what the new world's boot does
    // The old helper went with its world and the pointer to it is stale. The new object takes the
    // same name, which is the default callback object in the settings.
    helper = &world().CreateObject("VellAndroidHelper").AddComponent<testing::RecordingReceiver>();
    service->SetAnswerDelayFrames(1);
    (void)Call("loginGooglePlay");
    // Four frames are more than the earlier delay of three, so a login answer that had survived
    // the restart would show up as a second line.
    Step(4);
    EXPECT_EQ(Take(), Strings{"GoogleLoginResult 1"});
    EXPECT_FALSE(log().HasErrors());
}

TEST_F(LocalGameServiceTest, SettingsComeFromTheGameServiceSection) {
    const auto settings = GameServiceSettings::FromJson(
        nlohmann::json::parse(R"({"javaBridgeClass": "com.vell.veyra.VellSdkBridge", "achievementIds": ["a", "b"]})"));
    ASSERT_TRUE(settings) << settings.message();
    EXPECT_EQ(settings->javaBridgeClass, "com.vell.veyra.VellSdkBridge");
    // Not given in the JSON above, so this is the default.
    EXPECT_EQ(settings->callbackObject, "VellAndroidHelper");
    EXPECT_EQ(settings->achievementIds, (Strings{"a", "b"}));

    // Messages name the exact place as a path: the number 2 is the second element of
    // achievementIds, so the message ends its path in /1. A missing class name and one of the
    // wrong type read the same.
    const std::vector<std::pair<const char*, const char*>> bad = {
        {"[]", "game.json: /gameService must be an object"},
        {"{}", "game.json: /gameService/javaBridgeClass must be a non-empty string"},
        {R"({"javaBridgeClass": 3})", "game.json: /gameService/javaBridgeClass must be a non-empty string"},
        {R"({"javaBridgeClass": "B", "callbackObject": ""})",
         "game.json: /gameService/callbackObject must be a non-empty string"},
        {R"({"javaBridgeClass": "B", "achievementIds": "a"})",
         "game.json: /gameService/achievementIds must be an array of strings"},
        {R"({"javaBridgeClass": "B", "achievementIds": ["a", 2]})",
         "game.json: /gameService/achievementIds/1 must be a non-empty string"},
    };
    for (const auto& [json, message] : bad) {
        const auto refused = GameServiceSettings::FromJson(nlohmann::json::parse(json));
        ASSERT_FALSE(refused) << json;
        EXPECT_EQ(refused.message(), message) << json;
    }
}

}  // namespace
}  // namespace engine
