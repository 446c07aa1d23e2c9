#pragma once
// The developer harness's components, by the names scene files use.

namespace engine {
class ComponentRegistry;
}

namespace veyra {

void RegisterDevtoolsComponents(engine::ComponentRegistry& registry);

}  // namespace veyra
