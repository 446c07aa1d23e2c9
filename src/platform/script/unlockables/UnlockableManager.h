#pragma once
// The unlockables service: which gallery pictures, movies and other extras the player has
// unlocked ("CG/cg01_1", "Movie/ED" …). The state belongs to the player, not to a playthrough: it
// is saved with the global state, survives new games (ResetService leaves it alone) and is restored
// by LoadGlobalState.
//
// onItemUpdated(id, unlocked) is raised at once, on the caller's stack, and only when an item
// really changes: unlocking an unlocked item says nothing. A global-state load raises it for every
// item whose state the load changed, so views already on screen catch up.
//
// game.json, section "unlockables" (optional): {"items": ["CG/cg01_1", "Movie/ED", …]} names items
// known from the start (locked), so UnlockAllItems reaches them too.

#include <map>
#include <string>
#include <vector>

#include "platform/script/EngineConfiguration.h"
#include "platform/script/EngineService.h"
#include "platform/script/StatefulService.h"
#include "platform/ui/Event.h"

namespace engine {

class World;

class UnlockableManager final : public EngineService, public StatefulService {
public:
    UnlockableManager(World& world, const EngineConfiguration& config);

    [[nodiscard]] bool ItemUnlocked(const std::string& id) const;
    // An empty id is refused with a warning.
    void UnlockItem(const std::string& id);
    void LockItem(const std::string& id);
    // Every item the service knows: configured, or unlocked or locked at some point.
    void UnlockAllItems();
    void LockAllItems();
    // Sorted.
    [[nodiscard]] std::vector<std::string> UnlockedItemIds() const;
    [[nodiscard]] const std::map<std::string, bool>& items() const { return items_; }

    Event<const std::string&, bool> onItemUpdated;

    void SaveGlobalState(StateMap& global) override;
    void LoadGlobalState(const StateMap& global) override;

private:
    void Set(const std::string& id, bool unlocked);

    std::map<std::string, bool> configured_;
    std::map<std::string, bool> items_;
};

}  // namespace engine
