#pragma once
// Brings the game up on a world: the script engine's services and scene components, the game's own
// components, the phone's game service (here the local stand-in), the platform objects, and then
// the engine. On Android the startup component fetches the cloud saves and starts the engine
// itself; on the other platforms the engine starts at application load.

#include <string>

#include "platform/async/Task.h"
#include "platform/bridge/LocalGameService.h"
#include "platform/core/World.h"

namespace veyra {

struct BootOptions {
    std::string contentPath;
    engine::GameServiceState cloud = engine::GameServiceState::SignedIn;
    // A scene of content/scenes/ to start in place of the story (the developer harness); built
    // before the engine comes up, so what it holds outlives engine reloads.
    std::string scene = {};
};

// The engine's services and components and the game's components and commands, registered once per
// process (BootGame does it; tools such as the linter call it without booting).
void RegisterGame();

// What the game keeps for the whole process (the engine started once, the sign-in state, the game
// service). A front end that runs the game several times in one process calls this between runs.
void ResetProcessState();

// Completes once the start script has started (or, with a scene, once the engine is up) (until the title screen exists, a run goes straight
// into the story), or when the engine could not come up (logged).
[[nodiscard]] engine::Task<> BootGame(engine::World& world, BootOptions options);

}  // namespace veyra
