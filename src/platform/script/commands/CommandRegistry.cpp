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

void CommandRegistry::Add(std::string alias, Factory factory) {
    std::string key = Lower(alias);
    if (const auto it = entries_.find(key); it != entries_.end())
        throw std::logic_error("command alias '" + alias + "' is already registered as '" + it->second.alias + "'");
    entries_.emplace(std::move(key), Entry{std::move(alias), std::move(factory)});
}

bool CommandRegistry::Has(std::string_view alias) const { return Find(alias) != nullptr; }

std::vector<std::string> CommandRegistry::Aliases() const {
    std::vector<std::string> out;
    for (const auto& [key, entry] : entries_) out.push_back(entry.alias);
    return out;
}

const CommandRegistry::Entry* CommandRegistry::Find(std::string_view alias) const {
    const auto it = entries_.find(Lower(alias));
    return it == entries_.end() ? nullptr : &it->second;
}

std::unique_ptr<Command> CommandRegistry::Create(const ScriptLine& line, const std::string& scriptName,
                                                 std::vector<ScriptDiagnostic>& errors) const {
    const Entry* entry = Find(line.command);
    if (!entry) {
        errors.push_back({scriptName, line.lineNumber, "unknown command '" + line.command + "'"});
        return nullptr;
    }
    std::unique_ptr<Command> command = entry->factory();
    command->alias_ = entry->alias;
    command->scriptName_ = scriptName;
    command->lineNumber_ = line.lineNumber;
    const std::size_t before = errors.size();
    auto fail = [&](std::string message) { errors.push_back({scriptName, line.lineNumber, "@" + entry->alias + ": " + message}); };

    for (const ScriptParameter& given : line.parameters) {
        CommandParameter* target = nullptr;
        for (CommandParameter* p : command->parameters_)
            if (p->name() == given.name) target = p;
        if (!target) {
            fail(given.name.empty() ? std::string("takes no nameless value ('") + given.value + "')"
                                    : "unknown parameter '" + given.name + "'");
            continue;
        }
        if (std::string problem = target->Assign(given.value, scriptName); !problem.empty())
            fail((given.name.empty() ? std::string("the nameless value") : "parameter '" + given.name + "'") + ": " +
                 problem + " (" + std::string(ParameterTypeName(target->type())) + " expected)");
    }
    for (const CommandParameter* p : command->parameters_)
        if (p->required() && !p->HasValue())
            fail(p->name().empty() ? std::string("needs a nameless value") : "missing required parameter '" + p->name() + "'");
    if (errors.size() != before) return nullptr;
    return command;
}

}  // namespace engine
