#pragma once
// The mini-games' panels and pieces as scene files name them.

namespace engine {
class ComponentRegistry;
}

namespace veyra {

void RegisterMiniGameComponents(engine::ComponentRegistry& registry);

}  // namespace veyra
