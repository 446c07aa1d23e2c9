#pragma once
// The resource providers service: makes loaders for folders of the content. Game code asks it for
// a localizable texture loader of a folder rather than building one against a content path it
// would have to know.

#include <memory>
#include <string>

#include "platform/script/EngineConfiguration.h"
#include "platform/script/EngineService.h"
#include "platform/script/resources/TextureLoader.h"

namespace engine {

class LocalizationManager;
class World;

// Where a loader looks: a folder under the content's images/.
struct ResourceLoaderConfiguration {
    std::string pathPrefix;
};

class ResourceProviderManager final : public EngineService {
public:
    ResourceProviderManager(World& world, const EngineConfiguration& config);
    explicit ResourceProviderManager(std::string contentPath) : contentPath_(std::move(contentPath)) {}

    [[nodiscard]] const std::string& contentPath() const { return contentPath_; }

    // Pictures of the folder, preferring the localization service's selected locale where a
    // localized copy exists (source pictures otherwise, and always without a localization service).
    // The loader asks the service found at each load, so it survives an engine reload unharmed.
    [[nodiscard]] std::shared_ptr<TextureLoader> CreateLocalizableTextureLoader(
        const ResourceLoaderConfiguration& config) const;
    // Source pictures only.
    [[nodiscard]] std::shared_ptr<TextureLoader> CreateTextureLoader(const ResourceLoaderConfiguration& config) const;

private:
    std::string contentPath_;
};

}  // namespace engine
