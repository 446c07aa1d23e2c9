/*
 * Moves state between the running services and the save files through three slot managers that
 * share one folder and format. Settings and global saves refresh one live record in place and
 * write it, while a game save builds a fresh record, waits for the end of the frame and then
 * writes it. Loads, resets and finished saves replace game_ and bump gameGeneration_, which is how
 * a waiting save notices that its state is no longer current. SaveGameAsync and TryLoadGameAsync
 * take a token from lifetime_ before they wait and check it afterwards, because the manager may be
 * gone by then.
 */
#include "platform/script/state/StateManager.h"

#include <algorithm>
#include <ctime>
#include <exception>

#include "platform/async/FrameWait.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/TypeName.h"
#include "platform/core/World.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/StatefulService.h"
#include "platform/script/state/SaveCodec.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Accepts "Saves" and "player/saves", refuses "/saves", "." and "../saves". Whole path parts are
// compared, so a name such as "a..b" passes.
bool IsPlainRelativeFolder(const std::string& name) {
    if (name.empty()) return false;
    const fs::path path(name);
    if (path.has_root_path()) return false;
    return std::none_of(path.begin(), path.end(), [](const fs::path& part) { return part == ".." || part == "."; });
}

std::string LocalDateTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The text takes 19 characters for a four-digit year, so it fits with its terminator.
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(text, length);
}

// "engine::AudioManager" -> "AudioManager"; template arguments do not count as scopes.
std::string_view ShortTypeName(std::string_view full) {
    // Without a '<', find gives npos and min turns that into the full length. For "a::B<c::D>"
    // only "a::B" is searched, so the result is "B<c::D>" and not "D>".
    const auto end = std::min(full.find('<'), full.size());
    const auto scope = full.substr(0, end).rfind("::");
    return scope == std::string_view::npos ? full : full.substr(scope + 2);
}

// The map is static so that a reference to it stays valid while a load is suspended between
// services.
const StateMap& EmptyStateMap() {
    static const StateMap empty;
    return empty;
}

// The persistent data path wins; the world's data path is used only when that is empty.
fs::path DataFolder(World& world) {
    const std::string& path = world.application().persistentDataPath();
    return path.empty() ? fs::path(world.dataPath()) : fs::path(path);
}

}  // namespace

fs::path StateConfiguration::SaveFolderIn(const fs::path& dataFolder) const {
    // Joining an empty folder with "Saves" would give a relative path under the working directory,
    // so the empty path is passed on to mean that there is nowhere to save.
    return dataFolder.empty() ? fs::path() : dataFolder / savesFolder;
}

StateConfiguration StateConfiguration::FromConfiguration(const EngineConfiguration& config) {
    StateConfiguration result;
    if (const auto it = config.json.find("state"); it != config.json.end() && !it->is_object()) {
        Log::Error("game.json: /state must be an object; the state service uses its defaults");
        return result;
    }
    const auto& section = config.Section("state");
    if (const auto it = section.find("savesFolder"); it != section.end()) {
        // The type test must come first, since get<std::string>() throws for a value of another
        // type.
        if (!it->is_string() || !IsPlainRelativeFolder(it->get<std::string>()))
            Log::Error(
                "game.json: /state/savesFolder must be a folder name relative to the data folder, "
                "without '..' (using \"Saves\")");
        else
            result.savesFolder = it->get<std::string>();
    }
    if (const auto it = section.find("binarySaves"); it != section.end()) {
        if (!it->is_boolean())
            Log::Error("game.json: /state/binarySaves must be true or false (using false)");
        else
            result.binarySaves = it->get<bool>();
    }
    return result;
}

// Counts a game save as in progress for as long as its coroutine lives, however it ends.
class StateManager::SaveScope {
public:
    // The token is taken along with the count because the coroutine frame can outlive the manager;
    // the destructor must then leave the counter alone.
    explicit SaveScope(StateManager& owner) : owner_(owner), alive_(owner.lifetime_.Token()) {
        ++owner_.gameSavesInProgress_;
    }
    ~SaveScope() {
        if (!alive_.IsCancellationRequested()) --owner_.gameSavesInProgress_;
    }
    // A copy would lower the count twice for one increase.
    SaveScope(const SaveScope&) = delete;
    SaveScope& operator=(const SaveScope&) = delete;

private:
    StateManager& owner_;
    CancellationToken alive_;
};

