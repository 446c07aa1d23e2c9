/*
 * Builds texture loaders that all share one content path, fixed at construction, and differ in
 * their folder and in whether they are given a locale source.
 */
#include "platform/script/resources/ResourceProviderManager.h"

#include "platform/core/Application.h"
#include "platform/core/World.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/localization/LocalizationManager.h"

namespace engine {

// A path in the configuration wins; an empty one falls back to the application's.
ResourceProviderManager::ResourceProviderManager(World& world, const EngineConfiguration& config)
    : contentPath_(config.contentPath.empty() ? world.application().contentPath() : config.contentPath) {}

std::shared_ptr<TextureLoader> ResourceProviderManager::CreateLocalizableTextureLoader(
    const ResourceLoaderConfiguration& config) const {
    // The lambda captures nothing, so the loader keeps no pointer to this manager.
    return std::make_shared<TextureLoader>(contentPath_, config.pathPrefix, [] {
        const auto* localization = ScriptEngine::GetService<LocalizationManager>();
        return localization ? localization->SelectedLocale() : std::string();
    });
}

std::shared_ptr<TextureLoader> ResourceProviderManager::CreateTextureLoader(
    const ResourceLoaderConfiguration& config) const {
    return std::make_shared<TextureLoader>(contentPath_, config.pathPrefix);
}

}  // namespace engine
