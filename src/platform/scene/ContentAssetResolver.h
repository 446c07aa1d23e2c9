#pragma once
// Assets from the content folder: PNG pictures under images/, read through a ResourceLoader (so a
// path can never leave the content) and decoded with LoadPNG. A texture or sprite stays cached while
// anything holds it, so twenty buttons with one sprite share one decoded picture.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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

    // While on, the resolver itself holds every texture and sprite it hands out, so a run that builds
    // scene after scene and drops each (a lint) reads and checks every picture once. Off lets go.
    void HoldLoaded(bool hold);

private:
    ResourceLoader images_;
    mutable std::unordered_map<std::string, std::weak_ptr<Texture2D>> textures_;
    mutable std::unordered_map<std::string, std::weak_ptr<Sprite>> sprites_;
    bool holding_ = false;
    std::vector<std::shared_ptr<const void>> held_;
};

}  // namespace engine
