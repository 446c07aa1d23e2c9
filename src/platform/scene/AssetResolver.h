#pragma once
// Where a scene's asset fields get their assets from: sprites and textures by resource path
// ("UI/Button" under the content's images/). The scene loader calls it while it builds, before any
// component of the new objects wakes; a failure fails the load with the reason given.

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Expected.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture2D.h"

namespace engine {

class AssetResolver {
public:
    virtual ~AssetResolver() = default;
    AssetResolver() = default;
    AssetResolver(const AssetResolver&) = delete;
    AssetResolver& operator=(const AssetResolver&) = delete;

    // The asset, or why it cannot be had.
    [[nodiscard]] virtual Expected<std::shared_ptr<Texture2D>> LoadTexture(std::string_view resourcePath) = 0;
    // A sprite showing the whole texture, pivot in the middle.
    [[nodiscard]] virtual Expected<std::shared_ptr<Sprite>> LoadSprite(std::string_view resourcePath) = 0;
};

}  // namespace engine
