#pragma once
// The global-input components a scene file may name (registered once per process), and the
// "ModalUI" diagnostic put on the UI service's container whenever the engine has come up (joined
// once per world, as the engine's listeners end with it).

namespace engine {
class ComponentRegistry;
}

namespace veyra {

void RegisterInputComponents(engine::ComponentRegistry& registry);
void JoinInputListeners();

}  // namespace veyra
