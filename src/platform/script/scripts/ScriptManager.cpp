/*
 * Loads story scripts by name and caches each parse result, failed ones included. LoadShared looks
 * in the cache, then resolves and reads the file and passes its text to AddScript, which parses,
 * logs problems and stores the outcome. LabelExists goes through the same path, so asking about a
 * label may load a script.
 */
#include "platform/script/scripts/ScriptManager.h"

#include "platform/core/FileIO.h"
#include "platform/core/Log.h"

namespace engine {

ScriptManager::ScriptManager(const EngineConfiguration& configuration)
    : loader_(configuration.contentPath, "scripts", {".txt"}),
      titleScript_(configuration.titleScript),
      startGameScript_(configuration.startGameScript) {}

const Script* ScriptManager::AddScript(const std::string& name, std::string text) {
    ScriptParseResult parsed = ScriptParser::Parse(name, std::move(text));
    for (const auto& problem : parsed.errors) Log::Error("Script " + problem.ToString());
    Parsed& stored = scripts_[name];
    // Replacing an entry frees the old script unless someone shares it, so raw pointers from
    // earlier calls can dangle.
    stored.script = parsed.ok() ? std::make_shared<const Script>(std::move(parsed.script)) : nullptr;
    stored.errors = std::move(parsed.errors);
    return stored.script.get();
}

std::shared_ptr<const Script> ScriptManager::LoadShared(const std::string& name) {
    // A script that failed to parse returns null from here without being read or logged again,
    // whereas a missing or unreadable file is never cached and is tried anew.
    if (const auto it = scripts_.find(name); it != scripts_.end()) return it->second.script;
    const auto file = loader_.Resolve(name);
    if (!file) {
        Log::Error("Failed to load script '" + name + "': " + file.message());
        return nullptr;
    }
    // Read straight into the text the script keeps: a long script is then in memory once.
    auto text = FileIO::Read(*file);
    if (!text) {
        Log::Error("Failed to load script '" + name + "': " + text.message());
        return nullptr;
    }
    if (!AddScript(name, std::move(*text))) return nullptr;
    return scripts_.find(name)->second.script;
}

bool ScriptManager::LabelExists(const std::string& scriptName, const std::string& label) {
    const Script* script = LoadScript(scriptName);
    return script && script->FindLabel(label).has_value();
}

std::vector<ScriptDiagnostic> ScriptManager::Problems(const std::string& name) const {
    const auto it = scripts_.find(name);
    // Empty also for a name that was never parsed, so it is no proof of a good script.
    return it == scripts_.end() ? std::vector<ScriptDiagnostic>{} : it->second.errors;
}

}  // namespace engine
