// Storage that fails: every file operation of every save path failed in turn, a process killed
// while it saves, a full disk and a read-only data folder. Afterwards each file is its old or its
// new text, complete, and the game has said that the step failed.

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <stdexcept>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/AndroidManager.h"
#include "platform/core/FileIO.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/setup/EngineServices.h"
#include "platform/script/state/GameStateMap.h"
#include "platform/script/state/SaveSlotManager.h"
#include "platform/script/state/ServiceStateRecord.h"
#include "platform/script/state/StateManager.h"
#include "saves/CloudFixture.h"
#include "saves/SaveData.h"
#include "saves/SaveRepair.h"
#include "saves/VellAndroidHelper.h"

namespace veyra {
namespace {

namespace fs = std::filesystem;
using engine::FileIO::FailNthOperation;
using engine::FileIO::InjectedFailureHappened;
using testing::CloudFixture;

using Texts = std::map<std::string, std::optional<std::string>>;  // file (under the data folder) -> text

class FailureInjectionTest : public CloudFixture {
protected:
    FailureInjectionTest() {
        engine::ScriptEngine::ClearExtraServiceFactories();
        engine::ConfigureScriptEngine();
        // Uploads are described with the date: the same on every run of a step.
        SaveData::SetClock([] { return std::int64_t{1'766'620'800'000}; });
    }
    ~FailureInjectionTest() override {
        FailNthOperation(0, 0);
        engine::ScriptEngine::ClearExtraServiceFactories();
    }

    Texts Read(const std::vector<std::string>& files) {
        Texts out;
        for (const auto& f : files) out[f] = engine::testing::FileText(dataPath() / f);
        return out;
    }
    void Write(const Texts& texts) {
        for (const auto& [f, text] : texts) {
            if (text)
                ASSERT_TRUE(engine::FileIO::WriteAtomic(dataPath() / f, *text));
            else
                fs::remove(dataPath() / f);
        }
    }
    engine::StateManager& StartEngine() {
        EXPECT_TRUE(RunStartup());
        EXPECT_TRUE(StepUntil([] { return engine::ScriptEngine::Initialized(); }, 5));
        return *engine::ScriptEngine::GetService<engine::StateManager>();
    }
    bool Await(engine::Task<bool> task) {
        StepUntil([&] { return task.IsCompleted(); }, 2);
        return task.IsCompleted() && task.Result();
    }

    struct Step {
        const char* name;
        std::vector<std::string> files;
        std::function<void()> prepare;  // puts the old state in place (files are written from `old`)
        std::function<bool()> run;      // true when the game reports success
        // Whether a text is the step's new one; by default the text a sound run wrote.
        std::function<bool(const std::string& file, const std::string& text)> isNew = {};
    };

