/*
 * Declares the variables listed under "variables" in the configuration, then carries their state
 * in and out of save maps. The constructor does the declaring; a faulty entry is recorded in
 * problems_ and skipped, so the others are still declared. The save and load methods convert
 * between the store's JSON and the map's raw JSON, with global and local state kept in separate
 * maps.
 */
#include "platform/script/CustomVariableManager.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {

namespace {

// Strings bypass dump(), which would wrap them in quotes. Numbers use it, so 3 becomes "3", while
// true becomes "True" instead of dump()'s "true".
std::string InitialValueText(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
    return value.dump();
}

}  // namespace

CustomVariableManager::CustomVariableManager(World& world, const EngineConfiguration& configuration) {
    store_.SeedRandom(world.seed());
    const auto it = configuration.json.find("variables");
    if (it == configuration.json.end()) return;
    auto declare = [&](const std::string& path, const std::string& name, const nlohmann::json& value) {
        if (!value.is_string() && !value.is_number() && !value.is_boolean()) {
            problems_.push_back("game.json: " + path + " must be a string, a number or a boolean");
            return;
        }
        if (!store_.Declare(name, InitialValueText(value)))
            problems_.push_back("game.json: " + path + ": variable '" + name + "' could not be declared");
    };
    if (it->is_object()) {
        for (const auto& [name, value] : it->items()) declare("/variables/" + name, name, value);
    } else if (it->is_array()) {
        // Array entries are reported by zero-based position: a null value in the second one is
        // reported at /variables/1/value.
        for (std::size_t i = 0; i < it->size(); ++i) {
            const auto& entry = (*it)[i];
            const std::string path = "/variables/" + std::to_string(i);
            if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
                problems_.push_back("game.json: " + path + " must be an object with a string \"name\"");
                continue;
            }
            // An entry without "value" starts as an empty string, but an explicit null reaches
            // declare and is rejected.
            declare(path + "/value", entry["name"].get<std::string>(), entry.value("value", nlohmann::json("")));
        }
    } else {
        problems_.push_back("game.json: /variables must be an object or an array");
    }
    for (const auto& problem : problems_) Log::Error(problem);
}

void CustomVariableManager::SaveGlobalState(StateMap& global) {
    global.SetRaw(StateMap::DefaultKey<CustomVariableManager>(), StateMap::Json(store_.SaveGlobalState()));
}

void CustomVariableManager::LoadGlobalState(const StateMap& global) {
    const auto* raw = global.GetRaw(StateMap::DefaultKey<CustomVariableManager>());
    // Without a saved entry the store still gets a load call, with an empty object.
    store_.LoadGlobalState(raw ? nlohmann::json(*raw) : nlohmann::json::object());
}

void CustomVariableManager::SaveGameState(StateMap& game) {
    game.SetRaw(StateMap::DefaultKey<CustomVariableManager>(), StateMap::Json(store_.SaveLocalState()));
}

Task<> CustomVariableManager::LoadGameStateAsync(const StateMap& game) {
    const auto* raw = game.GetRaw(StateMap::DefaultKey<CustomVariableManager>());
    store_.LoadLocalState(raw ? nlohmann::json(*raw) : nlohmann::json::object());
    co_return;
}

}  // namespace engine
