#pragma once
// The variable store as an engine service: the variables declared in game.json, the "G_" globals in
// the global save, the locals in each game slot, and a state reset that gives locals their initial
// values again while the globals stay. Game code reads and writes variables here.
//
// game.json:
//   "variables": { "G_END1": "False", "EraseName": "\"\"" }                 (alphabetical order), or
//   "variables": [ { "name": "score", "value": "0" }, { "name": "best", "value": "score" } ]  (in order)
// Each value is an expression of the script language, evaluated at start and on every reset.

#include <string>
#include <string_view>

#include "platform/script/EngineConfiguration.h"
#include "platform/script/EngineService.h"
#include "platform/script/StatefulService.h"
#include "platform/script/VariableStore.h"

namespace engine {

class World;

class CustomVariableManager : public EngineService, public StatefulService {
public:
    CustomVariableManager(World& world, const EngineConfiguration& configuration);

    [[nodiscard]] std::string GetVariableValue(std::string_view name) const { return store_.GetVariableValue(name); }
    bool SetVariableValue(std::string_view name, std::string_view value) {
        return store_.SetVariableValue(name, value);
    }
    [[nodiscard]] bool VariableExists(std::string_view name) const { return store_.VariableExists(name); }
    [[nodiscard]] VariableStore& store() { return store_; }

    void ResetService() override { store_.ResetLocalVariables(); }
    void SaveGlobalState(StateMap& global) override;
    void LoadGlobalState(const StateMap& global) override;
    void SaveGameState(StateMap& game) override;
    Task<> LoadGameStateAsync(const StateMap& game) override;

    // Problems found in the "variables" section (also logged when the service was made).
    [[nodiscard]] const std::vector<std::string>& configurationProblems() const { return problems_; }

private:
    VariableStore store_;
    std::vector<std::string> problems_;
};

}  // namespace engine
