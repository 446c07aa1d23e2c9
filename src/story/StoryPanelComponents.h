#pragma once
// The story screen's panels the game adds or changes (control panel, fake backlog, transition), for
// scene files. Called once at boot.

namespace engine {
class ComponentRegistry;
}

namespace veyra {

void RegisterStoryPanelComponents(engine::ComponentRegistry& registry);

}  // namespace veyra
