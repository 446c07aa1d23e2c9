#pragma once
// The galleries' components for scene files, with their designer fields.

namespace engine {
class ComponentRegistry;
}

namespace veyra {

void RegisterGameGalleryComponents(engine::ComponentRegistry& registry);

}  // namespace veyra
