#include "platform/scene/ContentAssetResolver.h"

#include <span>

#include "platform/ui/Png.h"

namespace engine {

ContentAssetResolver::ContentAssetResolver(std::string contentPath) : images_(std::move(contentPath), "images", {".png"}) {}

std::shared_ptr<Texture2D> ContentAssetResolver::LoadTexture(std::string_view resourcePath, std::string& error) {
    const std::string key(resourcePath);
    if (auto held = textures_[key].lock()) return held;
    if (const std::string form = ResourceLoader::CheckPathForm(resourcePath); !form.empty()) {
        error = form;
        return nullptr;
    }
    std::string why;
    if (!images_.Resolve(resourcePath, &why)) {
        // The loader's "not found" names the absolute folder; a writer wants the content-relative one.
        error = why.find("not found") != std::string::npos ? "no image '" + key + "' under images/" : why;
        return nullptr;
    }
    const auto bytes = images_.LoadBytes(resourcePath);
    if (!bytes) {
        error = "cannot read image '" + key + "'";
        return nullptr;
    }
    std::string decodeError;
    std::unique_ptr<Texture2D> decoded = LoadPNG(std::span<const std::uint8_t>(*bytes), &decodeError);
    if (!decoded) {
        error = "image '" + key + "' is not a usable PNG: " + decodeError;
        return nullptr;
    }
    decoded->name = key;
    std::shared_ptr<Texture2D> texture(std::move(decoded));
    textures_[key] = texture;
    return texture;
}

std::shared_ptr<Sprite> ContentAssetResolver::LoadSprite(std::string_view resourcePath, std::string& error) {
    const std::string key(resourcePath);
    if (auto held = sprites_[key].lock()) return held;
    std::shared_ptr<Texture2D> texture = LoadTexture(resourcePath, error);
    if (!texture) return nullptr;
    const Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    std::shared_ptr<Sprite> sprite = Sprite::Create(texture, whole);
    if (!sprite) {
        error = "image '" + key + "' cannot be made into a sprite";
        return nullptr;
    }
    sprite->name = key;
    sprites_[key] = sprite;
    return sprite;
}

std::size_t ContentAssetResolver::cachedCount() const {
    std::erase_if(textures_, [](const auto& entry) { return entry.second.expired(); });
    std::erase_if(sprites_, [](const auto& entry) { return entry.second.expired(); });
    return textures_.size() + sprites_.size();
}

}  // namespace engine