    // The loop: N = 1, 2, … until the step runs without reaching its Nth operation.
    void FailEachOperationInTurn(const Step& step, const Texts& old) {
        SCOPED_TRACE(step.name);
        Write(old);
        if (step.prepare) step.prepare();
        ASSERT_TRUE(step.run()) << "the step must work on a sound disk";
        const Texts fresh = Read(step.files);
        for (int n = 1; n <= 200; ++n) {
            Write(old);
            if (step.prepare) step.prepare();
            log().Clear();
            FailNthOperation(n, EIO);
            const bool ok = step.run();
            const bool failed = InjectedFailureHappened();
            FailNthOperation(0, 0);
            for (const auto& [file, text] : Read(step.files))
                EXPECT_TRUE(text == old.at(file) || text == fresh.at(file) ||
                            (text && step.isNew && step.isNew(file, *text)))
                    << "operation " << n << ": " << file << " holds neither its old nor its new text";
            if (!failed) {
                EXPECT_TRUE(ok) << "operation " << n;
                EXPECT_GT(n, 1);
                return;
            }
            EXPECT_FALSE(ok) << "operation " << n << " failed, yet the step reported success";
            EXPECT_TRUE(log().HasErrors() || !log().Messages(engine::LogLevel::Warning).empty())
                << "operation " << n << " failed without a word";
        }
        ADD_FAILURE() << "the step never ran to the end";
    }
};

const std::string kOldSlot = R"({"playbackSpot":{"scriptName":"Old","lineIndex":1}})";
const std::string kOldRecord = R"({"serviceStates":{},"customStates":{"old":true}})";

TEST_F(FailureInjectionTest, EverySavePathSurvivesEachFailedOperation) {
    engine::StateManager& state = StartEngine();
    const Texts saves = {
        {"Saves/Settings.json", kOldRecord}, {"Saves/GlobalSave.json", kOldRecord}, {"Saves/1.json", kOldSlot}};
    state.GlobalState().customStates.SetRaw("new", true);
    state.SettingsState().customStates.SetRaw("new", true);

    // A game save is dated to the second, so its new text is any whole record the save could write.
    const auto wholeNewSlot = [](const std::string&, const std::string& text) {
        const auto record = engine::GameStateMap::FromJsonText(text);
        return record && record->HasServiceStates() && !record->saveDateTime.empty();
    };
    FailEachOperationInTurn(
        {"game save", {"Saves/1.json"}, {}, [&] { return Await(state.SaveGameAsync("1")); }, wholeNewSlot}, saves);
    FailEachOperationInTurn(
        {"settings save", {"Saves/Settings.json"}, {}, [&] { return Await(state.SaveSettingsAsync()); }}, saves);
    FailEachOperationInTurn(
        {"global save", {"Saves/GlobalSave.json"}, {}, [&] { return Await(state.SaveGlobalStateAsync()); }}, saves);

    const std::string package =
        R"({"customStates":{"c":1}}&{"customStates":{"c":2}}&{"playbackSpot":{"scriptName":"Cloud"}}$)";
    FailEachOperationInTurn({"cloud restore",
                             {"Saves/Settings.json", "Saves/GlobalSave.json", "Saves/1.json"},
                             [&] { SaveData::bytes().assign(package.begin(), package.end()); },
                             [] { return SaveData::RestoreFiles() == SaveData::RestoreOutcome::Restored; }},
                            saves);

    FailEachOperationInTurn({"preferences",
                             {"prefs.json"},
                             [&] { world().preferences().SetString("FirstPlayveyra", "True"); },
                             [&] {
                                 world().preferences().SetString("FirstPlayveyra", "False");
                                 return world().preferences().Save();
                             }},
                            {{"prefs.json", R"({"FirstPlayveyra": "True"})"}});

    // A damaged slot (no service states) whose text is cut at the picture and written back.
    const std::string damaged =
        R"({"serviceStates":{"engine::VariableStore":{"a":"1"}},"customStates":{},"thumbnailBase64":"QUJD)";
    const Texts broken = {{"Saves/1.json", damaged + "\x01garbage"}};
    const GameSaveRepair repair(engine::SaveSlotManager<engine::GameStateMap>(savesPath(), engine::SaveFormat::Text));
    // A slot that cannot be read throws out of the repair; its caller (the title's continue) says so.
    FailEachOperationInTurn({"save repair",
                             {"Saves/1.json"},
                             {},
                             [&] {
                                 try {
                                     return Await(repair.TryFixSaveData("1"));
                                 } catch (const std::runtime_error& e) {
                                     engine::Log::Error(std::string("读取存档失败: ") + e.what());
                                     return false;
                                 }
                             }},
                            broken);

    // The slot moved out of the way (an unrepairable continue) and deleted (@CustomDeleteSave).
    const engine::SaveSlotManager<engine::GameStateMap> slots(savesPath(), engine::SaveFormat::Text);
    FailEachOperationInTurn({"damaged slot moved aside",
                             {"Saves/1.json", "Saves/1.json.damaged"},
                             {},
                             [&] { return slots.MoveSlotAside("1").has_value(); }},
                            {{"Saves/1.json", damaged}, {"Saves/1.json.damaged", std::nullopt}});
    FailEachOperationInTurn({"slot deleted", {"Saves/1.json"}, {}, [&] { return slots.DeleteSlot("1"); }}, saves);

    // Saves over what earlier runs and a hostile hand left at the temporary names: a FIFO, a link
    // to a file outside the folder, a temporary of a process that is gone.
    const fs::path outside = dataPath() / "outside.txt";
    FailEachOperationInTurn(
        {"saves over planted temporaries",
         {"Saves/1.json", "Saves/GlobalSave.json", "outside.txt"},
         [&] {
             for (const char* name : {"1.json.tmp", "GlobalSave.json.tmp", "1.json.999999999-1.tmp"})
                 fs::remove(savesPath() / name);
             ASSERT_EQ(::mkfifo((savesPath() / "1.json.tmp").c_str(), 0600), 0);
             fs::create_symlink(outside, savesPath() / "GlobalSave.json.tmp");
             std::ofstream(savesPath() / "1.json.999999999-1.tmp") << "stale";
         },
         [&] {
             const bool game = Await(state.SaveGameAsync("1"));
             return Await(state.SaveGlobalStateAsync()) && game;
         },
         wholeNewSlot},
        [&] {
            Texts old = saves;
            old["outside.txt"] = std::string("outside");
            return old;
        }());
    EXPECT_EQ(engine::FileIO::Read(outside), "outside");

