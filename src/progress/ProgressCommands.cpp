/*
 * Binds each script command name to the class that runs it; renaming one breaks every script line
 * using it.
 */
#include "progress/ProgressCommands.h"

#include "platform/script/commands/CommandRegistry.h"
#include "progress/AchievementCommand.h"
#include "progress/CustomPassEnd.h"

namespace veyra {

void RegisterProgressCommands(engine::CommandRegistry& registry) {
    registry.Register<CustomPassEnd>("CustomPassEnd");
    registry.Register<AchievementCommand>("Achievement");
}

}  // namespace veyra
