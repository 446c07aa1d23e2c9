#pragma once
// The platform's UI components as scene files name them, with the fields a designer sets (the list
// is in docs/scenes.md). The game registers its own components the same way, from its own folders,
// by an explicit call at start-up.

namespace engine {

class ComponentRegistry;

void RegisterPlatformComponents(ComponentRegistry& registry);

}  // namespace engine
