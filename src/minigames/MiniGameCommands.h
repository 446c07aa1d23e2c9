#pragma once
// The story scripts' mini-game commands ("startQTE", "startErase"), registered at boot and by the
// linter with one call, so both see the same commands.

namespace engine {
class CommandRegistry;
}

namespace veyra {

void RegisterMiniGameCommands(engine::CommandRegistry& registry);

}  // namespace veyra
