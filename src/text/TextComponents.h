#pragma once
// The text preview's components for scene files, with their designer fields.

namespace engine {
class ComponentRegistry;
}

namespace veyra {

void RegisterTextComponents(engine::ComponentRegistry& registry);

}  // namespace veyra
