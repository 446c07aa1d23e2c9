#pragma once
// The script service: the story scripts of the content ("content/scripts/<Name>.txt"), parsed on
// first use and kept while the engine lives, and the scripts configuration (title and start scripts).
// A script that does not parse fails to load: each problem is logged with its script and line.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/script/EngineConfiguration.h"
#include "platform/script/EngineService.h"
#include "platform/script/ResourceLoader.h"
#include "platform/script/scripts/ScriptParser.h"

namespace engine {

class ScriptManager : public EngineService {
public:
    explicit ScriptManager(const EngineConfiguration& configuration);

    [[nodiscard]] const std::string& titleScriptName() const { return titleScript_; }
    [[nodiscard]] const std::string& startGameScriptName() const { return startGameScript_; }

    // Every script of the content, by name, sorted.
    [[nodiscard]] std::vector<std::string> ScriptNames() const { return loader_.Locate(""); }
    [[nodiscard]] bool ScriptExists(const std::string& name) const { return loader_.Exists(name); }
    // The parsed script, or nullptr when it is missing or does not parse (both logged).
    [[nodiscard]] const Script* LoadScript(const std::string& name) { return LoadShared(name).get(); }
    // The same, shared: the player plays this very copy rather than one of its own.
    [[nodiscard]] std::shared_ptr<const Script> LoadShared(const std::string& name);
    [[nodiscard]] bool LabelExists(const std::string& scriptName, const std::string& label);
    // The diagnostics of the last failed load of that script (empty when it loaded).
    [[nodiscard]] std::vector<ScriptDiagnostic> Problems(const std::string& name) const;

    void DestroyService() override { scripts_.clear(); }

    // Reads a script from its text (for tests and tools); replaces a cached one of that name.
    const Script* AddScript(const std::string& name, std::string text);

private:
    ResourceLoader loader_;
    std::string titleScript_;
    std::string startGameScript_;
    struct Parsed {
        std::shared_ptr<const Script> script;  // null when it does not parse
        std::vector<ScriptDiagnostic> errors;
    };
    std::map<std::string, Parsed, std::less<>> scripts_;
};

}  // namespace engine
