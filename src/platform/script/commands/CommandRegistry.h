#pragma once
// Every command alias the scripts can use, with a factory. The engine's built-in commands and the
// game's own commands register the same way, by an explicit call from their own folder.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/script/commands/Command.h"
#include "platform/script/scripts/ScriptParser.h"

namespace engine {

class CommandRegistry {
public:
    using Factory = std::function<std::unique_ptr<Command>()>;

    template <typename T>
    void Register(std::string alias) {
        // A command that does not override the preload hook has nothing to hold before it plays.
        constexpr bool preloads =
            !std::is_same_v<decltype(&T::PreloadResourcesAsync), decltype(&Command::PreloadResourcesAsync)>;
        Add(
            std::move(alias), [] { return std::make_unique<T>(); }, preloads);
    }
    void Add(std::string alias, Factory factory, bool preloadsResources = true);
    [[nodiscard]] bool Has(std::string_view alias) const;
    // Whether the alias's command has resources to preload (false for an unknown alias).
    [[nodiscard]] bool PreloadsResources(std::string_view alias) const;
    [[nodiscard]] std::vector<std::string> Aliases() const;

    // The command for a command line with its parameters read, or nullptr with the problems added to
    // `errors` (unknown alias, unknown parameter, a value that does not fit, a missing required one).
    // Aliases match case-insensitively, as writers type them both ways.
    [[nodiscard]] std::unique_ptr<Command> Create(const ScriptLine& line, const std::string& scriptName,
                                                  std::vector<ScriptDiagnostic>& errors) const;

    // Commands kept for reading line after line without making one per line (see Read).
    class Workspace {
        friend class CommandRegistry;
        struct Kept {
            std::unique_ptr<Command> pristine;  // as made: where the working one is reset from
            std::unique_ptr<Command> working;
        };
        std::map<const void*, Kept> kept_;  // by registry entry
    };

    // As Create, with the same problems, but the command is the one `workspace` keeps for the alias,
    // reset and filled from this line: valid until the next Read of the same alias. For tools that
    // only look at commands (the linter), not for playback.
    [[nodiscard]] const Command* Read(const ScriptLine& line, const std::string& scriptName,
                                      std::vector<ScriptDiagnostic>& errors, Workspace& workspace) const;

private:
    struct Entry {
        std::string alias;
        Factory factory;
        bool preloadsResources;
    };
    [[nodiscard]] const Entry* Find(std::string_view alias) const;
    const Entry* FindOrReport(const ScriptLine& line, const std::string& scriptName,
                              std::vector<ScriptDiagnostic>& errors) const;
    [[nodiscard]] static bool Fill(Command& command, const Entry& entry, const ScriptLine& line,
                                   const std::string& scriptName, std::vector<ScriptDiagnostic>& errors);
    std::map<std::string, Entry, std::less<>> entries_;  // by lower-case alias
};

}  // namespace engine
