#pragma once
// The settings screen's components for scene files, with their designer fields.

namespace engine {
class ComponentRegistry;
}

namespace veyra {

void RegisterSettingsComponents(engine::ComponentRegistry& registry);

}  // namespace veyra
