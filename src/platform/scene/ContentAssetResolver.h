#pragma once
// Assets from the content folder: PNG pictures under images/, read through a ResourceLoader (so a
// path can never leave the content) and decoded with LoadPNG. A texture or sprite stays cached while
// anything holds it, so twenty buttons with one sprite share one decoded picture.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/scene/AssetResolver.h"
#include "platform/script/ResourceLoader.h"

namespace engine {

class ContentAssetResolver final : public AssetResolver {
public:
    explicit ContentAssetResolver(std::string contentPath);

    [[nodiscard]] Expected<std::shared_ptr<Texture2D>> LoadTexture(std::string_view resourcePath) override;
    [[nodiscard]] Expected<std::shared_ptr<Sprite>> LoadSprite(std::string_view resourcePath) override;

    // Textures and sprites still held by someone.
    [[nodiscard]] std::size_t cachedCount() const;

private:
    ResourceLoader images_;
    mutable std::unordered_map<std::string, std::weak_ptr<Texture2D>> textures_;
    mutable std::unordered_map<std::string, std::weak_ptr<Sprite>> sprites_;
};

}  // namespace engine
