/*
 * Ties the save and exit classes to the names scripts use; note that ExitToTitle answers to
 * "title", not its class name.
 */
#include "saves/SaveCommands.h"

#include "platform/script/commands/CommandRegistry.h"
#include "saves/CustomDeleteSave.h"
#include "saves/CustomSave.h"
#include "saves/ExitToTitle.h"

namespace veyra {

void RegisterSaveCommands(engine::CommandRegistry& registry) {
    registry.Register<CustomSave>("CustomSave");
    registry.Register<ExitToTitle>("title");
    registry.Register<CustomDeleteSave>("CustomDeleteSave");
}

}  // namespace veyra
