#pragma once
// The story scripts' save and exit commands ("CustomSave", "title", "CustomDeleteSave"), registered
// at boot and by the linter with one call.

namespace engine {
class CommandRegistry;
}

namespace veyra {

void RegisterSaveCommands(engine::CommandRegistry& registry);

}  // namespace veyra
