/*
 * Follows the save files up to the cloud and back. An upload joins the settings, global and slot
 * texts with "&", closes the package with "$" and cuts it into records named Save_0, Save_1 and so
 * on. At startup the records are loaded one after another until one ends in "$"; then the texts
 * are restored by position and the script engine starts. Most tests upload, overwrite the local
 * files and run the startup, so that a restored file can be told from one left alone. The others
 * cover odd folders, damaged packages and a service that is late, silent or failing.
 */
#include <gtest/gtest.h>

#include <array>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/AndroidManager.h"
#include "platform/core/Preferences.h"
#include "platform/script/EngineConfiguration.h"
#include "platform/script/ScriptEngine.h"
#include "saves/CloudFixture.h"
#include "saves/SaveData.h"
#include "saves/VellAndroidHelper.h"

namespace veyra {
namespace {

using testing::CloudFixture;
using testing::JsonTextOfSize;

// The most bytes one cloud record holds. Sizes in the tests are built from it, so they stay on the
// record boundaries if it changes.
constexpr std::size_t kRecord = SaveData::arrLen;

// None of these three texts contains "&" or "$", so they are packed without escaping and can be
// compared byte for byte.
const std::string kSettings = R"({"selectedLocale":"ja","speed":0.55})";
const std::string kGlobal = R"({"G_END1":"True","unlocked":["CG/Forest"]})";
const std::string kSlot =
    R"({"playbackSpot":{"scriptName":"Prologue","lineIndex":12},"customStates":{"QTEScore":"3"}})";

class CloudSyncTest : public CloudFixture {
protected:
    void WriteThree() {
        WriteSave("Settings.json", kSettings);
        WriteSave("GlobalSave.json", kGlobal);
        WriteSave("1.json", kSlot);
    }
    // The three texts differ from each other and from the uploaded ones, so both a missed restore
    // and a swap of files would show.
    void ReplaceLocal() {
        WriteSave("Settings.json", "{\"local\":1}");
        WriteSave("GlobalSave.json", "{\"local\":2}");
        WriteSave("1.json", "{\"local\":3}");
    }
    void ExpectLocalKept() {
        EXPECT_EQ(ReadSave("Settings.json"), "{\"local\":1}");
        EXPECT_EQ(ReadSave("GlobalSave.json"), "{\"local\":2}");
        EXPECT_EQ(ReadSave("1.json"), "{\"local\":3}");
    }
};

TEST_F(CloudSyncTest, ThreeFilesGoUpAsOnePackageAndComeBackUnchanged) {
    WriteThree();
    AndroidManager::SaveCloud();
    EXPECT_EQ(ReadCloud("Save_0"), kSettings + "&" + kGlobal + "&" + kSlot + "$");
    // The whole package fits in record 0, so no second record may appear.
    EXPECT_FALSE(ReadCloud("Save_1"));

    ReplaceLocal();
    ASSERT_TRUE(RunStartup());
    EXPECT_EQ(ReadSave("Settings.json"), kSettings);
    EXPECT_EQ(ReadSave("GlobalSave.json"), kGlobal);
    EXPECT_EQ(ReadSave("1.json"), kSlot);
    // Record 0 ends in "$", which ends the download after a single load.
    EXPECT_EQ(service().CallCount("loadGameData"), 1);
    EXPECT_TRUE(log().ContainsExact("Orvo->InitEngine: initialising the script engine"));
    // Turns each logged error into a test failure that shows its text.
    for (const auto& line : log().Messages(engine::LogLevel::Error)) ADD_FAILURE() << line;
}

// The package is one file's text and the closing "$": its size is the text's size plus one.
struct SizeCase {
    std::size_t packageSize;
    // The expected size of each record in order; the length of the list is also the number of
    // loads a restore needs.
    std::vector<std::size_t> recordSizes;
};
// Printed in test names by what the case is called, not as raw bytes.
[[maybe_unused]] void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.packageSize << " bytes"; }

class CloudPackageSizeTest : public CloudSyncTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(CloudPackageSizeTest, RecordsAreWholeSlicesAndTheLastEndsInTheTerminator) {
    const SizeCase& c = GetParam();
    // Only the settings file exists, so the package has no separator: one byte less than the
    // package size leaves room for the "$".
    const std::string text = JsonTextOfSize(c.packageSize - 1);
    WriteSave("Settings.json", text);
    AndroidManager::SaveCloud();

