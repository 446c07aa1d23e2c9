#pragma once
// The platform achievement components that scene files can name. None has editor fields. Called
// once at boot, before the first scene is loaded, next to the game's other registrations.

namespace engine {
class ComponentRegistry;
}

namespace veyra {

void RegisterAchievementComponents(engine::ComponentRegistry& registry);

}  // namespace veyra
