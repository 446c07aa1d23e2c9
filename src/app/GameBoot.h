#pragma once
// Brings the game up on a world: the script engine's services and scene components, the game's own
// components, the phone's game service (here the local stand-in), the platform objects, and then
// the engine. On Android the startup component fetches the cloud saves and starts the engine
// itself; on the other platforms the engine starts at application load.

#include <string>

#include "platform/async/Task.h"
#include "platform/bridge/LocalGameService.h"
#include "platform/core/Expected.h"
#include "platform/core/World.h"

namespace engine {
struct EngineConfiguration;
}

namespace veyra {

struct BootOptions {
    std::string contentPath;
    engine::GameServiceState cloud = engine::GameServiceState::SignedIn;
    // Real seconds before each answer of the local game service; 0 answers on the next frame.
    double cloudDelaySeconds = 0;
    // A scene of content/scenes/ to start in place of the title and the story (the developer
    // harness); built before the engine comes up, so what it holds outlives engine reloads.
    std::string scene = {};
};

// The game's components and commands, registered once per process, and the engine's services and
// the game's engine listeners, installed in the current world (each world starts without them).
// BootGame does it; tools such as the linter call it without booting.
void RegisterGame();

// What the game needs of game.json beyond what the engine reads: "scripts" an object, and its
// startGameScript, when given, not empty. Either wrong would leave a new game to the first script
// in name order (the demo's is an ending), so front ends refuse such content (status 2) and lint
// reports it. Without startGameScript a new game plays that first script, as designed.
[[nodiscard]] engine::Expected<void> CheckGameConfiguration(const engine::EngineConfiguration& config);

// Completes once the engine is up and the title screen is showing (content without a title panel
// plays its start script instead), or when the engine could not come up (logged). Every later
// initialisation of the engine (the reload after a playthrough) shows the title again. With a
// scene, the scene is built and the boot completes once the engine is up; no title is shown.
[[nodiscard]] engine::Task<> BootGame(engine::World& world, BootOptions options);

}  // namespace veyra
