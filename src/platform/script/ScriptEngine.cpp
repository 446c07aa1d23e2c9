#include "platform/script/ScriptEngine.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/TypeName.h"
#include "platform/core/World.h"

namespace engine {

ScriptEngine::State& ScriptEngine::state() { return WorldContext::Current().Get<State>(); }

ScriptEngine::State::~State() {
    // A world that ends with its engine still up: the services go as Destroy lets them go.
    for (auto it = services.rbegin(); it != services.rend(); ++it) (*it)->DestroyService();
    byType.clear();
    while (!services.empty()) services.pop_back();
}

void ScriptEngine::AddService(std::unique_ptr<EngineService> service) {
    if (!service) return;
    auto& s = state();
    EngineService* raw = service.get();
    // emplace keeps an existing entry, so of two services with the same concrete type the first
    // one built answers GetService.
    s.byType.emplace(std::type_index(typeid(*raw)), raw);
    s.services.push_back(std::move(service));
}

Task<> ScriptEngine::InitializeAsync(World& world, std::string contentPath) {
    auto& s = state();
    if (s.initialized || s.initializing) co_return;
    s.initializing = true;
    const unsigned generation = s.generation;

    auto config = EngineConfiguration::Load(contentPath);
    if (!config) {
        Log::Error("Script engine: " + config.message());
        s.initializing = false;
        co_return;
    }
    s.configuration = std::move(*config);

    auto factories = s.factories;
    factories.insert(factories.end(), s.extraFactories.begin(), s.extraFactories.end());
    for (const auto& factory : factories) AddService(factory(world, s.configuration));

    s.initCancel = std::make_unique<CancellationTokenSource>();
    const CancellationToken token = s.initCancel->Token();
    const auto services = Services();
    bool interrupted = false;
    for (EngineService* service : services) {
        try {
            co_await service->InitializeServiceAsync(token);
        } catch (const OperationCanceledException&) {
            interrupted = true;
        } catch (const std::exception& e) {
            // One broken service should not keep the whole game from starting.
            Log::Error("Script engine: " + DemangledName(typeid(*service)) + " failed to initialise: " + e.what());
        }
        if (interrupted || s.generation != generation) break;
    }
    if (s.generation != generation) {
        std::erase_if(s.retired, [generation](const auto& entry) { return entry.first == generation; });
        co_return;
    }
    s.initCancel.reset();
    if (interrupted) {
        s.initializing = false;
        co_return;
    }
    s.initializing = false;
    s.initialized = true;
    // A listener may remove others (a component it destroys leaves the list): skip those.
    const auto listeners = s.listeners;
    for (const auto& [id, listener] : listeners) {
        const bool stillListening = std::any_of(s.listeners.begin(), s.listeners.end(),
                                                [id = id](const auto& entry) { return entry.first == id; });
        if (stillListening) listener();
    }
}

void ScriptEngine::Destroy() {
    auto& s = state();
    // The old number tags the retired services, and the interrupted run releases them by it.
    const unsigned generation = s.generation++;
    // Others may still be reached from DestroyService, so nothing is deleted before all have run.
    for (auto it = s.services.rbegin(); it != s.services.rend(); ++it) (*it)->DestroyService();
    // Lookups still work during DestroyService; after it, these raw pointers must go before the
    // services they point to are deleted.
    s.byType.clear();
    if (s.initializing) {
        // A service is in the middle of initialising: it must outlive that operation.
        for (auto& service : s.services) s.retired.emplace_back(generation, std::move(service));
        s.services.clear();
        if (s.initCancel) s.initCancel->Cancel();
        s.initCancel.reset();
    }
    while (!s.services.empty()) s.services.pop_back();
    s.initialized = false;
    s.initializing = false;
}

std::vector<EngineService*> ScriptEngine::Services() {
    std::vector<EngineService*> out;
    for (const auto& service : state().services) out.push_back(service.get());
    return out;
}

ScriptEngine::ListenerId ScriptEngine::AddInitializationFinishedListener(std::function<void()> listener) {
    // Numbered across worlds, so a number kept from an ended world never names a newer listener.
    static ListenerId nextListener = 1;
    const ListenerId id = nextListener++;
    state().listeners.emplace_back(id, std::move(listener));
    return id;
}

void ScriptEngine::RemoveInitializationFinishedListener(ListenerId id) {
    std::erase_if(state().listeners, [id](const auto& entry) { return entry.first == id; });
}

void ScriptEngine::SetServiceFactories(std::vector<ServiceFactory> factories) {
    state().factories = std::move(factories);
}

void ScriptEngine::AddServiceFactory(ServiceFactory factory) { state().extraFactories.push_back(std::move(factory)); }

void ScriptEngine::ClearExtraServiceFactories() { state().extraFactories.clear(); }

}  // namespace engine
