#pragma once
// A picture cut out of a texture: the rectangle of texture pixels it shows, its pivot and how many
// pixels make one unit. Images show sprites; sprites are assets shared through shared_ptr.

#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/Texture.h"

namespace engine {

// Pixels kept unstretched at each edge when a sliced image draws the sprite.
struct SpriteBorder {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;
    friend bool operator==(const SpriteBorder&, const SpriteBorder&) = default;
};

class Sprite {
public:
    // A native-size image at this many pixels per unit shows one texture pixel per canvas unit.
    static constexpr float kReferencePixelsPerUnit = 100;

    // The rectangle is in texture pixels from the lower-left corner and must lie inside the texture;
    // the pivot is normalised (0.5, 0.5 = centre). Returns null (and logs) for a missing texture, a
    // rectangle outside it or a non-positive pixels-per-unit.
    [[nodiscard]] static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect,
                                                        Vec2 pivot = {0.5f, 0.5f},
                                                        float pixelsPerUnit = kReferencePixelsPerUnit,
                                                        SpriteBorder border = {});

    [[nodiscard]] const std::shared_ptr<Texture>& texture() const { return texture_; }
    [[nodiscard]] Rect rect() const { return rect_; }
    [[nodiscard]] Vec2 pivot() const { return pivot_; }
    // The pivot in pixels from the rectangle's lower-left corner.
    [[nodiscard]] Vec2 pivotPixels() const { return {pivot_.x * rect_.width, pivot_.y * rect_.height}; }
    [[nodiscard]] float pixelsPerUnit() const { return pixelsPerUnit_; }
    [[nodiscard]] SpriteBorder border() const { return border_; }
    // The rectangle's size in canvas units at the reference pixels per unit.
    [[nodiscard]] Vec2 NativeSize() const;

    std::string name;

private:
    Sprite() = default;

    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vec2 pivot_;
    float pixelsPerUnit_ = kReferencePixelsPerUnit;
    SpriteBorder border_;
};

}  // namespace engine
