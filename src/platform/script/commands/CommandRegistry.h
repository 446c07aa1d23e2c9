#pragma once
// Every command alias the scripts can use, with a factory. The engine's built-in commands and the
// game's own commands register the same way, by an explicit call from their own folder.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/script/commands/Command.h"
#include "platform/script/scripts/ScriptParser.h"

namespace engine {

class CommandRegistry {
public:
    using Factory = std::function<std::unique_ptr<Command>()>;

    template <typename T>
    void Register(std::string alias) {
        Add(std::move(alias), [] { return std::make_unique<T>(); });
    }
    void Add(std::string alias, Factory factory);
    [[nodiscard]] bool Has(std::string_view alias) const;
    [[nodiscard]] std::vector<std::string> Aliases() const;

    // The command for a command line with its parameters read, or nullptr with the problems added to
    // `errors` (unknown alias, unknown parameter, a value that does not fit, a missing required one).
    // Aliases match case-insensitively, as writers type them both ways.
    [[nodiscard]] std::unique_ptr<Command> Create(const ScriptLine& line, const std::string& scriptName,
                                                  std::vector<ScriptDiagnostic>& errors) const;

private:
    struct Entry {
        std::string alias;
        Factory factory;
    };
    [[nodiscard]] const Entry* Find(std::string_view alias) const;
    std::map<std::string, Entry, std::less<>> entries_;  // by lower-case alias
};

}  // namespace engine
