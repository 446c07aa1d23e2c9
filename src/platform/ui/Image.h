#pragma once
// A picture in a canvas: a sprite (or a plain colour block without one), drawn whole, nine-sliced
// by the sprite's border, tiled, or filled part-way. The fill settings are state for the front end
// and for images that build their own shapes from them.

#include <cstdint>
#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace engine {

enum class ImageType : std::uint8_t { Simple, Sliced, Tiled, Filled };
enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// Values of Image::fillOrigin, by fill method.
enum class OriginHorizontal : int { Left = 0, Right = 1 };
enum class OriginVertical : int { Bottom = 0, Top = 1 };
enum class Origin90 : int { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
enum class Origin180 : int { Bottom = 0, Left = 1, Top = 2, Right = 3 };
enum class Origin360 : int { Bottom = 0, Right = 1, Top = 2, Left = 3 };

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool fillCenter = true;
    bool preserveAspect = false;

    // 0…1; values outside are clamped, NaN reads as 0.
    [[nodiscard]] float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    // Sizes the rectangle to the sprite's native size (Sprite::NativeSize), pinning the anchors
    // together so the size holds whatever the parent's size. Without a sprite nothing changes.
    void SetNativeSize();

private:
    float fillAmount_ = 1;
};

}  // namespace engine
