#pragma once
// The story commands around the story screen's panels ("fakeBackLog", "SetControlPanelState"),
// registered at boot and by the linter with one call.

namespace engine {
class CommandRegistry;
}

namespace veyra {

void RegisterStoryPanelCommands(engine::CommandRegistry& registry);

}  // namespace veyra
