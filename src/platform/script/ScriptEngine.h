#pragma once
// The visual-novel engine's lifecycle and its services, reached by role:
//   ScriptEngine::GetService<StateManager>()
// InitializeAsync builds every service from the content's game.json, initialises them in order and
// then tells the listeners of the initialisation-finished notification. Destroy tears them down in
// reverse order; initialising again afterwards works (the game reloads the engine when it leaves a
// playthrough). Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/async/CancellationTokenSource.h"
#include "platform/async/Task.h"
#include "platform/script/EngineConfiguration.h"
#include "platform/script/EngineService.h"

namespace engine {

class World;

class ScriptEngine {
public:
    using ServiceFactory = std::function<std::unique_ptr<EngineService>(World&, const EngineConfiguration&)>;
    using ListenerId = int;

    [[nodiscard]] static bool Initialized() { return state().initialized; }
    [[nodiscard]] static bool Initializing() { return state().initializing; }

    // Does nothing (and completes at once) when the engine is initialised or initialising. A content
    // folder whose configuration cannot be read is logged and leaves the engine uninitialised.
    [[nodiscard]] static Task<> InitializeAsync(World& world, std::string contentPath);
    // Safe to call at any time, also while initialising (the initialisation then stops).
    static void Destroy();

    // The service of type T (or the first one deriving from T), or nullptr.
    template <typename T>
    [[nodiscard]] static T* GetService() {
        auto& s = state();
        if (const auto it = s.byType.find(std::type_index(typeid(T))); it != s.byType.end())
            return static_cast<T*>(it->second);
        for (const auto& service : s.services)
            if (auto* found = dynamic_cast<T*>(service.get())) {
                s.byType.emplace(std::type_index(typeid(T)), found);
                return found;
            }
        return nullptr;
    }
    // Every service, in construction order.
    [[nodiscard]] static std::vector<EngineService*> Services();
    [[nodiscard]] static const EngineConfiguration& Configuration() { return state().configuration; }

    // Called each time an initialisation finishes in this world; a new world has none.
    static ListenerId AddInitializationFinishedListener(std::function<void()> listener);
    static void RemoveInitializationFinishedListener(ListenerId id);

    // The services the engine builds, in order: first the main list (the game's boot code installs
    // the engine's own services, see EngineServices.h), then any added ones (tests add their own).
    static void SetServiceFactories(std::vector<ServiceFactory> factories);
    static void AddServiceFactory(ServiceFactory factory);
    static void ClearExtraServiceFactories();

private:
    // One per world (WorldContext): a new world has no services, factories or listeners.
    struct State {
        State() = default;
        ~State();
        State(const State&) = delete;
        State& operator=(const State&) = delete;
        bool initialized = false;
        bool initializing = false;
        unsigned generation = 0;  // bumped by Destroy so an initialisation in flight knows to stop
        EngineConfiguration configuration;
        std::vector<std::unique_ptr<EngineService>> services;
        // Services of an initialisation that Destroy interrupted, kept until it has unwound.
        std::vector<std::pair<unsigned, std::unique_ptr<EngineService>>> retired;
        std::unique_ptr<CancellationTokenSource> initCancel;
        std::unordered_map<std::type_index, EngineService*> byType;
        std::vector<ServiceFactory> factories;
        std::vector<ServiceFactory> extraFactories;
        std::vector<std::pair<ListenerId, std::function<void()>>> listeners;
    };
    static State& state();
    static void AddService(std::unique_ptr<EngineService> service);
};

}  // namespace engine
