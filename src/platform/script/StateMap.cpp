/*
 * Keeps the records in one flat vector that is searched from the front, so a lookup takes time in
 * proportion to their number and the order of first insertion carries through to the JSON.
 */
#include "platform/script/StateMap.h"

#include <algorithm>

namespace engine {

void StateMap::SetRaw(std::string key, Json value) {
    for (auto& [existing, stored] : entries_)
        if (existing == key) {
            // Overwriting in place keeps the record's position; only a new key goes to the end.
            stored = std::move(value);
            return;
        }
    entries_.emplace_back(std::move(key), std::move(value));
}

const StateMap::Json* StateMap::GetRaw(std::string_view key) const {
    for (const auto& [existing, stored] : entries_)
        if (existing == key) return &stored;
    return nullptr;
}

void StateMap::Remove(std::string_view key) {
    std::erase_if(entries_, [key](const auto& entry) { return entry.first == key; });
}

StateMap::Json StateMap::ToJson() const {
    Json json = Json::object();
    for (const auto& [key, value] : entries_) json[key] = value;
    return json;
}

StateMap StateMap::TakeMembers(Json::object_t&& members) {
    StateMap map;
    map.entries_.reserve(members.size());
    // An ordered_json object holds its keys as const, so the name is copied and only the value is
    // moved.
    for (auto& [key, value] : members) map.entries_.emplace_back(key, std::move(value));
    return map;
}

Expected<StateMap> StateMap::FromJson(const Json& json) {
    if (!json.is_object()) return Fail("a state map must be a JSON object");
    StateMap map;
    map.entries_.reserve(json.size());
    for (const auto& [key, value] : json.items()) map.entries_.emplace_back(key, value);
    return map;
}

}  // namespace engine
