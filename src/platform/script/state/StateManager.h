#pragma once
// The state service: owns the save folder and the three kinds of save, and moves state between the
// files and every StatefulService of the engine.
//
//   Settings.json    settings of the player      loaded at initialisation, written by SaveSettingsAsync
//   GlobalSave.json  global progress ("G_" …)    loaded at initialisation, written by SaveGlobalStateAsync
//   <slot>.json      one playthrough (e.g. 1.json)  written by SaveGameAsync, read by LoadGameAsync
// With binary saves (game.json) the files are <name>.sav instead: the same text, zlib-compressed.
//
// When things happen:
//   - InitializeServiceAsync reads the settings and global files and hands them to every stateful
//     service (missing or damaged files: the services keep their defaults; nothing is written).
//   - SaveGameAsync collects the game state within the call (services, custom records, the playback
//     provider, the save time, then the game-serialize tasks, in that order), waits for the end of
//     the frame so the thumbnail provider can take the finished picture, writes the slot, and only
//     then raises onGameSaveFinished. A caller that does not await it therefore always gets control
//     back before the notification fires.
//   - LoadGameAsync makes the loaded record the current game state before it hands the record's
//     service states to the stateful services one by one (awaiting each), so a service's load hook
//     may read GameState() (e.g. the playback spot).
//   - ResetStateAsync calls ResetService on the services and then awaits its follow-up tasks.
// Main thread only. Operations still waiting when the service is destroyed end without touching it.
//
// game.json, section "state" (optional):
//   {"savesFolder": "Saves",   // folder under the data folder; relative, without ".."
//    "binarySaves": false}     // true: zlib-compressed .sav files for all three kinds

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/Lifetime.h"
#include "platform/script/EngineConfiguration.h"
#include "platform/script/EngineService.h"
#include "platform/script/state/GameStateMap.h"
#include "platform/script/state/SaveSlotManager.h"
#include "platform/script/state/ServiceStateRecord.h"
#include "platform/ui/Event.h"

namespace engine {

class World;
class StatefulService;

struct StateConfiguration {
    std::string savesFolder = "Saves";
    bool binarySaves = false;

    [[nodiscard]] SaveFormat Format() const { return binarySaves ? SaveFormat::Binary : SaveFormat::Text; }
    // The save folder inside a data folder; empty when there is no data folder.
    [[nodiscard]] std::filesystem::path SaveFolderIn(const std::filesystem::path& dataFolder) const;

    // game.json's "state" section. A wrong value is logged (naming game.json and the JSON path) and
    // its default kept.
    [[nodiscard]] static StateConfiguration FromConfiguration(const EngineConfiguration& config);
};

class StateManager final : public EngineService {
public:
    using GameSerializeTask = std::function<void(GameStateMap&)>;
    // Fills playbackSpot, playerRollbackAllowed and rollbackStack of a record being saved.
    using PlaybackProvider = std::function<void(GameStateMap&)>;
    // The save picture as PNG bytes; empty for none.
    using ThumbnailProvider = std::function<std::vector<std::uint8_t>()>;
    using ResetTask = std::function<Task<>()>;

    static constexpr std::string_view settingsSlotId = "Settings";
    static constexpr std::string_view globalSlotId = "GlobalSave";

    StateManager(World& world, const EngineConfiguration& config);
    ~StateManager() override;

    // The factory the engine's service list uses.
    [[nodiscard]] static std::unique_ptr<EngineService> Create(World& world, const EngineConfiguration& config);

    [[nodiscard]] Task<> InitializeServiceAsync(CancellationToken token) override;
    // A new game: the current game state becomes empty.
    void ResetService() override;

    [[nodiscard]] const StateConfiguration& Configuration() const { return configuration_; }
    // <data folder>/<savesFolder>; empty when the game has no data folder.
    [[nodiscard]] const std::filesystem::path& SaveFolder() const { return gameSlots_.Folder(); }

    // The live maps. Custom records written here go into the next save of their kind; the game
    // state is the record last loaded or saved (empty after a reset).
    [[nodiscard]] SettingsStateMap& SettingsState() { return settings_; }
    [[nodiscard]] GlobalStateMap& GlobalState() { return global_; }
    [[nodiscard]] GameStateMap& GameState() { return *game_; }

