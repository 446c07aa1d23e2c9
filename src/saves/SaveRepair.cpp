#include "saves/SaveRepair.h"

#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/script/EngineConfiguration.h"
#include "platform/script/state/StateManager.h"

namespace veyra {

bool LoadDataSuccess(const engine::GameStateMap& state) { return state.ServiceStateCount() > 0; }

engine::Expected<std::string> CutAtThumbnail(std::string_view text) {
    constexpr std::string_view name = GameSaveRepair::kThumbnailName;
    const std::size_t at = text.find(name);
    if (at == std::string_view::npos) return engine::Fail("the save has no \"thumbnailBase64\" to cut at");
    // The name is kept and the tail closes its quote, gives it an empty value and ends the object:
    // {"a":1,"thumbnailBase64":"xyz","b":2} becomes {"a":1,"thumbnailBase64":""}. Just one brace
    // is added, so the name must be a key of the outermost object for the result to parse.
    std::string cut(text.substr(0, at + name.size()));
    cut += GameSaveRepair::kTail;
    return cut;
}

namespace {

// Only game-state records have the damage test; other record types are taken as they read.
template <typename T>
bool PassesDamageTest(const T& record) {
    if constexpr (std::is_same_v<T, engine::GameStateMap>)
        return LoadDataSuccess(record);
    else
        return true;
}

}  // namespace

template <engine::SaveRecord T>
FixSaveData<T>::FixSaveData(const std::filesystem::path& dataFolder, const engine::EngineConfiguration& config)
    : store_([&] {
          const auto state = engine::StateConfiguration::FromConfiguration(config);
          return engine::SaveSlotManager<T>(state.SaveFolderIn(dataFolder), state.Format());
      }()) {}

template <engine::SaveRecord T>
engine::Task<bool> FixSaveData<T>::TryFixSaveData(std::string slotId) const {
    const engine::SlotText read = store_.ReadSlot(slotId);
    // Storage that does not give the file says nothing about the save: no repair is tried, and the
    // caller must not take the slot for damaged.
    // Thrown, not returned: the design fails the whole operation here and leaves it to the
    // continue button's own error handling (an asynchronous operation's boundary).
    if (read.status == engine::SlotStatus::Unreadable)
        throw std::runtime_error("the save '" + slotId + "' cannot be read: " + read.reason);
    if (!read.ok() || read.text.empty()) {
        engine::Log::Warning("Save repair: slot '" + slotId + "' has no text to repair" +
                             (read.reason.empty() ? std::string() : " (" + read.reason + ")"));
        co_return false;
    }
    auto cut = CutAtThumbnail(read.text);
    if (!cut) {
        engine::Log::Warning("Save repair: slot '" + slotId + "': " + cut.error().message);
        co_return false;
    }
    const auto record = T::FromJsonText(*cut);
    if (!record) {
        engine::Log::Warning("Save repair: slot '" + slotId + "' does not read even when cut: " + record.message());
        co_return false;
    }
    if (!PassesDamageTest(*record)) {
        engine::Log::Warning("Save repair: slot '" + slotId + "' holds no game state before its picture either");
        co_return false;
    }
    if (!co_await store_.SaveAsync(slotId, *record)) co_return false;
    engine::Log::Info("坏档修复-回滚JSON处格式-修复成功");
    co_return true;
}

// The member templates are defined in this .cpp, so a further record type needs its own line here
// to link.
template class FixSaveData<engine::GameStateMap>;

}  // namespace veyra
