/*
 * Connects the script engine to its services and scene components. ConfigureScriptEngine is the
 * entry point: it fills the shared component registry once per process, then hands ScriptEngine
 * the list of service factories. Nothing in that list is constructed here; each entry makes its
 * service only when called with a world and a configuration. The UI service takes one more step,
 * through a factory kept in the current world context, so it can be swapped for one world without
 * touching the list.
 */
#include "platform/script/setup/EngineServices.h"

#include <memory>

#include "platform/core/WorldContext.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/script/CustomVariableManager.h"
#include "platform/script/audio/AudioManager.h"
#include "platform/script/camera/CameraManager.h"
#include "platform/script/choices/ChoiceHandlerManager.h"
#include "platform/script/gallery/GalleryComponents.h"
#include "platform/script/input/InputManager.h"
#include "platform/script/localization/CharacterManager.h"
#include "platform/script/localization/LocalizationManager.h"
#include "platform/script/localization/ManagedTextProvider.h"
#include "platform/script/localization/TextManager.h"
#include "platform/script/movie/MoviePlayer.h"
#include "platform/script/player/ScriptPlayer.h"
#include "platform/script/printers/PrinterComponents.h"
#include "platform/script/printers/TextPrinterManager.h"
#include "platform/script/resources/ResourceProviderManager.h"
#include "platform/script/scripts/ScriptManager.h"
#include "platform/script/state/StateManager.h"
#include "platform/script/ui/UIManager.h"
#include "platform/script/ui/UiComponents.h"
#include "platform/script/unlockables/UnlockableManager.h"
#include "platform/ui/Text.h"

namespace engine {

ScriptEngine::ServiceFactory& UIManagerFactory() {
    // The running world's: a new world makes the engine's own UI service until told otherwise.
    struct Factory {
        // Held by reference from UIManagerFactory, so assigning to the result replaces this
        // default for the current context. A replacement must be in place before the UI entry of
        // the service list is called; a later one does not alter a service already made.
        ScriptEngine::ServiceFactory make = [](World& world, const EngineConfiguration& config) {
            return std::unique_ptr<EngineService>(std::make_unique<UIManager>(world, config));
        };
    };
    return WorldContext::Current().Get<Factory>().make;
}

std::vector<ScriptEngine::ServiceFactory> EngineServiceFactories() {
    using Config = const EngineConfiguration&;
    // The lambdas capture nothing, so the list can be built before any world exists. The UI entry
    // calls UIManagerFactory when it runs, not when the list is built, and looks in the current
    // context rather than in its `world` argument: that context must be the one holding the wanted
    // factory.
    return {
        [](World& world, Config config) { return StateManager::Create(world, config); },
        [](World& world, Config config) { return std::make_unique<CustomVariableManager>(world, config); },
        [](World&, Config config) { return std::make_unique<ScriptManager>(config); },
        [](World&, Config config) { return std::make_unique<LocalizationManager>(config); },
        [](World&, Config config) { return std::make_unique<TextManager>(config); },
        [](World&, Config config) { return std::make_unique<CharacterManager>(config); },
        [](World& world, Config config) { return std::make_unique<AudioManager>(world, config); },
        [](World& world, Config config) { return std::make_unique<UnlockableManager>(world, config); },
        [](World& world, Config config) { return std::make_unique<ResourceProviderManager>(world, config); },
        [](World& world, Config config) { return std::make_unique<InputManager>(world, config); },
        [](World& world, Config config) { return std::make_unique<MoviePlayer>(world, config); },
        [](World& world, Config config) { return std::make_unique<CameraManager>(world, config); },
        [](World& world, Config config) { return UIManagerFactory()(world, config); },
        [](World& world, Config config) { return TextPrinterManager::Create(world, config); },
        [](World& world, Config config) { return ChoiceHandlerManager::Create(world, config); },
        [](World& world, Config config) { return ScriptPlayer::Create(world, config); },
    };
}

// Has no guard against repetition: a second call on the same registry registers everything again.
// The once-only rule is kept by ConfigureScriptEngine, and only for the shared registry.
void RegisterEngineComponents(ComponentRegistry& registry) {
    RegisterUiServiceComponents(registry);
    RegisterPrinterComponents(registry);
    RegisterGalleryComponents(registry);
    registry.Register<ManagedTextProvider>("ManagedTextProvider")
        .Field("category", &ManagedTextProvider::category)
        .Field("key", &ManagedTextProvider::key)
        .Reference("target", &ManagedTextProvider::target);
}

void ConfigureScriptEngine() {
    // The initializer of a function-local static runs once, even with concurrent first callers, so
    // later calls skip registration and only set the factories again. Should registration throw,
    // the static stays uninitialized and the next call retries.
    static const bool registered = [] {
        RegisterEngineComponents(ComponentRegistry::Shared());
        return true;
    }();
    (void)registered;
    ScriptEngine::SetServiceFactories(EngineServiceFactories());
}

}  // namespace engine