// Members are initialised in the order the header declares them: configuration_ has to come before
// the slot managers, and settingsSlots_ before the two that take their folder from it.
StateManager::StateManager(World& world, const EngineConfiguration& config)
    : configuration_(StateConfiguration::FromConfiguration(config)),
      settingsSlots_(configuration_.SaveFolderIn(DataFolder(world)), configuration_.Format()),
      globalSlots_(settingsSlots_.Folder(), configuration_.Format()),
      gameSlots_(settingsSlots_.Folder(), configuration_.Format()),
      game_(std::make_shared<GameStateMap>()) {
    if (SaveFolder().empty()) Log::Warning("State: the game has no data folder, so nothing can be saved");
}

StateManager::~StateManager() { lifetime_.End(); }

std::unique_ptr<EngineService> StateManager::Create(World& world, const EngineConfiguration& config) {
    return std::make_unique<StateManager>(world, config);
}

// Built anew on each call, in the order of ScriptEngine::Services(), so a save or load works with
// the services registered at that moment.
std::vector<StatefulService*> StateManager::StatefulServices() {
    std::vector<StatefulService*> out;
    for (EngineService* service : ScriptEngine::Services())
        if (auto* stateful = dynamic_cast<StatefulService*>(service)) out.push_back(stateful);
    return out;
}

Task<> StateManager::InitializeServiceAsync(CancellationToken token) {
    (void)token;
    if (auto loaded = settingsSlots_.Load(settingsSlotId)) settings_ = std::move(*loaded);
    if (auto loaded = globalSlots_.Load(globalSlotId)) global_ = std::move(*loaded);
    const auto services = StatefulServices();
    // Two passes, so that every service has its settings before the first one receives global
    // state. After a failed load the services are handed the empty maps.
    for (StatefulService* service : services) service->LoadSettingsState(settings_.serviceStates);
    for (StatefulService* service : services) service->LoadGlobalState(global_.serviceStates);
    co_return;
}

void StateManager::ResetService() {
    // A new record is made instead of clearing the old one, which a save or load in flight may
    // still hold. Settings and global state are not touched.
    game_ = std::make_shared<GameStateMap>();
    ++gameGeneration_;
}

bool StateManager::SaveSettings() {
    // The services write into the live record, so its custom records stay, and the collected
    // values remain in memory even when the file cannot be written.
    for (StatefulService* service : StatefulServices()) service->SaveSettingsState(settings_.serviceStates);
    return settingsSlots_.Save(settingsSlotId, settings_);
}

bool StateManager::SaveGlobal() {
    for (StatefulService* service : StatefulServices()) service->SaveGlobalState(global_.serviceStates);
    return globalSlots_.Save(globalSlotId, global_);
}

Task<bool> StateManager::SaveSettingsAsync() { co_return SaveSettings(); }

Task<bool> StateManager::SaveGlobalStateAsync() { co_return SaveGlobal(); }

Task<bool> StateManager::SaveGameAsync(std::string slotId) {
    // Checked before a number is taken, so a refused call leaves NextGameSaveNumber() unchanged.
    // After two started saves it returns 3, and the next accepted call gets 3.
    if (!gameSlots_.SlotPath(slotId)) co_return false;
    const std::uint64_t number = ++gameSavesStarted_;
    const SaveScope scope(*this);
    const CancellationToken alive = lifetime_.Token();
    const unsigned generation = gameGeneration_;

    auto record = std::make_shared<GameStateMap>();
    // serviceStates is optional and starts out empty; it needs a value before the services can
    // write into it.
    record->serviceStates.emplace();
    for (StatefulService* service : StatefulServices()) service->SaveGameState(*record->serviceStates);
    // Copied before the wait, so custom records changed while the save is waiting do not get into
    // this file.
    record->customStates = game_->customStates;
    if (playbackProvider_) playbackProvider_(*record);
    record->saveDateTime = LocalDateTime();
    // These tasks run last so that they can see and change everything collected so far; the
    // picture is added later and is not visible to them.
    gameSerializeTasks_.Invoke(*record);

    // The picture of the frame the save was asked in exists only once that frame was presented.
    if (World::Current()) co_await EndOfFrame();
    // No member may be read after the wait until this check has passed.
    if (alive.IsCancellationRequested()) co_return false;
    if (thumbnailProvider_) {
        // Exception boundary: the provider is game code called back (docs/engine.md, "Reporting a failure").
        try {
            const std::vector<std::uint8_t> png = thumbnailProvider_();
            record->thumbnailBase64 = SaveCodec::Base64Encode(png);
        } catch (const std::exception& e) {
            Log::Warning(std::string("State: the save picture could not be taken, saving without it: ") + e.what());
        }
    }
    if (!gameSlots_.Save(slotId, *record)) co_return false;
    // Two overlapping saves may both start at generation 4. The first to finish sets it to 5; the
    // second is still written and announced, but does not replace game_.
    if (generation == gameGeneration_) {
        game_ = record;
        ++gameGeneration_;
    }
    onGameSaveFinished.Invoke(*record);
    // A listener of the first event may have destroyed the manager, so the token is read again
    // before the second event is touched. The notification only refers to slotId and the record,
    // which live in this coroutine; a listener that needs them later must copy them.
    if (!alive.IsCancellationRequested()) onGameSlotSaveFinished.Invoke(GameSaveFinished{slotId, number, *record});
    co_return true;
}

