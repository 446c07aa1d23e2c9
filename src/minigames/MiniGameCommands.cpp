/*
 * Binds each mini-game's script command name to the command class that runs it, in the registry
 * handed in.
 */
#include "minigames/MiniGameCommands.h"

#include "minigames/StartErase.h"
#include "minigames/StartQTE.h"
#include "platform/script/commands/CommandRegistry.h"

namespace veyra {

void RegisterMiniGameCommands(engine::CommandRegistry& registry) {
    registry.Register<StartQTE>("startQTE");
    registry.Register<StartErase>("startErase");
}

}  // namespace veyra
