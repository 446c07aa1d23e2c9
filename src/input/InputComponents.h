#pragma once
// The global-input components a scene file may name.

namespace engine {
class ComponentRegistry;
}

namespace veyra {

void RegisterInputComponents(engine::ComponentRegistry& registry);

}  // namespace veyra
