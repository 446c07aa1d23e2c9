#include "platform/script/lint/ScriptLinter.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/FileIO.h"
#include "platform/script/Expression.h"
#include "platform/script/ResourceLoader.h"
#include "platform/script/player/ResourceCommand.h"

namespace engine {

namespace {

// Statements are looked up by view and kept as strings: the text they come from is read a piece at
// a time.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// What checking a command line found: a problem, or a jump target, looked up once every script was
// read (a jump may name a script that comes later in the folder).
struct Finding {
    std::string message;  // the problem; for a target, what goes before what is wrong with it
    std::optional<NamedString> target;
};

struct Linting {
    std::string contentPath;
    // The labels of every script read, by script.
    std::map<std::string, std::unordered_set<std::string>, std::less<>> labels;
    std::map<std::string, std::unique_ptr<ResourceLoader>, std::less<>> loaders;
    std::vector<ScriptDiagnostic> diagnostics;
    struct PendingTarget {
        std::size_t diagnostic;  // the place kept for its problem, in order with the line's others
        std::string where;
        std::string script;
        NamedString target;
    };
    std::vector<PendingTarget> targets;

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

    // The script being read: its labels so far are in `labels` too.
    std::string reading;

    void Report(const std::string& script, int line, const Finding& finding) {
        if (!finding.target) {
            diagnostics.push_back({script, line, finding.message});
            return;
        }
        // Answered now when it can be: a label already read, or a script read whole. Otherwise (a
        // jump ahead, a script later in the folder) a place is kept for the answer.
        const NamedString& target = *finding.target;
        const std::string& name = target.name.empty() ? script : target.name;
        if (const auto known = labels.find(name); known != labels.end()) {
            const bool whole = name != reading;
            if (whole || !target.value || known->second.contains(*target.value)) {
                if (std::string problem = TargetProblem(script, target); !problem.empty())
                    diagnostics.push_back({script, line, finding.message + problem});
                return;
            }
        }
        targets.push_back({diagnostics.size(), finding.message, script, target});
        diagnostics.push_back({script, line, std::string()});
    }

    // "" when the target exists, else what is wrong with it.
    std::string TargetProblem(const std::string& scriptName, const NamedString& target) const {
        const std::string& name = target.name.empty() ? scriptName : target.name;
        const auto script = labels.find(name);
        if (script == labels.end()) return "there is no script '" + name + "'";
        if (target.value && !script->second.contains(*target.value))
            return "script '" + name + "' has no label '" + *target.value + "'";
        return {};
    }

    // Fills in the places kept for jump targets, and drops those whose target exists.
    void CheckTargets() {
        std::vector<bool> fine(diagnostics.size(), false);
        for (const PendingTarget& pending : targets) {
            std::string problem = TargetProblem(pending.script, pending.target);
            if (problem.empty())
                fine[pending.diagnostic] = true;
            else
                diagnostics[pending.diagnostic].message = pending.where + problem;
        }
        std::size_t kept = 0;
        for (std::size_t i = 0; i < diagnostics.size(); ++i) {
            if (fine[i]) continue;
            if (kept != i) diagnostics[kept] = std::move(diagnostics[i]);
            ++kept;
        }
        diagnostics.resize(kept);
        targets.clear();
    }

    // A story repeats its conditions ("score < 100") hundreds of times: each text is compiled once.
    std::unordered_map<std::string, std::optional<std::string>> conditionProblems;

    const std::optional<std::string>& ConditionProblem(const std::string& text) {
        if (const auto it = conditionProblems.find(text); it != conditionProblems.end()) return it->second;
        std::optional<std::string> problem;
        if (const auto error = Expression::Check(text)) problem = error->message;
        return conditionProblems.emplace(text, std::move(problem)).first->second;
    }

    void CheckCommand(const Command& command, std::vector<Finding>& findings) {
        const auto prefix = [&] { return "@" + command.alias() + ": "; };
        if (command.condition.HasValue())
            if (const auto& problem = ConditionProblem(*command.condition))
                findings.push_back(
                    {prefix() + "if: '" + *command.condition + "' does not parse: " + *problem, std::nullopt});
        for (const CommandParameter* parameter : command.parameters())
            if (parameter->type() == ParameterType::NamedString && parameter->HasValue()) {
                const auto& named = static_cast<const NamedStringParameter&>(*parameter);
                findings.push_back(
                    {prefix() + (named.name().empty() ? std::string() : named.name() + ": "), named.value()});
            }
        if (const auto* resources = dynamic_cast<const IResourceCommand*>(&command)) {
            for (const ResourceReference& reference : resources->ReferencedResources()) {
                if (reference.path.empty()) continue;
                if (std::string form = ResourceLoader::CheckPathForm(reference.path); !form.empty()) {
                    findings.push_back({prefix() + form, std::nullopt});
                    continue;
                }
                if (!Exists(reference))
                    findings.push_back(
                        {prefix() + "there is no resource '" + reference.path + "' under " + reference.folder + "/",
                         std::nullopt});
            }
        }
        for (std::string& problem : command.Lint()) findings.push_back({prefix() + problem, std::nullopt});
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

    // Each script is read line by line and forgotten: only its labels are kept, for the jumps.
    // One command of each kind is reused line after line: the lines are only read, never played.
    CommandRegistry::Workspace commands;
    for (const std::string& name : scriptFiles.Locate("")) {
        const auto file = scriptFiles.Resolve(name);
        auto reader = file ? FileIO::Reader::Open(*file) : Expected<FileIO::Reader>(file.error());
        if (!reader) {
            linting.Report(name, 0, "the script cannot be read");
            continue;
        }
        std::unordered_set<std::string>& labels = linting.labels[name];
        linting.reading = name;
        // A story writes the same statements ("@Wait 0.5") thousands of times, and what a statement
        // gets wrong depends only on its text and its script: each is checked once, and what it
        // found is said again for every line that writes it.
        std::unordered_map<std::string, std::vector<Finding>, TextHash, std::equal_to<>> checked;
        const auto problems = ScriptParser::ForEachLine(
            name, [&](std::span<char> into) { return reader->Read(into); },
            [&](const ScriptLine& line, bool parsed) {
                if (line.kind == ScriptLineKind::Label) labels.emplace(line.label());
                // One problem a line: the parser's.
                if (!parsed || line.kind != ScriptLineKind::Command || line.command().empty()) return;
                auto known = checked.find(line.statement());
                if (known == checked.end()) {
                    known = checked.emplace(std::string(line.statement()), std::vector<Finding>{}).first;
                    std::vector<ScriptDiagnostic> made;
                    const Command* command = registry.Read(line, name, made, commands);
                    if (!made.empty())
                        for (auto& problem : WithoutEchoes(std::move(made)))
                            known->second.push_back({std::move(problem.message), std::nullopt});
                    if (command) linting.CheckCommand(*command, known->second);
                }
                for (const Finding& finding : known->second) linting.Report(name, line.lineNumber, finding);
            });
        if (!problems) {
            linting.Report(name, 0, "the script cannot be read");
            continue;
        }
        for (const auto& problem : *problems) linting.diagnostics.push_back(problem);
    }
    linting.reading.clear();
    linting.CheckTargets();

    std::stable_sort(linting.diagnostics.begin(), linting.diagnostics.end(),
                     [](const ScriptDiagnostic& a, const ScriptDiagnostic& b) {
                         return a.script != b.script ? a.script < b.script : a.line < b.line;
                     });
    return std::move(linting.diagnostics);
}

}  // namespace engine
