/*
 * Builds sprites as checked views onto a shared texture and works out their size in canvas units.
 * Create tests the texture, then the rectangle, then the pixel density, and each failure logs and
 * returns null before anything is allocated. A sprite that comes back therefore has a texture and
 * a positive density, which NativeSize relies on when it divides.
 */
#include "platform/ui/Sprite.h"

#include <string>

#include "platform/core/Log.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit,
                                       SpriteBorder border) {
    if (!texture) {
        Log::Error("Sprite.Create: no texture");
        return nullptr;
    }
    const auto w = static_cast<float>(texture->width());
    const auto h = static_cast<float>(texture->height());
    // Written so that NaN fails every test.
    const bool inside = rect.x >= 0 && rect.y >= 0 && rect.width >= 0 && rect.height >= 0 && rect.x + rect.width <= w &&
                        rect.y + rect.height <= h;
    // Edges may touch: on a texture 64 wide, x 32 with width 32 passes and width 33 fails. A
    // zero-sized rectangle passes too.
    if (!inside) {
        Log::Error("Sprite.Create: rectangle (" + std::to_string(rect.x) + ", " + std::to_string(rect.y) + ", " +
                   std::to_string(rect.width) + ", " + std::to_string(rect.height) + ") is not inside texture '" +
                   texture->name + "' of " + std::to_string(texture->width()) + " x " +
                   std::to_string(texture->height()));
        return nullptr;
    }
    if (!(pixelsPerUnit > 0)) {
        Log::Error("Sprite.Create: pixels per unit must be positive, got " + std::to_string(pixelsPerUnit));
        return nullptr;
    }
    // The constructor is private, so std::make_shared could not reach it.
    std::shared_ptr<Sprite> sprite(new Sprite());
    sprite->texture_ = std::move(texture);
    sprite->rect_ = rect;
    sprite->pivot_ = pivot;
    sprite->pixelsPerUnit_ = pixelsPerUnit;
    sprite->border_ = border;
    sprite->name = sprite->texture_->name;
    return sprite;
}

// A rectangle 200 pixels wide at 50 pixels per unit gets scale 2 and measures 400 units.
Vec2 Sprite::NativeSize() const {
    const float scale = kReferencePixelsPerUnit / pixelsPerUnit_;
    return {rect_.width * scale, rect_.height * scale};
}

}  // namespace engine