// TryLoadGameAsync does the loading; this wrapper adds the log lines, a warning for an empty slot
// and an error for a file that cannot be used.
Task<std::shared_ptr<const GameStateMap>> StateManager::LoadGameAsync(std::string slotId) {
    GameLoad loaded = co_await TryLoadGameAsync(slotId);
    if (loaded.status == SlotStatus::Missing && SaveSlotStore::IsValidSlotId(slotId) && !SaveFolder().empty())
        Log::Warning("State: there is no game saved in slot '" + slotId + "'");
    if (loaded.status == SlotStatus::Unreadable || loaded.status == SlotStatus::Damaged)
        if (const auto path = gameSlots_.SlotPath(slotId))
            SaveSlotStore::ReportDamaged(*path, loaded.reason, loaded.status == SlotStatus::Unreadable);
    co_return std::move(loaded.record);
}

Task<StateManager::GameLoad> StateManager::TryLoadGameAsync(std::string slotId) {
    auto loaded = gameSlots_.TryLoad(slotId);
    // Returns before game_ is replaced, so a failed read leaves the current game as it was.
    if (!loaded.record) co_return GameLoad{nullptr, loaded.status, std::move(loaded.reason)};
    auto record = std::make_shared<GameStateMap>(std::move(*loaded.record));
    game_ = record;
    ++gameGeneration_;
    const CancellationToken alive = lifetime_.Token();
    // The reference points into the record, which the local pointer keeps alive even if a
    // service's hook starts a reset or another load that replaces game_.
    const StateMap& states = record->serviceStates ? *record->serviceStates : EmptyStateMap();
    for (StatefulService* service : StatefulServices()) {
        co_await service->LoadGameStateAsync(states);
        if (alive.IsCancellationRequested())
            co_return GameLoad{nullptr, SlotStatus::Missing, "the state service was destroyed during the load"};
    }
    co_return GameLoad{std::move(record), SlotStatus::Read, {}};
}

Task<> StateManager::ResetStateAsync(std::vector<std::string> exclude, std::vector<ResetTask> tasks) {
    const auto services = ScriptEngine::Services();
    std::vector<std::pair<std::string, EngineService*>> named;
    // typeid on the dereferenced pointer gives the concrete class of the service, not
    // EngineService.
    for (EngineService* service : services) named.emplace_back(DemangledName(typeid(*service)), service);
    auto matches = [](const std::string& full, const std::string& wanted) {
        return full == wanted || ShortTypeName(full) == wanted;
    };
    // An unknown name only gives a warning; the reset still goes ahead for the services that are
    // not excluded.
    for (const std::string& name : exclude)
        if (std::none_of(named.begin(), named.end(), [&](const auto& entry) { return matches(entry.first, name); }))
            Log::Warning("State reset: no service named '" + name + "' to leave out");
    for (const auto& entry : named) {
        // A short name leaves out each service whose class has that name, whatever its namespace;
        // the full name picks out a single class.
        const bool excluded = std::any_of(exclude.begin(), exclude.end(),
                                          [&](const std::string& name) { return matches(entry.first, name); });
        if (!excluded) entry.second->ResetService();
    }
    // All resets are done before the first task starts, so a task sees the services already reset.
    // Empty functions are skipped because calling one would throw.
    for (const ResetTask& task : tasks)
        if (task) co_await task();
}

ListenerHandle StateManager::AddOnGameSerializeTask(GameSerializeTask task) {
    return gameSerializeTasks_.AddListener(std::move(task));
}

bool StateManager::RemoveOnGameSerializeTask(ListenerHandle handle) {
    return gameSerializeTasks_.RemoveListener(handle);
}

}  // namespace engine
