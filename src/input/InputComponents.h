#pragma once
// The global-input components a scene file may name; also puts the "ModalUI" diagnostic on the UI
// service's container whenever the engine has come up (once per process is enough).

namespace engine {
class ComponentRegistry;
}

namespace veyra {

void RegisterInputComponents(engine::ComponentRegistry& registry);

}  // namespace veyra
