#pragma once
// The story scripts' commands for endings and achievements ("CustomPassEnd", "Achievement"),
// registered at boot and by the linter with one call, so both see the same commands.

namespace engine {
class CommandRegistry;
}

namespace veyra {

void RegisterProgressCommands(engine::CommandRegistry& registry);

}  // namespace veyra
