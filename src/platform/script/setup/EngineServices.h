#pragma once
// The engine's own services, in the order they are built and initialised, and the engine's
// components that scene files can name. The state service comes first: its initialisation hands
// the saved settings and global state to every service before the others initialise.

#include <vector>

#include "platform/script/ScriptEngine.h"

namespace engine {

class ComponentRegistry;

[[nodiscard]] std::vector<ScriptEngine::ServiceFactory> EngineServiceFactories();

// What builds the UI service in that list (the engine's UIManager by default). A game that derives
// its own UIManager (for OnInstantiatePrefab) assigns its factory here before the engine starts; the assignment is the current world's.
[[nodiscard]] ScriptEngine::ServiceFactory& UIManagerFactory();

// The managed panel base's fields, the managed-text provider, …
void RegisterEngineComponents(ComponentRegistry& registry);

// Installs both into the engine and the shared component registry (once; calling again is harmless).
void ConfigureScriptEngine();

}  // namespace engine
