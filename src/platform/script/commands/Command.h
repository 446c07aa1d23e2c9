#pragma once
// A script command: what a "@alias …" line does. The player checks every command line when the
// script loads (so a broken one is logged then). A command whose class overrides
// PreloadResourcesAsync is made at load and preloaded; any other is made (the registry filling its
// parameters from the line) when playback first reaches its line. ExecuteAsync runs when playback
// reaches the line; ReleaseResources runs, for every command made, when the script is unloaded. A command's alias, parameters and behaviour live in its class, so the player and the
// linter can never disagree about it.

#include <string>
#include <vector>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/script/commands/CommandParameter.h"

namespace engine {

class ScriptLine;

class Command {
    // First of all members: parameters declared below register themselves here while constructing.
    std::vector<CommandParameter*> parameters_;

public:
    virtual ~Command() = default;
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    // Every command can be skipped with `if:"expression"`; the player evaluates it.
    StringParameter condition{this, "if"};

    [[nodiscard]] virtual Task<> ExecuteAsync(CancellationToken token) = 0;
    [[nodiscard]] virtual Task<> PreloadResourcesAsync() { co_return; }
    virtual void ReleaseResources() {}
    // Checks beyond types that the linter can make without running the game (targets, resources).
    // Returns problems as messages; the linter adds script and line.
    [[nodiscard]] virtual std::vector<std::string> Lint() const { return {}; }

    [[nodiscard]] const std::string& alias() const { return alias_; }
    [[nodiscard]] const std::string& scriptName() const { return scriptName_; }
    [[nodiscard]] int lineNumber() const { return lineNumber_; }
    [[nodiscard]] const std::vector<CommandParameter*>& parameters() const { return parameters_; }
    // "Script:line @alias", for error messages.
    [[nodiscard]] std::string Location() const;

protected:
    Command() = default;

private:
    friend class CommandParameter;
    friend class CommandRegistry;

    std::string alias_;
    std::string scriptName_;
    int lineNumber_ = 0;
};

}  // namespace engine
