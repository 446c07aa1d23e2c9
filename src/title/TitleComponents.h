#pragma once
// The title screen's and the story screen's panels and buttons that scene files can name, with
// their designer fields. Called once at boot, before the first scene or panel is built.

namespace engine {
class ComponentRegistry;
}

namespace veyra {

void RegisterTitleComponents(engine::ComponentRegistry& registry);

}  // namespace veyra
