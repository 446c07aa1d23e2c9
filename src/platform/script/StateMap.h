#pragma once
// A map of state records by key, as stored in the save files. Records are plain structs that
// nlohmann-json can convert (to_json/from_json, or NLOHMANN_DEFINE_TYPE_*); by default a record's key
// is its type's full name, so `map.SetState(GameSettingsMenu::State{true})` and
// `map.GetState<GameSettingsMenu::State>()` meet without agreeing on a string.
// Insertion order is kept, so a saved file lists its records in the order they were written.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Expected.h"
#include "platform/core/Log.h"
#include "platform/core/TypeName.h"

namespace engine {

class StateMap {
public:
    using Json = nlohmann::ordered_json;

    template <typename T>
    [[nodiscard]] static std::string DefaultKey() {
        return TypeNameOf<T>();
    }

    void SetRaw(std::string key, Json value);
    [[nodiscard]] const Json* GetRaw(std::string_view key) const;

    template <typename T>
    void SetState(const T& record, std::string key = DefaultKey<T>()) {
        SetRaw(std::move(key), Json(record));
    }
    // The record, or nullopt when there is none or it does not read as a T (logged as a warning).
    template <typename T>
    [[nodiscard]] std::optional<T> GetState(std::string_view key = DefaultKey<T>()) const {
        const Json* raw = GetRaw(key);
        if (!raw) return std::nullopt;
        try {
            return raw->get<T>();
        } catch (const std::exception& e) {
            Log::Warning("State record '" + std::string(key) + "' could not be read: " + e.what());
            return std::nullopt;
        }
    }

    [[nodiscard]] bool Contains(std::string_view key) const { return GetRaw(key) != nullptr; }
    void Remove(std::string_view key);
    void Clear() { entries_.clear(); }
    [[nodiscard]] std::size_t size() const { return entries_.size(); }
    [[nodiscard]] bool empty() const { return entries_.empty(); }
    [[nodiscard]] const std::vector<std::pair<std::string, Json>>& entries() const { return entries_; }

    // A JSON object with one member per record, in order.
    [[nodiscard]] Json ToJson() const;
    // Any JSON object; anything else fails.
    [[nodiscard]] static Expected<StateMap> FromJson(const Json& json);
    // The members of an object, moved in. Their names are unique already (as in any parsed
    // object), so nothing is looked up: a save of many records reads in time linear in them.
    [[nodiscard]] static StateMap TakeMembers(Json::object_t&& members);

    friend bool operator==(const StateMap&, const StateMap&) = default;

private:
    std::vector<std::pair<std::string, Json>> entries_;
};

}  // namespace engine