    [[nodiscard]] const SaveSlotManager<SettingsStateMap>& SettingsSlotManager() const { return settingsSlots_; }
    [[nodiscard]] const SaveSlotManager<GlobalStateMap>& GlobalSlotManager() const { return globalSlots_; }
    [[nodiscard]] const SaveSlotManager<GameStateMap>& GameSlotManager() const { return gameSlots_; }

    // Each asks every stateful service for its records (records of services that are not running
    // are kept), then writes the file. False (logged) when the file could not be written.
    [[nodiscard]] Task<bool> SaveSettingsAsync();
    [[nodiscard]] Task<bool> SaveGlobalStateAsync();
    // False (logged) for a slot id that is refused or a file that could not be written; the
    // save-finished notification is raised only for a save that reached the disk.
    [[nodiscard]] Task<bool> SaveGameAsync(std::string slotId);
    // The loaded record (also the new GameState()), or nullptr when the slot is missing or damaged
    // (the current game state is then left as it was).
    [[nodiscard]] Task<std::shared_ptr<const GameStateMap>> LoadGameAsync(std::string slotId);
    // The same load, telling why there is no record (missing, unreadable, damaged) and reporting
    // nothing: for a caller that acts on a bad slot itself (repairs it, moves it aside) rather than
    // leaving it as it is.
    struct GameLoad {
        std::shared_ptr<const GameStateMap> record;
        SlotStatus status = SlotStatus::Missing;
        std::string reason;
    };
    [[nodiscard]] Task<GameLoad> TryLoadGameAsync(std::string slotId);
    // ResetService on every service except the excluded ones, then each task in order, awaited.
    // A service is named by its full type name ("engine::AudioManager") or its class name alone
    // ("AudioManager"). The variable store keeps its "G_" variables through a reset.
    [[nodiscard]] Task<> ResetStateAsync(std::vector<std::string> exclude = {}, std::vector<ResetTask> tasks = {});

    // True from the call of SaveGameAsync until its file is written (or the save failed).
    [[nodiscard]] bool SaveInProgress() const { return gameSavesInProgress_ > 0; }

    // Runs on every game save, after the record was collected and before it is written.
    [[nodiscard]] ListenerHandle AddOnGameSerializeTask(GameSerializeTask task);
    bool RemoveOnGameSerializeTask(ListenerHandle handle);
    // One of each; an empty function removes it.
    void SetPlaybackProvider(PlaybackProvider provider) { playbackProvider_ = std::move(provider); }
    void SetThumbnailProvider(ThumbnailProvider provider) { thumbnailProvider_ = std::move(provider); }

    // Raised after a game slot was written, with the record that was saved.
    Event<const GameStateMap&> onGameSaveFinished;

    // The same moment, telling which save it was: its slot and its number. Every SaveGameAsync that
    // is not refused at once gets the next number (1, 2, …), so a caller that reads
    // NextGameSaveNumber() right before its call knows which notification is its own.
    struct GameSaveFinished {
        std::string_view slotId;
        std::uint64_t saveNumber = 0;
        const GameStateMap& record;
    };
    Event<const GameSaveFinished&> onGameSlotSaveFinished;
    [[nodiscard]] std::uint64_t NextGameSaveNumber() const { return gameSavesStarted_ + 1; }

private:
    class SaveScope;

    [[nodiscard]] static std::vector<StatefulService*> StatefulServices();
    [[nodiscard]] bool SaveSettings();
    [[nodiscard]] bool SaveGlobal();

    StateConfiguration configuration_;
    SaveSlotManager<SettingsStateMap> settingsSlots_;
    SaveSlotManager<GlobalStateMap> globalSlots_;
    SaveSlotManager<GameStateMap> gameSlots_;
    SettingsStateMap settings_;
    GlobalStateMap global_;
    // Shared with operations in flight, so a load or save that outlives a reset keeps its record.
    std::shared_ptr<GameStateMap> game_;
    // Bumped whenever the current game state is replaced, so a slower save does not put back a
    // state that a later load or reset replaced.
    unsigned gameGeneration_ = 0;
    int gameSavesInProgress_ = 0;
    std::uint64_t gameSavesStarted_ = 0;
    Event<GameStateMap&> gameSerializeTasks_;
    PlaybackProvider playbackProvider_;
    ThumbnailProvider thumbnailProvider_;
    // Coroutines keep a copy of its token and read it after each wait: cancelled once the service is gone.
    Lifetime lifetime_;
};

}  // namespace engine