    // An upload: the local game service stores the record and its description, each whole.
    int answers = 0;
    bool stored = true;
    const auto listener = VellAndroidHelper::OnSaveResult.AddListener([&](bool ok) {
        ++answers;
        stored = stored && ok;
    });
    Texts cloud = saves;
    cloud["cloud/Save_0"] = std::string("{}&{}$");
    cloud["cloud/Save_0.meta.json"] = std::string(R"({"description":"old"})");
    FailEachOperationInTurn({"cloud upload",
                             {"cloud/Save_0", "cloud/Save_0.meta.json"},
                             [&] {
                                 answers = 0;
                                 stored = true;
                                 // The same played time on every run: counted from this frame.
                                 world().preferences().SetInt("GameTime", 0);
                                 SaveData::LoadGameTime(world().preferences());
                             },
                             [&] {
                                 AndroidManager::SaveCloud();
                                 CloudFixture::Step(2);
                                 // The sync state in the preferences is written too; its failure is
                                 // an error line of its own.
                                 return answers == 1 && stored && !log().HasErrors();
                             }},
                            cloud);
    VellAndroidHelper::OnSaveResult.RemoveListener(listener);
}

// --- a process killed while it saves ------------------------------------------------------------------

// Child: saves every kind of file over and over, version after version, until it is killed.
[[noreturn]] void SaveForever(const fs::path& data, long version) {
    const engine::SaveSlotManager<engine::GameStateMap> slots(data / "Saves", engine::SaveFormat::Text);
    const engine::SaveSlotManager<engine::GlobalStateMap> globals(data / "Saves", engine::SaveFormat::Text);
    engine::Preferences prefs(data.string());
    for (;; ++version) {
        engine::GameStateMap slot;
        slot.saveDateTime = std::to_string(version);
        slot.thumbnailBase64 = std::string(static_cast<std::size_t>(4096 + version % 4096), 'A');
        engine::GlobalStateMap global;
        global.customStates.SetRaw("version", version);
        (void)slots.Save("1", slot);
        (void)globals.Save("GlobalSave", global);
        prefs.SetInt("version", static_cast<int>(version));
        prefs.Save();
    }
}

TEST(KillTest, EverySaveFileIsOldOrNewAfterASigkillAtAnyMoment) {
    engine::testing::TempDir dir;
    const fs::path data = dir.path();
    std::mt19937 random(20261225);
    std::uniform_int_distribution<int> pause(0, 4000);  // microseconds into the saving
    long newest = 0;                                    // the highest version any file held after a round
    std::map<std::string, long> before;                 // what each file held after the last round
    int killed = 0;
    for (int kill = 0; kill < 200; ++kill) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForever(data, newest + 1);
        usleep(static_cast<useconds_t>(300 + pause(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++killed;

        // Each file reads as its record, and holds either what it held before this round (old) or a
        // version this round's child wrote (new).
        std::map<std::string, long> now;
        if (const auto text = engine::FileIO::Read(data / "Saves/1.json")) {
            const auto slot = engine::GameStateMap::FromJsonText(*text);
            ASSERT_TRUE(slot) << "round " << kill << ": 1.json is damaged";
            now["1.json"] = std::stol(slot->saveDateTime);
        }
        if (const auto text = engine::FileIO::Read(data / "Saves/GlobalSave.json")) {
            const auto global = engine::GlobalStateMap::FromJsonText(*text);
            ASSERT_TRUE(global) << "round " << kill << ": GlobalSave.json is damaged";
            now["GlobalSave.json"] = global->customStates.GetRaw("version")->get<long>();
        }
        if (fs::exists(data / "prefs.json")) {
            const engine::Preferences prefs(data.string());
            ASSERT_TRUE(prefs.HasKey("version")) << "round " << kill << ": prefs.json is damaged";
            now["prefs.json"] = prefs.GetInt("version");
        }
        for (const auto& [file, version] : now) {
            const auto it = before.find(file);
            const bool old = it != before.end() && it->second == version;
            EXPECT_TRUE(old || version > newest) << "round " << kill << ": " << file << " holds version " << version;
        }
        for (const auto& [file, version] : now) newest = std::max(newest, version);
        before = now;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(data / "Saves", ec))
            if (entry.path().extension() == ".tmp") fs::remove(entry.path());
    }
    EXPECT_EQ(killed, 200);
    EXPECT_GT(newest, 0) << "the child never saved";
}

// --- a full disk and a read-only data folder ---------------------------------------------------------

// A small file system of its own, mounted where the test can (as root in a container); the tests
// that need one skip with a message elsewhere.
class MountedFolder {
public:
    explicit MountedFolder(const fs::path& where, const std::string& options) : path_(where) {
        fs::create_directories(where);
        mounted_ = ::mount("tmpfs", where.c_str(), "tmpfs", 0, options.c_str()) == 0;
        if (!mounted_) why_ = std::strerror(errno);
    }
    ~MountedFolder() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    MountedFolder(const MountedFolder&) = delete;
    MountedFolder& operator=(const MountedFolder&) = delete;
    [[nodiscard]] bool mounted() const { return mounted_; }
    [[nodiscard]] const std::string& why() const { return why_; }
    bool MakeReadOnly() { return ::mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0; }

private:
    fs::path path_;
    bool mounted_ = false;
    std::string why_;
};

TEST_F(FailureInjectionTest, AFullDiskIsReportedAndLosesNothing) {
    MountedFolder disk(dataPath() / "Saves", "size=64k");
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here (" << disk.why() << "); the full-disk case is not run";
    WriteSave("Settings.json", kOldRecord);
    WriteSave("GlobalSave.json", kOldRecord);
    WriteSave("1.json", kOldSlot);
    // Fill what is left.
    for (int i = 0; engine::FileIO::WriteAtomic(savesPath() / ("filler" + std::to_string(i)), std::string(4096, 'x'));
         ++i) {}
    log().Clear();

    const std::string big = R"({"customStates":{"a":")" + std::string(32 * 1024, 'a') + R"("}})";
    SaveData::bytes().clear();
    const std::string package =
        big + "&" + big + "&" + R"({"playbackSpot":{"scriptName":")" + std::string(32 * 1024, 'b') + R"("}})" + "$";
    SaveData::bytes().assign(package.begin(), package.end());
    EXPECT_EQ(SaveData::RestoreFiles(), SaveData::RestoreOutcome::WriteFailed);
    const engine::SaveSlotManager<engine::GameStateMap> slots(savesPath(), engine::SaveFormat::Text);
    engine::GameStateMap record;
    record.thumbnailBase64 = std::string(64 * 1024, 'A');
    EXPECT_FALSE(slots.Save("1", record));

    EXPECT_EQ(ReadSave("Settings.json"), kOldRecord);
    EXPECT_EQ(ReadSave("GlobalSave.json"), kOldRecord);
    EXPECT_EQ(ReadSave("1.json"), kOldSlot);
    EXPECT_GE(log().Count("No space left on device"), 4u);
    for (const auto& entry : fs::directory_iterator(savesPath())) EXPECT_NE(entry.path().extension(), ".tmp");
}

TEST_F(FailureInjectionTest, AReadOnlyDataFolderIsReportedAndLosesNothing) {
    MountedFolder disk(dataPath() / "Saves", "size=1m");
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here (" << disk.why() << "); the read-only case is not run";
    WriteSave("GlobalSave.json", kOldRecord);
    WriteSave("1.json", kOldSlot);
    ASSERT_TRUE(disk.MakeReadOnly());
    log().Clear();

    const std::string package = R"({}&{"customStates":{"c":2}}$)";
    SaveData::bytes().assign(package.begin(), package.end());
    EXPECT_EQ(SaveData::RestoreFiles(), SaveData::RestoreOutcome::WriteFailed);
    const engine::SaveSlotManager<engine::GameStateMap> slots(savesPath(), engine::SaveFormat::Text);
    EXPECT_FALSE(slots.Save("1", engine::GameStateMap{}));
    EXPECT_EQ(ReadSave("GlobalSave.json"), kOldRecord);
    EXPECT_EQ(ReadSave("1.json"), kOldSlot);
    EXPECT_FALSE(ReadSave("Settings.json"));
    EXPECT_GE(log().Count("Read-only file system"), 3u);
    // An upload still reads the folder: the saves that are there go up.
    AndroidManager::SaveCloud();
    EXPECT_EQ(ReadCloud("Save_0"), "{}&" + kOldRecord + "&" + kOldSlot + "$");
}

}  // namespace
}  // namespace veyra
