/*
 * Drives the state manager through a running engine and inspects both the live services and the
 * files it leaves. Tests set values on the fake services, save, and often restart the engine, so
 * that what comes back can only have come from disk. Settings and global state are loaded at the
 * start, a game slot only on request. The rest covers damaged and unreadable files, resets, save
 * notifications, slot names and configuration, in places for both the text and the compressed
 * format.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "StateFixture.h"
#include "platform/async/FrameWait.h"
#include "platform/core/FileIO.h"
#include "platform/script/state/SaveCodec.h"

namespace engine::testing {
namespace {

using Json = StateMap::Json;

// Stands for state that belongs to no service and is stored among the custom states, under the key
// "Menu" in these tests.
struct MenuState {
    bool show = false;
};
template <typename J>
void to_json(J& json, const MenuState& state) {
    json = J{{"Show", state.show}};
}
template <typename J>
void from_json(const J& json, MenuState& state) {
    json.at("Show").get_to(state.show);
}

std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted to be compared with a
    // literal list. The order is by byte value: digits, then capitals, then small letters.
    std::sort(names.begin(), names.end());
    return names;
}

// Returns the names in the order the tree holds them, so a test can pin the order in which members
// were written.
std::vector<std::string> MemberNames(const Json& json) {
    std::vector<std::string> names;
    for (const auto& [key, value] : json.items()) names.push_back(key);
    return names;
}

class StateManagerTest : public StateFixture {};

TEST_F(StateManagerTest, EachSaveWritesItsCompactFile) {
    Initialize();
    fake().settings = "quiet";
    fake().global = "G_END1";
    fake().game = "chapter-2";
    state().SettingsState().customStates.SetState(MenuState{true}, "Menu");
    ASSERT_TRUE(Await(state().SaveSettingsAsync()));
    ASSERT_TRUE(Await(state().SaveGlobalStateAsync()));
    ASSERT_TRUE(Await(state().SaveGameAsync("1")));

    EXPECT_EQ(FilesIn(saves()), (std::vector<std::string>{"1.json", "GlobalSave.json", "Settings.json"}));
    // The whole text is compared, so a change in member order, spacing or service keys shows up
    // here as a change of the file format.
    EXPECT_EQ(ReadFile(saves() / "Settings.json"),
              R"({"serviceStates":{"Fake":{"value":"quiet"},"Other":{"value":"default settings"}},)"
              R"("customStates":{"Menu":{"Show":true}}})");
    EXPECT_EQ(ReadFile(saves() / "GlobalSave.json"),
              R"({"serviceStates":{"Fake":{"value":"G_END1"},"Other":{"value":"default global"}},"customStates":{}})");

    const std::string slot = ReadFile(saves() / "1.json");
    const Json parsed = Json::parse(slot);
    // Parsing and dumping again gives the same bytes only if the slot has no extra spacing.
    EXPECT_EQ(slot, parsed.dump()) << "compact, members in their written order";
    EXPECT_EQ(MemberNames(parsed),
              (std::vector<std::string>{"serviceStates", "customStates", "playbackSpot", "playerRollbackAllowed",
                                        "saveDateTime", "thumbnailBase64", "rollbackStack"}));
    EXPECT_EQ(parsed["serviceStates"]["Fake"]["value"], "chapter-2");
    // The time comes from the clock, so only its length is checked, against a sample of the same
    // form.
    EXPECT_EQ(parsed["saveDateTime"].get<std::string>().size(), std::string("2024-01-31 12:00:00").size());
    EXPECT_FALSE(log().HasErrors());
}

// The section is the "state" part of game.json, empty to leave it out; slotFile is the name slot 1
// then gets on disk.
struct FormatCase {
    const char* name;
    const char* section;
    const char* slotFile;
};
const FormatCase formats[] = {
    {"text", "", "1.json"},
    {"binary", R"({"binarySaves": true})", "1.sav"},
};

TEST_F(StateManagerTest, EveryStateRoundTripsInBothFormats) {
    for (const auto& format : formats) {
        SCOPED_TRACE(format.name);
        // Old saves are removed before the restart, because the new engine would load settings and
        // global state from them. The configuration is also written first, as it takes effect only
        // when an engine starts.
        std::filesystem::remove_all(saves());
        WriteConfiguration(format.section);
        Reinitialize();
        fake().settings = "loud";
        fake().global = "G_END2";
        // Long and repetitive on purpose: it makes the slot text larger than 20000 bytes, which
        // gives the size comparison below a clear margin.
        fake().game = std::string(20000, 'x');
        other().game = "other's game";
        state().SettingsState().customStates.SetState(MenuState{true}, "Menu");
        state().GlobalState().customStates.SetState(FakeRecord{"global custom"});
        state().GameState().customStates.SetState(FakeRecord{"game custom"});
        // The provider fills in the parts of the record that no service saves: the spot, the
        // rollback permission and the rollback stack.
        state().SetPlaybackProvider([](GameStateMap& record) {
            record.playbackSpot = {"Chapter1", 12, 2};
            record.playerRollbackAllowed = false;
            record.rollbackStack = {{"Chapter1", 3, 0}, {"Chapter1", 7, 1}};
        });
        state().SetThumbnailProvider([] { return std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}; });
        ASSERT_TRUE(Await(state().SaveSettingsAsync()));
        ASSERT_TRUE(Await(state().SaveGlobalStateAsync()));
        ASSERT_TRUE(Await(state().SaveGameAsync("1")));

        // The new engine has new services with default values, so the values checked from here on
        // were read from the files.
        Reinitialize();
        EXPECT_EQ(fake().settings, "loud");
        EXPECT_EQ(fake().global, "G_END2");
        EXPECT_EQ(fake().game, "default game") << "a game slot is read only when asked";
        EXPECT_TRUE(state().SettingsState().customStates.GetState<MenuState>("Menu")->show);
        EXPECT_EQ(state().GlobalState().customStates.GetState<FakeRecord>()->value, "global custom");

        const auto loaded = Await(state().LoadGameAsync("1"));
        ASSERT_NE(loaded, nullptr);
        // The load hands out the manager's own current record, not a separate copy.
        EXPECT_EQ(loaded.get(), &state().GameState());
        EXPECT_EQ(fake().game, std::string(20000, 'x'));
        EXPECT_EQ(other().game, "other's game");
        EXPECT_EQ(loaded->customStates.GetState<FakeRecord>()->value, "game custom");
        EXPECT_EQ(loaded->playbackSpot, (PlaybackSpot{"Chapter1", 12, 2}));
        EXPECT_FALSE(loaded->playerRollbackAllowed);
        EXPECT_EQ(loaded->rollbackStack.size(), 2u);
        EXPECT_EQ(SaveCodec::Base64Decode(loaded->thumbnailBase64), (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}));

        const std::string bytes = ReadFile(saves() / format.slotFile);
        // ReadSlotText gives the JSON text in either format, so it equals the file for a text save
        // and is the unpacked content for a binary one.
        const auto text = state().GameSlotManager().ReadSlotText("1");
        ASSERT_TRUE(text);
        if (state().GameSlotManager().Binary()) {
            EXPECT_FALSE(Json::accept(bytes));
            EXPECT_LT(bytes.size() * 10, text->size()) << "a binary slot is compressed";
            EXPECT_EQ(FilesIn(saves()), (std::vector<std::string>{"1.sav", "GlobalSave.sav", "Settings.sav"}));
        } else {
            EXPECT_EQ(bytes, *text);
        }
        EXPECT_FALSE(log().HasErrors());
    }
}

// The game repairs a slot by keeping its text up to the picture's member name and closing the
// record itself; that has to leave a readable record with the playthrough's state.
TEST_F(StateManagerTest, CuttingASlotAfterThumbnailKeepsStateAndSpot) {
    for (const auto& format : formats) {
        SCOPED_TRACE(format.name);
        std::filesystem::remove_all(saves());
        WriteConfiguration(format.section);
        Reinitialize();
        fake().game = "before the cut";
        // The spot is written before the picture and the rollback stack after it, so the cut below
        // keeps the first and loses the second.
        state().SetPlaybackProvider([](GameStateMap& record) {
            record.playbackSpot = {"Chapter3", 40, 1};
            record.rollbackStack = {{"Chapter3", 39, 0}};
        });
        state().SetThumbnailProvider([] { return std::vector<std::uint8_t>(300, 7); });
        ASSERT_TRUE(Await(state().SaveGameAsync("1")));

        const auto& store = state().GameSlotManager();
        const auto text = store.ReadSlotText("1");
        ASSERT_TRUE(text);
        const std::string name = "thumbnailBase64";
        const auto at = text->find(name);
        ASSERT_NE(at, std::string::npos);
        // The kept text ends right after the member name, still inside its quotes. The added piece
        // closes the quote, gives an empty string and closes the record, so the result ends in
        // "thumbnailBase64":""}.
        const std::string cut = text->substr(0, at + name.size()) + R"(":""})";

        const auto record = GameStateMap::FromJsonText(cut);
        ASSERT_TRUE(record);
        ASSERT_TRUE(record->HasServiceStates());
        // The two are the fake service and the other one.
        EXPECT_EQ(record->ServiceStateCount(), 2u);
        EXPECT_EQ(record->playbackSpot, (PlaybackSpot{"Chapter3", 40, 1}));
        EXPECT_TRUE(record->thumbnailBase64.empty());
        EXPECT_TRUE(record->rollbackStack.empty());

        // The repaired record goes straight to the store, past the services, so their present
        // values do not get into the file. Changing the live value afterwards proves that the load
        // brought the old one back.
        ASSERT_TRUE(Await(store.SaveAsync("1", *record)));
        fake().game = "changed";
        ASSERT_NE(Await(state().LoadGameAsync("1")), nullptr);
        EXPECT_EQ(fake().game, "before the cut");
        EXPECT_FALSE(log().HasErrors());
    }
}

struct DamageCase {
    const char* name;
    const char* section;
    const char* file;
    // A string rather than a literal pointer, because compressed bytes may contain zeros.
    std::string bytes;
};

TEST_F(StateManagerTest, DamagedFilesAreReportedIgnoredAndLeftUntilReplaced) {
    // The first binary case starts with the usual zlib header bytes, so it cannot be told from a
    // real stream by its header; the second is a real stream cut after 8 bytes.
    const DamageCase cases[] = {
        {"settings, bad JSON", "", "Settings.json", R"({"serviceStates":{"Fake":)"},
        {"global, wrong top-level type", "", "GlobalSave.json", R"([{"serviceStates":{}}])"},
        {"game, wrong member type", "", "1.json", R"({"serviceStates":5})"},
        {"game, bad zlib", R"({"binarySaves": true})", "1.sav", "x\x9c not zlib at all"},
        {"game, truncated zlib", R"({"binarySaves": true})", "1.sav",
         SaveCodec::Compress(R"({"serviceStates":{}})").substr(0, 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(saves());
        WriteConfiguration(c.section);
        const auto file = saves() / c.file;
        WriteFile(file, c.bytes);
        log().Clear();
        Reinitialize();
        // Takes the name before the dot, so "Settings.json" gives "Settings" and "1.sav" gives
        // "1"; the save helper picks its operation by this name.
        const std::string kind = std::string(c.file).substr(0, std::string(c.file).find('.'));
        auto save = [&](const std::string& which) {
            if (which == "Settings") return Await(state().SaveSettingsAsync());
            if (which == "GlobalSave") return Await(state().SaveGlobalStateAsync());
            return Await(state().SaveGameAsync("1"));
        };
        // Damaged settings or global state are met during the restart, but a damaged slot only
        // when it is loaded. Either way exactly one error must have been logged since the log was
        // cleared.
        if (kind == "1") {
            EXPECT_EQ(Await(state().LoadGameAsync("1")), nullptr);
        }
        EXPECT_EQ(log().Messages(LogLevel::Error).size(), 1u);
        EXPECT_TRUE(log().Contains("Save file '" + file.string() + "' is damaged"));
        EXPECT_EQ(fake().settings, "default settings");
        EXPECT_EQ(fake().global, "default global");
        EXPECT_EQ(fake().game, "default game");

        // Saving the other kinds leaves the damaged file alone.
        for (const std::string which : {"Settings", "GlobalSave", "1"}) {
            if (which != kind) {
                EXPECT_TRUE(save(which));
            }
        }
        Reinitialize();
        // The second restart has met the damaged file again, and neither that nor the saves of the
        // other two kinds may have touched it.
        EXPECT_EQ(ReadFile(file), c.bytes) << "left byte for byte";

        fake().settings = fake().global = fake().game = "fresh";
        ASSERT_TRUE(save(kind));
        log().Clear();
        Reinitialize();
        // Slot 1 exists in every case by now: it was written either in the loop over the other
        // kinds or as the replaced file itself.
        ASSERT_NE(Await(state().LoadGameAsync("1")), nullptr);
        EXPECT_FALSE(log().HasErrors()) << "the new save replaced it";
        const std::string& reloaded = kind == "Settings"     ? fake().settings
                                      : kind == "GlobalSave" ? fake().global
                                                             : fake().game;
        EXPECT_EQ(reloaded, "fresh");
    }
}

// A load that tells why there is no record, for code that acts on a bad slot itself: storage that
// does not give the file is not damage, and nothing is reported on the caller's behalf.
TEST_F(StateManagerTest, ATryLoadTellsAnUnreadableSlotFromADamagedOneAndReportsNothing) {
    Initialize();
    const auto file = saves() / "1.json";
    struct Case {
        const char* name;
        std::function<void()> prepare;
        SlotStatus status;
    };
    const Case cases[] = {
        {"missing", [] {}, SlotStatus::Missing},
        {"bad JSON", [&] { WriteFile(file, R"({"serviceStates":)"); }, SlotStatus::Damaged},
        {"a folder in its place", [&] { std::filesystem::create_directories(file / "x"); }, SlotStatus::Unreadable},
        {"an I/O error",
         [&] {
             WriteFile(file, R"({"serviceStates":{}})");
             // Armed after the file is written, so that the failure hits the load's first file
             // operation and not the setup.
             FileIO::FailNthOperation(1, EIO);
         },
         SlotStatus::Unreadable},
        {"a save", [&] { WriteFile(file, R"({"serviceStates":{}})"); }, SlotStatus::Read},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(file);
        c.prepare();
        log().Clear();
        auto task = state().TryLoadGameAsync("1");
        // Disarms the injected fault, so that a case which did not use it up cannot pass it on to
        // the next.
        FileIO::FailNthOperation(0, 0);
        // No frame has been stepped since the call, so the try load has to finish within it.
        ASSERT_TRUE(task.IsCompleted());
        const auto loaded = task.Result();
        EXPECT_EQ(loaded.status, c.status);
        EXPECT_EQ(loaded.record != nullptr, c.status == SlotStatus::Read);
        // A missing slot is an ordinary answer and carries no reason, just like a successful read;
        // the damaged and unreadable ones must explain themselves.
        EXPECT_EQ(loaded.reason.empty(), c.status == SlotStatus::Read || c.status == SlotStatus::Missing)
            << loaded.reason;
        EXPECT_FALSE(log().HasErrors());
        EXPECT_TRUE(std::filesystem::exists(file) || c.status == SlotStatus::Missing) << "left where it was";
    }
    // The ordinary load says which of the two it was.
    WriteFile(file, R"({"serviceStates":)");
    EXPECT_EQ(Await(state().LoadGameAsync("1")), nullptr);
    EXPECT_TRUE(log().Contains("Save file '" + file.string() + "' is damaged and was left as it is"));
    std::filesystem::remove(file);
    // A folder under the slot's file name exists but cannot be read as a file, which makes the
    // load say "cannot be read" instead of "damaged".
    std::filesystem::create_directories(file);
    EXPECT_EQ(Await(state().LoadGameAsync("1")), nullptr);
    EXPECT_TRUE(log().Contains("Save file '" + file.string() + "' cannot be read and was left as it is"));
}

TEST_F(StateManagerTest, ResetLeavesOutExcludedServicesThenRunsTasksInOrder) {
    Initialize();
    // A service may be excluded by its bare class name or by its name with namespaces; both must
    // spare the same service.
    const std::vector<std::string> names[] = {{"OtherStatefulService"}, {"engine::testing::OtherStatefulService"}};
    for (const auto& exclude : names) {
        SCOPED_TRACE(exclude.front());
        lines.clear();
        fake().game = other().game = "played";
        state().GameState().customStates.SetState(FakeRecord{"left over"});
        std::vector<StateManager::ResetTask> tasks;
        tasks.emplace_back([this]() -> Task<> {
            // Waiting a frame lets the second task overtake the first if the manager ever runs
            // them side by side instead of one after the other.
            co_await NextFrame();
            lines.push_back("first task");
        });
        tasks.emplace_back([this]() -> Task<> {
            lines.push_back("second task");
            co_return;
        });
        auto reset = state().ResetStateAsync(exclude, std::move(tasks));
        // Services are reset inside the call itself, before any frame passes. The first task is
        // still waiting for its frame, so nothing else is in the journal yet.
        EXPECT_EQ(lines, (std::vector<std::string>{"Fake.reset"}));
        Await(reset);
        EXPECT_EQ(lines, (std::vector<std::string>{"Fake.reset", "first task", "second task"}));
        EXPECT_EQ(fake().game, "default game");
        EXPECT_EQ(other().game, "played");
        EXPECT_TRUE(state().GameState().customStates.empty());
    }
    EXPECT_FALSE(log().HasErrors());

    // An unknown name is reported but does not stop the reset. It spares nobody, so the other
    // service, still at "played" from the last pass, goes back to its default.
    Await(state().ResetStateAsync({"NoSuchManager"}));
    EXPECT_TRUE(log().Contains("no service named 'NoSuchManager'"));
    EXPECT_EQ(other().game, "default game");
}

TEST_F(StateManagerTest, GameSerializeTasksRunOnEverySaveUntilRemoved) {
    Initialize();
    int runs = 0;
    // The task gets the record before it is written, so what it adds ends up in the file. The
    // second slot is read back to show that the task ran for the later save as well.
    const auto handle = state().AddOnGameSerializeTask([&](GameStateMap& record) {
        ++runs;
        record.customStates.SetState(MenuState{true}, "Menu");
    });
    ASSERT_TRUE(Await(state().SaveGameAsync("1")));
    ASSERT_TRUE(Await(state().SaveGameAsync("2")));
    EXPECT_EQ(runs, 2);
    const Json slot = Json::parse(ReadFile(saves() / "2.json"));
    EXPECT_EQ(slot["customStates"]["Menu"]["Show"], true);

    // The handle from registration is what removes the task; the count staying at 2 after one more
    // save shows that it no longer runs.
    EXPECT_TRUE(state().RemoveOnGameSerializeTask(handle));
    ASSERT_TRUE(Await(state().SaveGameAsync("1")));
    EXPECT_EQ(runs, 2);
}

TEST_F(StateManagerTest, SaveFinishedFiresOnlyOnceTheFileIsOnDisk) {
    Initialize();
    fake().game = "saved state";
    std::vector<std::string> seen;
    state().onGameSaveFinished.AddListener([&](const GameStateMap& record) {
        // Reads the file from inside the notification, so the test fails if listeners are told
        // before the new content is in place.
        seen.push_back(ReadFile(saves() / "1.json"));
        EXPECT_EQ(record.serviceStates->GetState<FakeRecord>("Fake")->value, "saved state");
    });
    auto save = state().SaveGameAsync("1");
    // The state is captured when the save is called, so this later change must reach neither the
    // record passed to listeners nor the file.
    fake().game = "changed after the call";
    EXPECT_TRUE(seen.empty()) << "the caller goes on before the notification";
    EXPECT_TRUE(state().SaveInProgress());
    ASSERT_TRUE(Await(save));
    EXPECT_FALSE(state().SaveInProgress());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(Json::parse(seen[0])["serviceStates"]["Fake"]["value"], "saved state");

    // A save that cannot reach the disk says so and does not notify.
    std::filesystem::remove_all(saves());
    // A plain file now stands where the save folder should be, so the folder cannot be created and
    // the write has to fail. The listener count must stay at 1.
    WriteFile(saves(), "a file where the folder should be");
    log().Clear();
    EXPECT_FALSE(Await(state().SaveGameAsync("1")));
    EXPECT_FALSE(state().SaveInProgress());
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_TRUE(log().Contains("could not be written"));
}

TEST_F(StateManagerTest, EachFinishedSaveTellsItsSlotAndItsNumber) {
    Initialize();
    std::vector<std::pair<std::string, std::uint64_t>> seen;
    state().onGameSlotSaveFinished.AddListener([&](const StateManager::GameSaveFinished& finished) {
        seen.emplace_back(std::string(finished.slotId), finished.saveNumber);
    });
    // Numbers are handed out when a save is called, not when it finishes: slot 1 gets first, slot
    // 2 gets first + 1, and the next free number is first + 2.
    const std::uint64_t first = state().NextGameSaveNumber();
    auto a = state().SaveGameAsync("1");
    auto refused = state().SaveGameAsync("../escape");  // refused at once: takes no number
    auto b = state().SaveGameAsync("2");
    EXPECT_EQ(state().NextGameSaveNumber(), first + 2);
    ASSERT_TRUE(Await(a));
    ASSERT_TRUE(Await(b));
    EXPECT_FALSE(Await(refused));
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::uint64_t>>{{"1", first}, {"2", first + 1}}));
}

TEST_F(StateManagerTest, SlotsCanBeQueriedAndDeleted) {
    Initialize();
    const auto& slots = state().GameSlotManager();
    EXPECT_FALSE(slots.SlotExists("1"));
    ASSERT_TRUE(Await(state().SaveGameAsync("1")));
    EXPECT_TRUE(slots.SlotExists("1"));
    EXPECT_EQ(slots.SlotPath("1"), saves() / "1.json");
    EXPECT_TRUE(slots.DeleteSlot("1"));
    EXPECT_FALSE(slots.SlotExists("1"));
    EXPECT_TRUE(slots.DeleteSlot("1")) << "deleting a missing slot is not a failure";

    log().Clear();
    EXPECT_EQ(Await(state().LoadGameAsync("1")), nullptr);
    EXPECT_TRUE(log().Contains("no game saved in slot '1'"));
    // Loading an empty slot is logged, but not as an error.
    EXPECT_FALSE(log().HasErrors());

    // An empty name, a step to the parent folder, a separator, a leading dot and backslashes: each
    // must be refused without touching the disk.
    for (const char* id : {"", "../1", "a/b", ".hidden", "1\\..\\x"}) {
        SCOPED_TRACE(id);
        log().Clear();
        EXPECT_FALSE(Await(state().SaveGameAsync(id)));
        EXPECT_FALSE(slots.SlotExists(id));
        EXPECT_TRUE(log().Contains("is refused"));
    }
    // A name that escaped the save folder would leave a third entry here, next to the save and
    // content folders.
    EXPECT_EQ(FilesIn(dataPath()), (std::vector<std::string>{"Saves", "content"}));
}

TEST_F(StateManagerTest, ConfigurationPlacesTheSaveFolder) {
    WriteConfiguration(R"({"savesFolder": "Profile/Slots"})");
    Initialize();
    ASSERT_TRUE(Await(state().SaveGameAsync("1")));
    EXPECT_TRUE(std::filesystem::exists(dataPath() / "Profile" / "Slots" / "1.json"));

    // Each bad section must be reported with the path of the faulty setting, and the engine must
    // still start, using the default folder and text saves.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"savesFolder": "../outside"})", "game.json: /state/savesFolder must be"},
        {R"({"savesFolder": "/tmp/abs"})", "game.json: /state/savesFolder must be"},
        {R"({"savesFolder": 3})", "game.json: /state/savesFolder must be"},
        {R"({"binarySaves": "yes"})", "game.json: /state/binarySaves must be true or false"},
        {R"([])", "game.json: /state must be an object"},
    };
    for (const auto& [section, message] : bad) {
        SCOPED_TRACE(section);
        WriteConfiguration(section);
        log().Clear();
        Reinitialize();
        EXPECT_TRUE(log().Contains(message));
        EXPECT_EQ(state().SaveFolder(), saves());
        EXPECT_FALSE(state().GameSlotManager().Binary());
    }
}

}  // namespace
}  // namespace engine::testing
