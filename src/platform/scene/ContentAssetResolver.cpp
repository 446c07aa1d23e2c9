/*
 * Turns resource paths into shared textures and sprites, looking in a weak cache first and reading
 * and decoding the PNG only on a miss. A sprite is built on the texture LoadTexture returns, so
 * both kinds of request share one decoded picture. The caches keep nothing alive; only held_ does,
 * while holding is on.
 */
#include "platform/scene/ContentAssetResolver.h"

#include <span>

#include "platform/ui/Png.h"

namespace engine {

ContentAssetResolver::ContentAssetResolver(std::string contentPath)
    : images_(std::move(contentPath), "images", {".png"}) {}

Expected<std::shared_ptr<Texture2D>> ContentAssetResolver::LoadTexture(std::string_view resourcePath) {
    const std::string key(resourcePath);
    // A miss creates an empty entry, whose lock() gives null. A path that fails leaves that entry
    // behind until cachedCount sweeps it out.
    if (auto held = textures_[key].lock()) return held;
    if (const std::string form = ResourceLoader::CheckPathForm(resourcePath); !form.empty()) return Fail(form);
    const auto file = images_.Resolve(resourcePath);
    if (!file) {
        // The loader's "not found" names the absolute folder; a writer wants the content-relative one.
        const std::string& why = file.message();
        return Fail(why.find("not found") != std::string::npos ? "no image '" + key + "' under images/" : why);
    }
    const auto bytes = images_.LoadBytes(resourcePath);
    if (!bytes) return Fail("cannot read image '" + key + "'");
    auto decoded = LoadContentPNG(bytes, file->string());
    if (!decoded) return Fail("image '" + key + "' is not a usable PNG: " + decoded.message());
    (*decoded)->name = key;
    std::shared_ptr<Texture2D> texture(std::move(decoded).value());
    textures_[key] = texture;
    if (holding_) held_.push_back(texture);
    return texture;
}

Expected<std::shared_ptr<Sprite>> ContentAssetResolver::LoadSprite(std::string_view resourcePath) {
    const std::string key(resourcePath);
    if (auto held = sprites_[key].lock()) return held;
    auto texture = LoadTexture(resourcePath);
    // The texture's error already names the image, so it is passed on as it is.
    if (!texture) return texture.error();
    const Rect whole{0, 0, static_cast<float>((*texture)->width()), static_cast<float>((*texture)->height())};
    std::shared_ptr<Sprite> sprite = Sprite::Create(*texture, whole);
    if (!sprite) return Fail("image '" + key + "' cannot be made into a sprite");
    sprite->name = key;
    sprites_[key] = sprite;
    if (holding_) held_.push_back(sprite);
    return sprite;
}

void ContentAssetResolver::HoldLoaded(bool hold) {
    holding_ = hold;
    // Assets that others still hold stay reachable through the weak caches; the rest are freed
    // here.
    if (!hold) held_.clear();
}

// Sweeps out expired entries before counting, which is why the maps are mutable. A picture in use
// as a sprite counts twice while its texture is alive as well.
std::size_t ContentAssetResolver::cachedCount() const {
    std::erase_if(textures_, [](const auto& entry) { return entry.second.expired(); });
    std::erase_if(sprites_, [](const auto& entry) { return entry.second.expired(); });
    return textures_.size() + sprites_.size();
}

}  // namespace engine
