#pragma once
// Checks every story script of a content folder without running the game, for `veyra lint` and CI.
// One diagnostic per problem, as "Script:line: message", sorted by script and line; it keeps going
// after the first problem. What it finds:
//   - lines that do not parse (labels, quotes, repeated parameters …);
//   - command lines the registry cannot make: unknown alias, unknown parameter, a missing required
//     parameter, a value that does not fit its type;
//   - an `if:` expression that does not parse;
//   - a jump target that does not exist: every named-string parameter ("Script.Label", as @Goto,
//     @Gosub and @choice goto:/gosub: take) must name a script of the folder and a label in it;
//   - a resource that does not exist, for commands that name their resources (IResourceCommand);
//   - whatever a command's own Lint() hook reports.
// Commands are made but never executed, so the linter needs no running engine.

#include <string>
#include <vector>

#include "platform/script/commands/CommandRegistry.h"
#include "platform/script/scripts/ScriptParser.h"

namespace engine {

class ScriptLinter {
public:
    ScriptLinter() = delete;

    [[nodiscard]] static std::vector<ScriptDiagnostic> Lint(const std::string& contentPath,
                                                            const CommandRegistry& registry);
};

}  // namespace engine
