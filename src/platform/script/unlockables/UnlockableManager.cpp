/*
 * Keeps a map from item id to unlocked or locked, seeded from game.json with every configured item
 * locked. Single and bulk changes all go through Set, which raises onItemUpdated only when an
 * item's state really changes. Saving writes the whole map into the global state; loading rebuilds
 * it from the configured items plus the saved record, then raises the event for each difference.
 */
#include "platform/script/unlockables/UnlockableManager.h"

#include "platform/core/Log.h"

namespace engine {

UnlockableManager::UnlockableManager(World& world, const EngineConfiguration& config) {
    (void)world;
    if (const auto it = config.json.find("unlockables"); it != config.json.end() && !it->is_object())
        Log::Error("game.json: /unlockables must be an object");
    const auto& section = config.Section("unlockables");
    if (const auto it = section.find("items"); it != section.end()) {
        if (!it->is_array()) {
            Log::Error("game.json: /unlockables/items must be an array of strings");
        } else {
            for (std::size_t i = 0; i < it->size(); ++i) {
                const auto& entry = (*it)[i];
                if (entry.is_string() && !entry.get<std::string>().empty())
                    configured_[entry.get<std::string>()] = false;
                else
                    Log::Error("game.json: /unlockables/items/" + std::to_string(i) + " must be a non-empty string");
            }
        }
    }
    // configured_ stays untouched from here on, as the all-locked baseline that LoadGlobalState
    // starts from.
    items_ = configured_;
}

bool UnlockableManager::ItemUnlocked(const std::string& id) const {
    const auto it = items_.find(id);
    return it != items_.end() && it->second;
}

void UnlockableManager::Set(const std::string& id, bool unlocked) {
    if (id.empty()) {
        Log::Warning(std::string("Unlockables: cannot ") + (unlocked ? "unlock" : "lock") + " an item without an id");
        return;
    }
    // Locking an unknown id still stores it, so UnlockAllItems reaches it later, though no event
    // is raised.
    auto [it, inserted] = items_.try_emplace(id, unlocked);
    if (!inserted) {
        if (it->second == unlocked) return;
        it->second = unlocked;
    } else if (!unlocked) {
        return;  // an unknown item was locked already
    }
    // Raised after the map is updated, so a listener that asks ItemUnlocked already gets the new
    // state.
    onItemUpdated.Invoke(id, unlocked);
}

void UnlockableManager::UnlockItem(const std::string& id) { Set(id, true); }
void UnlockableManager::LockItem(const std::string& id) { Set(id, false); }

void UnlockableManager::UnlockAllItems() {
    // A listener may unlock more items; walk a copy of the ids.
    std::vector<std::string> ids;
    for (const auto& [id, unlocked] : items_) ids.push_back(id);
    for (const auto& id : ids) Set(id, true);
}

void UnlockableManager::LockAllItems() {
    std::vector<std::string> ids;
    for (const auto& [id, unlocked] : items_) ids.push_back(id);
    for (const auto& id : ids) Set(id, false);
}

std::vector<std::string> UnlockableManager::UnlockedItemIds() const {
    std::vector<std::string> out;
    for (const auto& [id, unlocked] : items_)
        if (unlocked) out.push_back(id);
    return out;
}

void UnlockableManager::SaveGlobalState(StateMap& global) {
    StateMap::Json record = StateMap::Json::object();
    StateMap::Json items = StateMap::Json::object();
    // Locked items are written too, so ids learned during play are still known after a load.
    for (const auto& [id, unlocked] : items_) items[id] = unlocked;
    record["items"] = std::move(items);
    global.SetRaw(StateMap::DefaultKey<UnlockableManager>(), std::move(record));
}

void UnlockableManager::LoadGlobalState(const StateMap& global) {
    // Without a usable record this baseline stands, so everything unlocked before the load becomes
    // locked.
    std::map<std::string, bool> loaded = configured_;
    if (const StateMap::Json* record = global.GetRaw(StateMap::DefaultKey<UnlockableManager>())) {
        // A record that is not an object yields end(), which the next test rejects before it is
        // dereferenced.
        const auto items = record->is_object() ? record->find("items") : record->end();
        if (!record->is_object() || items == record->end() || !items->is_object()) {
            Log::Warning("Unlockables: the saved record has no \"items\" object; every item stays locked");
        } else {
            for (const auto& [id, unlocked] : items->items()) {
                if (id.empty() || !unlocked.is_boolean()) {
                    Log::Warning("Unlockables: saved item '" + id + "' is not true or false; skipped");
                    continue;
                }
                loaded[id] = unlocked.get<bool>();
            }
        }
    }
    // Differences are collected while items_ still holds the old state. With A and B unlocked and
    // a save that unlocks A and C, the changes are C unlocked and B locked; A stays silent.
    std::vector<std::pair<std::string, bool>> changes;
    for (const auto& [id, unlocked] : loaded)
        if (ItemUnlocked(id) != unlocked) changes.emplace_back(id, unlocked);
    for (const auto& [id, unlocked] : items_)
        if (unlocked && !loaded.contains(id)) changes.emplace_back(id, false);
    // The new map is in place before the first event, so listeners see the complete loaded state
    // and any change they make is not overwritten.
    items_ = std::move(loaded);
    for (const auto& [id, unlocked] : changes) onItemUpdated.Invoke(id, unlocked);
}

}  // namespace engine
