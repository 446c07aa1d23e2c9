#pragma once
// Brings the game up on a world: the script engine's services and scene components, the game's own
// commands and components, then the engine's initialisation.

#include <string>

#include "platform/async/Task.h"
#include "platform/core/World.h"

namespace veyra {

// Registers everything the engine and the game need (once per process), initialises the script
// engine on the content folder and starts the start script. Completes when the script has started
// (or the engine failed to come up; logged).
[[nodiscard]] engine::Task<> BootGame(engine::World& world, std::string contentPath);

}  // namespace veyra
