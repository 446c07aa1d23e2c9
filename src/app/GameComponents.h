#pragma once
// The game's components that scene files can name, with their editor fields. Called once at boot,
// before the first scene is loaded.

namespace engine {
class ComponentRegistry;
}

namespace veyra {

void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace veyra
