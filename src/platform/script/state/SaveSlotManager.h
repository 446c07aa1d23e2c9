#pragma once
// A save-slot store for one record type: SaveSlotStore's files plus the record's JSON text form.
// T needs `std::string ToJsonText() const` and
// `static Expected<T> FromJsonText(std::string_view)`.
//
// The operations are tasks so callers read the same whether or not a later back end writes in the
// background; today they finish within the call (the task is complete when it comes back).
// A slot whose text does not read as a T is reported, naming the file, and loads as none; the file
// is left as it is.

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

#include "platform/async/Task.h"
#include "platform/script/state/SaveSlotStore.h"

namespace engine {

template <typename T>
concept SaveRecord = requires(const T& record, std::string_view text) {
    { record.ToJsonText() } -> std::convertible_to<std::string>;
    { T::FromJsonText(text) } -> std::same_as<Expected<T>>;
};

template <SaveRecord T>
class SaveSlotManager : public SaveSlotStore {
public:
    using SaveSlotStore::SaveSlotStore;

    [[nodiscard]] bool Save(std::string_view slotId, const T& record) const {
        return WriteSlotText(slotId, record.ToJsonText());
    }
    [[nodiscard]] std::optional<T> Load(std::string_view slotId) const {
        auto loaded = TryLoad(slotId);
        if (loaded.status == SlotStatus::Unreadable || loaded.status == SlotStatus::Damaged)
            if (const auto path = SlotPath(slotId))
                ReportDamaged(*path, loaded.reason, loaded.status == SlotStatus::Unreadable);
        return std::move(loaded.record);
    }

    struct Loaded {
        SlotStatus status = SlotStatus::Missing;
        std::optional<T> record;  // when Read
        std::string reason;       // why, when Unreadable or Damaged
    };
    // The same, telling why there is no record (a text that does not read as a T is Damaged);
    // reports nothing, for callers that act on a bad slot themselves.
    [[nodiscard]] Loaded TryLoad(std::string_view slotId) const {
        SlotText read = ReadSlot(slotId);
        if (!read.ok()) return {read.status, std::nullopt, std::move(read.reason)};
        auto record = T::FromJsonText(read.text);
        if (!record) return {SlotStatus::Damaged, std::nullopt, record.message()};
        return {SlotStatus::Read, std::move(record).value(), {}};
    }

    // The record is written before the call returns, so it may be a temporary.
    [[nodiscard]] Task<bool> SaveAsync(std::string slotId, const T& record) const { co_return Save(slotId, record); }
    [[nodiscard]] Task<std::optional<T>> LoadAsync(std::string slotId) const { co_return Load(slotId); }
};

}  // namespace engine
