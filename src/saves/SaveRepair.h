#pragma once
// Repair of a damaged game save. A slot can come back (from disk or a cloud restore) in a form the
// state service reads without error but that holds no game state; the continue path of the title
// screen tests every loaded slot with LoadDataSuccess and, for a damaged one, cuts its text off at
// the save picture and writes it back (FixSaveData). Everything after the picture's name (the
// picture, the rollback history) is dropped; the service states and the playback spot before it
// are kept.
//
// A repair succeeds only when the cut text reads as a record that passes LoadDataSuccess; it is
// then written over the slot whole or not at all, in the store's own format (text or binary). A
// text without "thumbnailBase64" cannot be repaired. Failures are logged and reported as false;
// only a slot the storage does not give (an I/O error, no permission, not a regular file) throws,
// since that says nothing about the save and it must then stay as it is.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/async/Task.h"
#include "platform/core/Expected.h"
#include "platform/script/state/GameStateMap.h"
#include "platform/script/state/SaveSlotManager.h"

namespace engine {
struct EngineConfiguration;
}

namespace veyra {

// The damage test: a game state counts only when its table of per-service states exists and holds
// at least one entry.
[[nodiscard]] bool LoadDataSuccess(const engine::GameStateMap& state);

// The text a damaged save is cut to: up to and including the first "thumbnailBase64", then `":""}`.
// A failure when the name does not occur.
[[nodiscard]] engine::Expected<std::string> CutAtThumbnail(std::string_view text);

template <engine::SaveRecord T>
class FixSaveData {
public:
    static constexpr std::string_view kThumbnailName = "thumbnailBase64";
    static constexpr std::string_view kTail = "\":\"\"}";

    // The store of the engine's configuration: <data folder>/<state.savesFolder>, in its format.
    FixSaveData(const std::filesystem::path& dataFolder, const engine::EngineConfiguration& config);
    // A given store (tests, tools).
    explicit FixSaveData(engine::SaveSlotManager<T> store) : store_(std::move(store)) {}

    [[nodiscard]] const std::filesystem::path& SaveDataPath() const { return store_.Folder(); }

    // Repairs the slot in place; true when the repaired record was written back. Throws
    // std::runtime_error when the slot cannot be read.
    [[nodiscard]] engine::Task<bool> TryFixSaveData(std::string slotId) const;

private:
    engine::SaveSlotManager<T> store_;
};

// The game uses it for game-state records.
using GameSaveRepair = FixSaveData<engine::GameStateMap>;

}  // namespace veyra
