#include "platform/script/lint/ScriptLinter.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>

#include "platform/core/FileIO.h"
#include "platform/script/Expression.h"
#include "platform/script/ResourceLoader.h"
#include "platform/script/player/ResourceCommand.h"

namespace engine {

namespace {

struct Linting {
    std::string contentPath;
    std::map<std::string, Script, std::less<>> scripts;
    std::map<std::string, std::unique_ptr<ResourceLoader>, std::less<>> loaders;
    std::vector<ScriptDiagnostic> diagnostics;
    std::map<std::string, std::set<int>, std::less<>> brokenLines;  // by script; one problem a line: the parser's

    // A story names the same few pictures and tracks thousands of times: each is looked up on disk once.
    std::unordered_map<std::string, bool> found;

    bool Exists(const ResourceReference& reference) {
        std::string key = reference.folder + "|";
        for (const auto& extension : reference.extensions) key += extension + ",";
        const std::size_t loaderKey = key.size();
        key += "|" + reference.path;
        if (const auto it = found.find(key); it != found.end()) return it->second;
        auto& loader = loaders[key.substr(0, loaderKey)];
        if (!loader) loader = std::make_unique<ResourceLoader>(contentPath, reference.folder, reference.extensions);
        const bool exists = loader->Exists(reference.path);
        found.emplace(std::move(key), exists);
        return exists;
    }

    void Report(const std::string& script, int line, std::string message) {
        diagnostics.push_back({script, line, std::move(message)});
    }

    void CheckTarget(const std::string& scriptName, int line, const std::string& alias, const CommandParameter& parameter,
                     const NamedString& target) {
        const std::string name = target.name.empty() ? scriptName : target.name;
        const std::string where = "@" + alias + ": " + (parameter.name().empty() ? std::string() : parameter.name() + ": ");
        const auto script = scripts.find(name);
        if (script == scripts.end()) {
            Report(scriptName, line, where + "there is no script '" + name + "'");
            return;
        }
        if (target.value && !script->second.FindLabel(*target.value))
            Report(scriptName, line, where + "script '" + name + "' has no label '" + *target.value + "'");
    }

    // A story repeats its conditions ("score < 100") hundreds of times: each text is compiled once.
    std::unordered_map<std::string, std::optional<std::string>> conditionProblems;

    const std::optional<std::string>& ConditionProblem(const std::string& text) {
        if (const auto it = conditionProblems.find(text); it != conditionProblems.end()) return it->second;
        std::optional<std::string> problem;
        if (const auto error = Expression::Check(text)) problem = error->message;
        return conditionProblems.emplace(text, std::move(problem)).first->second;
    }

    void CheckCommand(const std::string& scriptName, const ScriptLine& line, const Command& command) {
        const auto prefix = [&] { return "@" + command.alias() + ": "; };
        if (command.condition.HasValue())
            if (const auto& problem = ConditionProblem(*command.condition))
                Report(scriptName, line.lineNumber, prefix() + "if: '" + *command.condition + "' does not parse: " + *problem);
        for (const CommandParameter* parameter : command.parameters())
            if (parameter->type() == ParameterType::NamedString && parameter->HasValue()) {
                const auto& named = static_cast<const NamedStringParameter&>(*parameter);
                CheckTarget(scriptName, line.lineNumber, command.alias(), named, named.value());
            }
        if (const auto* resources = dynamic_cast<const IResourceCommand*>(&command)) {
            for (const ResourceReference& reference : resources->ReferencedResources()) {
                if (reference.path.empty()) continue;
                if (std::string form = ResourceLoader::CheckPathForm(reference.path); !form.empty()) {
                    Report(scriptName, line.lineNumber, prefix() + form);
                    continue;
                }
                if (!Exists(reference))
                    Report(scriptName, line.lineNumber,
                           prefix() + "there is no resource '" + reference.path + "' under " + reference.folder + "/");
            }
        }
        for (std::string& problem : command.Lint()) Report(scriptName, line.lineNumber, prefix() + problem);
    }
};

// The registry reports a required value that did not fit twice: as a misfit and as missing. The
// writer made one mistake, so the linter says it once.
std::vector<ScriptDiagnostic> WithoutEchoes(std::vector<ScriptDiagnostic> problems) {
    const auto said = [&](const std::string& text) {
        return std::any_of(problems.begin(), problems.end(),
                           [&](const ScriptDiagnostic& d) { return d.message.find(text) != std::string::npos; });
    };
    std::erase_if(problems, [&](const ScriptDiagnostic& d) {
        if (d.message.ends_with(": needs a nameless value")) return said(": the nameless value: ");
        const std::string missing = ": missing required parameter '";
        if (const auto at = d.message.find(missing); at != std::string::npos) {
            const std::string name = d.message.substr(at + missing.size(), d.message.size() - at - missing.size() - 1);
            return said(": parameter '" + name + "': ");
        }
        return false;
    });
    return problems;
}

}  // namespace

std::vector<ScriptDiagnostic> ScriptLinter::Lint(const std::string& contentPath, const CommandRegistry& registry) {
    Linting linting;
    linting.contentPath = contentPath;
    ResourceLoader scriptFiles(contentPath, "scripts", {".txt"});

    // Parse everything first: a jump may name a script that comes later in the folder.
    for (const std::string& name : scriptFiles.Locate("")) {
        const auto file = scriptFiles.Resolve(name);
        auto text = file ? FileIO::Read(*file) : Expected<std::string>(Error{file.message()});
        if (!text) {
            linting.Report(name, 0, "the script cannot be read");
            continue;
        }
        ScriptParseResult parsed = ScriptParser::Parse(name, std::move(*text));
        for (auto& error : parsed.errors) {
            linting.brokenLines[name].insert(error.line);
            linting.diagnostics.push_back(std::move(error));
        }
        linting.scripts.emplace(name, std::move(parsed.script));
    }

    // One command of each kind is reused line after line: the lines are only read, never played.
    CommandRegistry::Workspace commands;
    const std::set<int> none;
    for (const auto& [name, script] : linting.scripts) {
        const auto brokenHere = linting.brokenLines.find(name);
        const std::set<int>& broken = brokenHere == linting.brokenLines.end() ? none : brokenHere->second;
        // A story writes the same statements ("@Wait 0.5") thousands of times, and what a statement
        // gets wrong depends only on its text and its script: each is checked once, and its problems
        // are said again for every line that writes it.
        std::unordered_map<std::string_view, std::vector<std::string>> checked;
        for (const ScriptLine& line : script.lines()) {
            if (line.kind != ScriptLineKind::Command || line.command().empty()) continue;
            if (broken.contains(line.lineNumber)) continue;
            const auto [known, fresh] = checked.try_emplace(line.statement());
            if (!fresh) {
                for (const std::string& message : known->second) linting.Report(name, line.lineNumber, message);
                continue;
            }
            const std::size_t before = linting.diagnostics.size();
            std::vector<ScriptDiagnostic> made;
            const Command* command = registry.Read(line, name, made, commands);
            if (!made.empty())
                for (auto& problem : WithoutEchoes(std::move(made))) linting.diagnostics.push_back(std::move(problem));
            if (command) linting.CheckCommand(name, line, *command);
            for (std::size_t i = before; i < linting.diagnostics.size(); ++i) known->second.push_back(linting.diagnostics[i].message);
        }
    }

    std::stable_sort(linting.diagnostics.begin(), linting.diagnostics.end(), [](const ScriptDiagnostic& a, const ScriptDiagnostic& b) {
        return a.script != b.script ? a.script < b.script : a.line < b.line;
    });
    return std::move(linting.diagnostics);
}

}  // namespace engine