    std::string joined;
    for (std::size_t k = 0; k < c.recordSizes.size(); ++k) {
        const auto record = ReadCloud("Save_" + std::to_string(k));
        ASSERT_TRUE(record) << k;
        EXPECT_EQ(record->size(), c.recordSizes[k]) << k;
        joined += *record;
    }
    // The record after the last must not exist. This matters most when the package fills its
    // records exactly, where an empty extra one could be written.
    EXPECT_FALSE(ReadCloud("Save_" + std::to_string(c.recordSizes.size())));
    EXPECT_EQ(joined, text + "$");

    // A valid but different text, so the check below can only pass if the restore replaced it.
    WriteSave("Settings.json", "{}");
    ASSERT_TRUE(RunStartup());
    EXPECT_EQ(ReadSave("Settings.json"), text);
    EXPECT_EQ(service().CallCount("loadGameData"), static_cast<int>(c.recordSizes.size()));
}

// The sizes sit on the boundaries: a package that exactly fills one record, one whose second
// record holds nothing but the "$", and one with two full records and a rest of 5 bytes.
INSTANTIATE_TEST_SUITE_P(Sizes, CloudPackageSizeTest,
                         ::testing::Values(SizeCase{kRecord, {kRecord}}, SizeCase{kRecord + 1, {kRecord, 1}},
                                           SizeCase{2 * kRecord + 5, {kRecord, kRecord, 5}}));

TEST_F(CloudSyncTest, AFolderWithoutTheGameSlotKeepsTheLocalSlotOnRestore) {
    WriteSave("Settings.json", kSettings);
    WriteSave("GlobalSave.json", kGlobal);
    AndroidManager::SaveCloud();
    // The slot is last in the package, so its absence simply shortens it: two texts and one
    // separator, with no placeholder.
    EXPECT_EQ(ReadCloud("Save_0"), kSettings + "&" + kGlobal + "$");

    ReplaceLocal();
    ASSERT_TRUE(RunStartup());
    EXPECT_EQ(ReadSave("Settings.json"), kSettings);
    EXPECT_EQ(ReadSave("GlobalSave.json"), kGlobal);
    EXPECT_EQ(ReadSave("1.json"), "{\"local\":3}");
}

TEST_F(CloudSyncTest, DeleteSaveEndsThePackageInRecordZeroSoAnOlderRecordOneIsNeverRead) {
    WriteSave("Settings.json", kSettings);
    WriteSave("GlobalSave.json", kGlobal);
    // The slot alone is longer than a record, which forces a second record into the cloud.
    WriteSave("1.json", JsonTextOfSize(kRecord + 100));
    AndroidManager::SaveCloud();
    ASSERT_TRUE(ReadCloud("Save_1"));

    AndroidManager::DeleteSave();
    // The new package leaves the slot out and ends within record 0.
    EXPECT_EQ(ReadCloud("Save_0"), kSettings + "&" + kGlobal + "$");
    EXPECT_TRUE(log().ContainsExact("VellDelete" + kSettings + "&" + kGlobal + "$"));
    // The old second record is still in the cloud. It does no harm, because the "$" in record 0
    // stops the reader before it.
    EXPECT_TRUE(ReadCloud("Save_1"));

    ReplaceLocal();
    ASSERT_TRUE(RunStartup());
    EXPECT_EQ(service().CallCount("loadGameData"), 1);
    EXPECT_EQ(ReadSave("Settings.json"), kSettings);
    EXPECT_EQ(ReadSave("GlobalSave.json"), kGlobal);
    // The package has no third text, so the local slot is kept.
    EXPECT_EQ(ReadSave("1.json"), "{\"local\":3}");
}

TEST_F(CloudSyncTest, DeleteSaveWithFewerFilesPacksWhatExistsAndStillEnds) {
    WriteSave("Settings.json", kSettings);
    AndroidManager::DeleteSave();
    EXPECT_EQ(ReadCloud("Save_0"), kSettings + "$");

    std::filesystem::remove(savesPath() / "Settings.json");
    AndroidManager::DeleteSave();
    // With no file at all the package is the terminator alone, so a later download still finds its
    // end.
    EXPECT_EQ(ReadCloud("Save_0"), "$");
}

TEST_F(CloudSyncTest, APackageWithoutTextRestoresNothing) {
    WriteCloud("Save_0", "$");
    ReplaceLocal();
    ASSERT_TRUE(RunStartup());
    ExpectLocalKept();
    // An empty package is a normal case and not an error, unlike a package with an empty text
    // between separators.
    EXPECT_FALSE(log().HasErrors());
}

TEST_F(CloudSyncTest, NoCloudDataStartsTheEngineAfterTheFirstAnswerWithTheLocalFiles) {
    ReplaceLocal();
    ASSERT_TRUE(RunStartup());
    ExpectLocalKept();
    // The answer without data ends the download, so no further record is asked for.
    EXPECT_EQ(service().CallCount("loadGameData"), 1);
    EXPECT_TRUE(log().ContainsExact("Orvo调用Google Play存档，读取存档-无数据"));
}

TEST_F(CloudSyncTest, AMissingLaterRecordDropsTheWholeDownload) {
    WriteSave("Settings.json", JsonTextOfSize(kRecord + 10));
    AndroidManager::SaveCloud();
    // The package is kRecord + 11 bytes, so record 1 holds its last 11 bytes. Losing it leaves a
    // download that has begun but has no terminator.
    service().SetRecordLost("Save_1");

    ReplaceLocal();
    ASSERT_TRUE(RunStartup());
    ExpectLocalKept();
    EXPECT_EQ(service().CallCount("loadGameData"), 2);
    // Record 0 did arrive, yet nothing of it may remain, or a later package could be built on top
    // of it.
    EXPECT_TRUE(SaveData::byteList().empty());
    EXPECT_EQ(SaveData::index(), 0);
}

TEST_F(CloudSyncTest, EachUploadRepacksFromTheFilesOnDiskAlone) {
    WriteSave("Settings.json", JsonTextOfSize(kRecord + 10));
    AndroidManager::SaveCloud();
    // The text of kRecord + 10 bytes and its "$" need two records.
    ASSERT_EQ(SaveData::byteList().size(), 2u);

    WriteSave("Settings.json", kSettings);
    AndroidManager::SaveCloud();
    // The list is built anew for each upload; a leftover from the longer package would make this 2
    // or more.
    EXPECT_EQ(SaveData::byteList().size(), 1u);
    EXPECT_EQ(ReadCloud("Save_0"), kSettings + "$");

    WriteSave("Settings.json", "");
    AndroidManager::SaveCloud();
    // An empty settings file stops the upload. The list is cleared all the same, and the cloud
    // keeps the package of the upload before.
    EXPECT_TRUE(SaveData::byteList().empty());
    EXPECT_EQ(ReadCloud("Save_0"), kSettings + "$");
}

// --- separators and terminators inside the texts ------------------------------------------------------

TEST_F(CloudSyncTest, SeparatorAndTerminatorInsideTextsAreEscapedAndReadBackAsTheSameJson) {
    // This text holds three "&" and two "$". Left as they are, the package would count five and
    // three instead of the two separators and one terminator expected below.
    const std::string global = R"({"name":"Tom & Jerry","price":"$5","both":"&$&"})";
    WriteSave("Settings.json", kSettings);
    WriteSave("GlobalSave.json", global);
    WriteSave("1.json", kSlot);
    AndroidManager::SaveCloud();

    const std::string package = *ReadCloud("Save_0");
    EXPECT_EQ(std::count(package.begin(), package.end(), '&'), 2);
    EXPECT_EQ(std::count(package.begin(), package.end(), '$'), 1);
    EXPECT_EQ(package.back(), '$');

    ReplaceLocal();
    ASSERT_TRUE(RunStartup());
    EXPECT_EQ(ReadSave("Settings.json"), kSettings);
    // Compared as parsed JSON, because an escaped character may come back spelled differently
    // while meaning the same.
    EXPECT_EQ(nlohmann::json::parse(*ReadSave("GlobalSave.json")), nlohmann::json::parse(global));
    EXPECT_EQ(ReadSave("1.json"), kSlot);
}

// The opening of the text takes 6 bytes and the 'a's kRecord - 7, which puts the "$" at byte
// kRecord, exactly where the reader looks for the terminator.
TEST_F(CloudSyncTest, ATerminatorThatWouldEndARecordInsideATextDoesNotCutTheDownloadShort) {
    // Unescaped, the "$" would be the last byte of record 0 and the reader would stop there.
    const std::string text = "{\"a\":\"" + std::string(kRecord - 7, 'a') + "$tail\"}";
    WriteSave("Settings.json", text);
    AndroidManager::SaveCloud();
    ASSERT_TRUE(ReadCloud("Save_1"));

    WriteSave("Settings.json", "{}");
    ASSERT_TRUE(RunStartup());
    // Two loads show that the reader went past record 0 to the real end.
    EXPECT_EQ(service().CallCount("loadGameData"), 2);
    EXPECT_EQ(nlohmann::json::parse(*ReadSave("Settings.json")), nlohmann::json::parse(text));
}

// --- which files are packed ----------------------------------------------------------------------------

TEST_F(CloudSyncTest, OnlyTheThreeSaveFilesArePackedWhateverElseTheFolderHolds) {
    WriteThree();
    // The extra files are all valid JSON, so they can only be left out because of their names.
    WriteSave("Zeta.json", R"({"stray":true})");
    WriteSave("2.json", R"({"slot":2})");
    WriteSave("Backup.json", R"({"old":true})");
    AndroidManager::SaveCloud();
    EXPECT_EQ(ReadCloud("Save_0"), kSettings + "&" + kGlobal + "&" + kSlot + "$");
}

// What an upload makes of the folder: the package, or nothing (an error line) when a settings or
// global file is there but cannot be read as its record.
struct UploadCase {
    // Also becomes part of the test's name, so it may hold letters, digits and underscores only.
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    std::optional<std::string> package;
};
// Printed in test names by what the case is called, not as raw bytes.
[[maybe_unused]] void PrintTo(const UploadCase& c, std::ostream* os) { *os << c.name; }

class UploadCaseTest : public CloudSyncTest, public ::testing::WithParamInterface<UploadCase> {};

TEST_P(UploadCaseTest, PacksOnlyWhatTheReaderAcceptsAndKeepsThePositions) {
    for (const auto& [name, text] : GetParam().files) WriteSave(name, text);
    AndroidManager::SaveCloud();
    // Both sides are optionals: for a refused folder this checks that no record was written at
    // all.
    EXPECT_EQ(ReadCloud("Save_0"), GetParam().package);
    if (!GetParam().package) {
        // The refusal comes before the service is called, so a good package already in the cloud
        // would not be overwritten.
        EXPECT_EQ(service().CallCount("saveGameData"), 0);
        EXPECT_EQ(log().Messages(engine::LogLevel::Error).size(), 1u);
    } else {
        // Leaving out a damaged slot, or filling in for a missing file, is not logged as an error.
        EXPECT_FALSE(log().HasErrors());
    }
}

// Position alone says which file a text belongs to, so a gap before an existing file is filled
// with "{}": the slot alone gives "{}&{}&" and then its text. With nothing behind the gap no
// filler is needed, and an empty folder gives just "$". The truncated slot keeps 30 bytes of
// kSlot, which end right after "scriptName":, so it is not valid JSON.
INSTANTIATE_TEST_SUITE_P(
    Folders, UploadCaseTest,
    ::testing::Values(
        UploadCase{"EmptySettings", {{"Settings.json", ""}, {"GlobalSave.json", "{}"}}, std::nullopt},
        UploadCase{"GlobalNotARecord", {{"Settings.json", "{}"}, {"GlobalSave.json", "0"}}, std::nullopt},
        UploadCase{"GlobalServiceStatesNotAnObject",
                   {{"Settings.json", "{}"}, {"GlobalSave.json", R"({"serviceStates":[]})"}},
                   std::nullopt},
        // A damaged slot is left out, as DeleteSave leaves it out.
        UploadCase{"EmptySlot",
                   {{"Settings.json", "{}"}, {"GlobalSave.json", kGlobal}, {"1.json", ""}},
                   "{}&" + kGlobal + "$"},
        UploadCase{"TruncatedSlot",
                   {{"Settings.json", "{}"}, {"GlobalSave.json", kGlobal}, {"1.json", kSlot.substr(0, 30)}},
                   "{}&" + kGlobal + "$"},
        // A missing settings or global file keeps its place as an empty record.
        UploadCase{
            "SettingsMissing", {{"GlobalSave.json", kGlobal}, {"1.json", kSlot}}, "{}&" + kGlobal + "&" + kSlot + "$"},
        UploadCase{
            "GlobalMissing", {{"Settings.json", kSettings}, {"1.json", kSlot}}, kSettings + "&{}&" + kSlot + "$"},
        UploadCase{"OnlyTheSlot", {{"1.json", kSlot}}, "{}&{}&" + kSlot + "$"}, UploadCase{"Nothing", {}, "$"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(CloudSyncTest, AMissingFileIsToldOnceAProcess) {
    WriteSave("1.json", kSlot);
    AndroidManager::SaveCloud();
    // The second upload meets the same two missing files and must not log them again.
    AndroidManager::SaveCloud();
    EXPECT_EQ(log().Count("Settings.json is missing; it is uploaded as an empty settings save ({})"), 1u);
    EXPECT_EQ(log().Count("GlobalSave.json is missing; it is uploaded as an empty global save ({})"), 1u);
}

// The state of a run is the world's: a new world (a new process) starts without any of it.
TEST_F(CloudSyncTest, ANewWorldStartsWithNoneOfTheLastOnesState) {
    WriteThree();
    ASSERT_TRUE(RunStartup());
    AndroidManager::SaveCloud();
    ASSERT_FALSE(SaveData::byteList().empty());
    ASSERT_TRUE(engine::ScriptEngine::Initialized());

    // Unlike NewProcess, this does not set up the process again, so the save path and the Java
    // class must be found empty below.
    RestartWorld();
    EXPECT_FALSE(engine::ScriptEngine::Initialized());
    EXPECT_FALSE(EngineStarted());
    EXPECT_TRUE(SaveData::byteList().empty());
    EXPECT_TRUE(SaveData::FullPath().empty());
    EXPECT_FALSE(AndroidManager::UploadsHeldBack());
    EXPECT_TRUE(VellAndroidHelper::javaClass().empty());
}

// --- checks before a restore ---------------------------------------------------------------------------

// Each piece of a package restores on its own: a text the state service reads as the record of its
// place replaces its file, any other leaves the local file alone (one error line for each).
constexpr const char* kLocal = nullptr;
struct PieceCase {
    const char* name;
    // The whole content of record 0, including its "$".
    std::string bytes;
    std::array<const char*, 3> files;  // what each file holds afterwards; kLocal: the local text
    // The number of error lines the whole restore logs.
    std::size_t errors;
};
// Printed in test names by what the case is called, not as raw bytes.
[[maybe_unused]] void PrintTo(const PieceCase& c, std::ostream* os) { *os << c.name; }

class PieceByPieceTest : public CloudSyncTest, public ::testing::WithParamInterface<PieceCase> {};

TEST_P(PieceByPieceTest, GoodPiecesReplaceTheirFilesAndDamagedOnesLeaveTheirsAlone) {
    const PieceCase& c = GetParam();
    // Written straight into the cloud folder, past the packer, so a case can hold bytes that an
    // upload would refuse.
    WriteCloud("Save_0", c.bytes);
    ReplaceLocal();
    ASSERT_TRUE(RunStartup());
    const std::array<const char*, 3> local = {"{\"local\":1}", "{\"local\":2}", "{\"local\":3}"};
    // Both arrays follow the order of SaveData::paths: settings, global, slot. A null entry stands
    // for the local text.
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(ReadSave(std::string(SaveData::paths[k])), std::string(c.files[k] ? c.files[k] : local[k]))
            << SaveData::paths[k];
    EXPECT_EQ(log().Messages(engine::LogLevel::Error).size(), c.errors);
    // A restore must also leave no helper file in the save folder, whether its pieces were good or
    // damaged.
    for (const auto& entry : std::filesystem::directory_iterator(savesPath()))
        EXPECT_EQ(entry.path().extension(), ".json") << "left behind: " << entry.path();
}

// Well-formed brackets, 600 levels deep, so that only the depth can be the reason for refusing
// them.
const std::string kDeep = std::string(600, '[') + std::string(600, ']');

// A position without a text is not an error: "TruncatedText" has two pieces, so the slot stays
// local and only the damaged second piece is logged. "ThreeNumbers" logs three errors, one for
// each piece, while "FourTexts" logs one, because the package is refused as a whole. In
// "NumberOutOfRange", 1E666 is correct JSON syntax but far beyond what a double can hold.
INSTANTIATE_TEST_SUITE_P(
    Packages, PieceByPieceTest,
    ::testing::Values(
        PieceCase{"SecondTextNotJson", "{}&garbage&{}$", {"{}", kLocal, "{}"}, 1},
        PieceCase{"EmptyText", "{}&&{}$", {"{}", kLocal, "{}"}, 1},
        PieceCase{"TruncatedText", "{}&{\"G_END1\":\"Tr$", {"{}", kLocal, kLocal}, 1},
        PieceCase{"InvalidUtf8", "{}&\"\xC3\x28\"$", {"{}", kLocal, kLocal}, 1},
        PieceCase{"LastTextDamaged", "{}&{}&[1,2$", {"{}", "{}", kLocal}, 1},
        // Texts that pass a JSON syntax check but not the reader, or not as their kind of record.
        PieceCase{"SettingsIsANumber", "0$", {kLocal, kLocal, kLocal}, 1},
        PieceCase{"ThreeNumbers", "1&2&3$", {kLocal, kLocal, kLocal}, 3},
        PieceCase{"ServiceStatesNotAnObject", R"({"serviceStates":[]}&{}$)", {kLocal, "{}", kLocal}, 1},
        PieceCase{"NumberOutOfRange", R"({"customStates":{"a":1E666}}&{}$)", {kLocal, "{}", kLocal}, 1},
        PieceCase{"ByteOrderMark", "\xEF\xBB\xBF{}&{}$", {kLocal, "{}", kLocal}, 1},
        PieceCase{"NestedTooDeep", R"({}&{"customStates":{"a":)" + kDeep + "}}$", {"{}", kLocal, kLocal}, 1},
        PieceCase{"SlotSpotNotAnObject", R"({}&{}&{"playbackSpot":"Prologue:12"}$)", {"{}", "{}", kLocal}, 1},
        // The structure is checked before any piece: more than three texts restore nothing.
        PieceCase{"FourTexts", "{}&{}&{}&{}$", {kLocal, kLocal, kLocal}, 1}),
    [](const auto& p) { return std::string(p.param.name); });

// --- a service that does not answer ----------------------------------------------------------------------

TEST_F(CloudSyncTest, AServiceThatNeverAnswersStartsTheEngineAfterTheTimeOut) {
    service().SetNeverAnswer("loadGameData");
    ReplaceLocal();
    world().CreateObject("Startup").AddComponent<AndroidManager>();
    // With the time-out of 2 seconds this looks at 1.9 seconds and then at 2.1, so starting too
    // early fails as well as starting too late.
    StepSeconds(kTimeoutSeconds - 0.1);
    EXPECT_FALSE(EngineStarted());
    StepSeconds(0.2);
    EXPECT_TRUE(EngineStarted());
    ExpectLocalKept();
    EXPECT_TRUE(log().Contains("did not answer within"));
}

TEST_F(CloudSyncTest, AnAnswerAfterTheTimeOutIsIgnored) {
    WriteThree();
    AndroidManager::SaveCloud();
    // Set after the upload, so it is the download that is slow: the answer takes 5 seconds against
    // a time-out of 2.
    service().SetAnswerDelaySeconds(kTimeoutSeconds + 3);
    ReplaceLocal();
    ASSERT_TRUE(RunStartup(kTimeoutSeconds + 1));
    // The engine has started while the answer is still on its way, which is the state this test is
    // about.
    ASSERT_EQ(service().PendingAnswers(), 1);
    StepUntil([&] { return service().PendingAnswers() == 0; });
    Step(2);
    ExpectLocalKept();
    // The late record neither restores anything nor makes the download go on to another record.
    EXPECT_EQ(service().CallCount("loadGameData"), 1);
    EXPECT_TRUE(log().ContainsExact("Cloud save: a cloud record arrived after the download had ended; ignored"));
}

TEST_F(CloudSyncTest, EachAnswerGivesTheNextRecordAFreshTimeOut) {
    // With its "$" the package is 2 * kRecord + 11 bytes, which makes three records and so three
    // answers.
    WriteSave("Settings.json", JsonTextOfSize(2 * kRecord + 10));
    AndroidManager::SaveCloud();
    // Three answers of 1.5 s each: longer than one time-out all together, shorter each.
    service().SetAnswerDelaySeconds(kTimeoutSeconds * 0.75);
    WriteSave("Settings.json", "{}");
    ASSERT_TRUE(RunStartup());
    EXPECT_EQ(service().CallCount("loadGameData"), 3);
    EXPECT_EQ(ReadSave("Settings.json"), JsonTextOfSize(2 * kRecord + 10));
}

struct FailingCall {
    const char* method;
};
// Printed in test names by what the case is called, not as raw bytes.
[[maybe_unused]] void PrintTo(const FailingCall& c, std::ostream* os) { *os << c.method; }

class FailingCallTest : public CloudSyncTest, public ::testing::WithParamInterface<FailingCall> {};

TEST_P(FailingCallTest, StartsTheEngineWithTheLocalFilesAtOnce) {
    WriteThree();
    AndroidManager::SaveCloud();
    // Set only after the upload, so that the cloud holds a good package which the startup then
    // cannot fetch.
    service().SetFailing(GetParam().method);
    ReplaceLocal();
    // Half the time-out is allowed, so this passes only if the failure itself starts the engine
    // and not the time-out.
    ASSERT_TRUE(RunStartup(kTimeoutSeconds / 2));
    ExpectLocalKept();
    EXPECT_TRUE(log().Contains("; starting with the local saves"));
}

INSTANTIATE_TEST_SUITE_P(Calls, FailingCallTest,
                         ::testing::Values(FailingCall{"getSaveDataByte"}, FailingCall{"loadGameData"}),
                         [](const auto& p) { return std::string(p.param.method); });

// A first launch (nothing synced yet) waits longer: a cloud copy is worth more then.
TEST_F(CloudSyncTest, TheTimeOutsAreSettingsOfTheGameService) {
    struct Case {
        const char* name;
        bool synced;
        double expected;
    };
    for (const Case c : {Case{"first launch", false, 8}, Case{"later launch", true, 5}}) {
        SCOPED_TRACE(c.name);
        // Must come before NewProcess, so that the new process starts with these time-outs already
        // in game.json.
        WriteGameJson(5, 8);
        NewProcess();
        // The key is set or deleted in both cases, because the data folder is carried over and
        // could still hold a value from before.
        if (c.synced)
            world().preferences().SetString("VeyraCloudSync", "none");
        else
            world().preferences().DeleteKey("VeyraCloudSync");
        // With no answer ever coming, the time-out is the only thing that can start the engine.
        service().SetNeverAnswer("loadGameData");
        auto& manager = world().CreateObject("Startup").AddComponent<AndroidManager>();
        EXPECT_EQ(manager.cloudLoadTimeoutSeconds(), c.expected);
        EXPECT_TRUE(AndroidManager::WaitingForCloud());
        // Checks half a second before and half a second after the limit. For the first launch the
        // engine is still waiting at 7.5 seconds, which rules out the shorter limit of 5.
        StepSeconds(c.expected - 0.5);
        EXPECT_FALSE(EngineStarted());
        StepSeconds(1);
        EXPECT_TRUE(EngineStarted());
        EXPECT_FALSE(AndroidManager::WaitingForCloud());
        // Removes this round's startup object and steps once, before the next round replaces the
        // world.
        world().Destroy(manager.gameObject());
        Step();
    }
}

TEST_F(CloudSyncTest, TheDefaultsAreTenSecondsAndThirtyOnAFirstLaunch) {
    // A configuration with nothing loaded into it, so both values below are the built-in ones. The
    // second argument marks a first launch.
    engine::EngineConfiguration config;
    EXPECT_EQ(AndroidManager::CloudLoadTimeoutFrom(config), 10);
    EXPECT_EQ(AndroidManager::CloudLoadTimeoutFrom(config, true), 30);
}

}  // namespace
}  // namespace veyra
