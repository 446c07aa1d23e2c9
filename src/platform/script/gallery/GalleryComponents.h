#pragma once
// The gallery pieces' designer fields for scene files: CGGalleryGrid and CGViewerPanel.

namespace engine {

class ComponentRegistry;

void RegisterGalleryComponents(ComponentRegistry& registry);

}  // namespace engine
