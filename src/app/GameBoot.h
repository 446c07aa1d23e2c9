#pragma once
// Brings the game up on a world: the script engine's services and scene components, the game's own
// commands and components, then the engine's initialisation.

#include <string>

#include "platform/async/Task.h"
#include "platform/core/World.h"

namespace veyra {

// Registers everything the engine and the game need (once per process) and initialises the script
// engine on the content folder. Completes when the engine is initialised (or failed to; logged).
[[nodiscard]] engine::Task<> BootGame(engine::World& world, std::string contentPath);

}  // namespace veyra
