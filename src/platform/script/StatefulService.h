#pragma once
// A service whose state goes into the save files. The state service calls these hooks:
//   settings  -> Settings.json    (volumes, locale, text speed …) on SaveSettings and at initialisation
//   global    -> GlobalSave.json  ("G_" variables, unlocked items …) on SaveGlobalState and at initialisation
//   game      -> a game slot      (local variables, playback position …) on SaveGame / LoadGame
// Each service writes and reads its own record in the map, by convention under its type's name
// (StateMap::DefaultKey). A load hook receives a map that may lack the service's record (a new
// save folder, an older save): it then keeps or restores its defaults and never throws.

#include "platform/async/Task.h"
#include "platform/script/StateMap.h"

namespace engine {

class StatefulService {
public:
    virtual ~StatefulService() = default;

    virtual void SaveSettingsState(StateMap& settings) { (void)settings; }
    virtual void LoadSettingsState(const StateMap& settings) { (void)settings; }
    virtual void SaveGlobalState(StateMap& global) { (void)global; }
    virtual void LoadGlobalState(const StateMap& global) { (void)global; }
    virtual void SaveGameState(StateMap& game) { (void)game; }
    [[nodiscard]] virtual Task<> LoadGameStateAsync(const StateMap& game) {
        (void)game;
        co_return;
    }

protected:
    StatefulService() = default;
};

}  // namespace engine
