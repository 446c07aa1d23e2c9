#pragma once
// Registers the engine's built-in script commands (see docs/scripting.md) under their aliases.
// The script player calls it when it is made; the linter's tools call it on their own registry.

namespace engine {

class CommandRegistry;

void RegisterBuiltinCommands(CommandRegistry& registry);

}  // namespace engine
