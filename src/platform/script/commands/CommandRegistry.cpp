/*
 * Turns parsed command lines into filled commands. Both Create and Read look the alias up through
 * FindOrReport, get a command from the entry's factory and let Fill assign the parameters, so they
 * report the same problems. They differ in ownership: Create gives the caller a new command for
 * each line, while Read lends one that the workspace keeps and resets between lines. Problems are
 * added to the caller's list rather than thrown; exceptions are kept for mistakes in registration
 * or in a command's class.
 */
#include "platform/script/commands/CommandRegistry.h"

#include <cctype>
#include <stdexcept>

namespace engine {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

void CommandRegistry::Add(std::string alias, Factory factory, bool preloadsResources) {
    std::string key = Lower(alias);
    // Compared in lower case, so "Goto" and "goto" clash; the message shows the spelling
    // registered first.
    if (const auto it = entries_.find(key); it != entries_.end())
        throw std::logic_error("command alias '" + alias + "' is already registered as '" + it->second.alias + "'");
    // The key is its own lower-case copy, which leaves the alias as registered for messages and
    // for Aliases.
    entries_.emplace(std::move(key), Entry{std::move(alias), std::move(factory), preloadsResources});
}

bool CommandRegistry::Has(std::string_view alias) const { return Find(alias) != nullptr; }

bool CommandRegistry::PreloadsResources(std::string_view alias) const {
    const Entry* entry = Find(alias);
    return entry && entry->preloadsResources;
}

// Sorted by lower-case key, not by order of registration, but spelled as registered.
std::vector<std::string> CommandRegistry::Aliases() const {
    std::vector<std::string> out;
    for (const auto& [key, entry] : entries_) out.push_back(entry.alias);
    return out;
}

const CommandRegistry::Entry* CommandRegistry::Find(std::string_view alias) const {
    // Aliases are short: lower-cased on the stack, so a lookup allocates nothing.
    char buffer[64];
    // An alias of exactly 64 characters still fits, because the view made below carries its length
    // and needs no terminator.
    if (alias.size() > sizeof buffer) {
        const auto it = entries_.find(Lower(alias));
        return it == entries_.end() ? nullptr : &it->second;
    }
    for (std::size_t i = 0; i < alias.size(); ++i)
        buffer[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(alias[i])));
    // The map's transparent std::less<> compares a string_view with the keys directly, without
    // building a std::string.
    const auto it = entries_.find(std::string_view(buffer, alias.size()));
    return it == entries_.end() ? nullptr : &it->second;
}

const CommandRegistry::Entry* CommandRegistry::FindOrReport(const ScriptLine& line, const std::string& scriptName,
                                                            std::vector<ScriptDiagnostic>& errors) const {
    const Entry* entry = Find(line.command());
    if (!entry)
        errors.push_back({scriptName, line.lineNumber, "unknown command '" + std::string(line.command()) + "'"});
    return entry;
}

// Goes on after a problem, so one pass reports everything wrong with the line. A false return can
// leave the command partly filled, and both callers then withhold it.
bool CommandRegistry::Fill(Command& command, const Entry& entry, const ScriptLine& line, const std::string& scriptName,
                           std::vector<ScriptDiagnostic>& errors) {
    command.alias_ = entry.alias;
    command.scriptName_ = scriptName;
    command.lineNumber_ = line.lineNumber;
    // The list may already hold problems from other lines, so success means that this call added
    // none, not that the list is empty.
    const std::size_t before = errors.size();
    auto fail = [&](std::string message) {
        errors.push_back({scriptName, line.lineNumber, "@" + entry.alias + ": " + message});
    };

    for (const ScriptParameter& given : line.parameters()) {
        CommandParameter* target = nullptr;
        // Names must match exactly, case included, unlike aliases. A nameless value has an empty
        // name and so finds the parameter declared with "".
        for (CommandParameter* p : command.parameters_)
            if (p->name() == given.name) target = p;
        if (!target) {
            fail(given.name.empty() ? "takes no nameless value ('" + std::string(given.value) + "')"
                                    : "unknown parameter '" + std::string(given.name) + "'");
            continue;
        }
        if (std::string problem = target->Assign(given.value, scriptName); !problem.empty())
            fail((given.name.empty() ? std::string("the nameless value")
                                     : "parameter '" + std::string(given.name) + "'") +
                 ": " + problem + " (" + std::string(ParameterTypeName(target->type())) + " expected)");
    }
    // Has to follow the assignments, as it relies on HasValue. A required parameter whose value
    // did not fit is therefore reported here as well.
    for (const CommandParameter* p : command.parameters_)
        if (p->required() && !p->HasValue())
            fail(p->name().empty() ? std::string("needs a nameless value")
                                   : "missing required parameter '" + p->name() + "'");
    return errors.size() == before;
}

std::unique_ptr<Command> CommandRegistry::Create(const ScriptLine& line, const std::string& scriptName,
                                                 std::vector<ScriptDiagnostic>& errors) const {
    const Entry* entry = FindOrReport(line, scriptName, errors);
    if (!entry) return nullptr;
    std::unique_ptr<Command> command = entry->factory();
    if (!Fill(*command, *entry, line, scriptName, errors)) return nullptr;
    return command;
}

const Command* CommandRegistry::Read(const ScriptLine& line, const std::string& scriptName,
                                     std::vector<ScriptDiagnostic>& errors, Workspace& workspace) const {
    const Entry* entry = FindOrReport(line, scriptName, errors);
    if (!entry) return nullptr;
    // Entry addresses can serve as keys because std::map does not move its elements when others
    // are added. A workspace must therefore not be used with a registry that no longer exists.
    Workspace::Kept& kept = workspace.kept_[entry];
    if (!kept.working) {
        // Two commands are made on the first read: the pristine one is never filled, so it keeps
        // the defaults to reset from.
        kept.pristine = entry->factory();
        kept.working = entry->factory();
    } else {
        const auto& from = kept.pristine->parameters_;
        const auto& to = kept.working->parameters_;
        if (from.size() != to.size())
            throw std::logic_error("command '" + entry->alias + "' made with varying parameters");
        // Without this, a value would leak into later lines: if one line gives time:2 and the next
        // omits it, the second would still read 2 and count as given.
        for (std::size_t i = 0; i < to.size(); ++i) to[i]->ResetTo(*from[i]);
    }
    // After a failure the working command stays in the workspace, and the next Read of this alias
    // resets whatever was assigned.
    if (!Fill(*kept.working, *entry, line, scriptName, errors)) return nullptr;
    return kept.working.get();
}

}  // namespace engine
