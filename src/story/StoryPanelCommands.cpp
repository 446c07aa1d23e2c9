/*
 * Binds two script names to their command classes; the strings are case-sensitive parts of the
 * script language.
 */
#include "story/StoryPanelCommands.h"

#include "platform/script/commands/CommandRegistry.h"
#include "story/FakeBackLog.h"
#include "story/SetControlPanelState.h"

namespace veyra {

void RegisterStoryPanelCommands(engine::CommandRegistry& registry) {
    registry.Register<FakeBackLog>("fakeBackLog");
    registry.Register<SetControlPanelState>("SetControlPanelState");
}

}  // namespace veyra
