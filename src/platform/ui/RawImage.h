#pragma once
// A texture shown as it is (a movie frame, a gallery thumbnail), through a window of its UV space.

#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/ui/Texture.h"

namespace engine {

class RawImage : public Graphic {
public:
    // Null draws a plain colour block.
    std::shared_ptr<Texture> texture;
    // The part of the texture shown, in 0…1 texture coordinates from the lower-left corner.
    Rect uvRect{0, 0, 1, 1};

    // Sizes the rectangle to the shown part of the texture in pixels, pinning the anchors together.
    // Without a texture nothing changes.
    void SetNativeSize();
};

}  // namespace engine
