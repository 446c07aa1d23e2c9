/*
 * Allocates a render target's pixels, logging an error and stopping early when a side is out of
 * range.
 */
#include "platform/ui/RenderTexture.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/ui/Texture2D.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height) {
    if (width < 1 || height < 1 || width > Texture2D::kMaxSize || height > Texture2D::kMaxSize) {
        Log::Error("RenderTexture: size " + std::to_string(width) + " x " + std::to_string(height) + " is outside 1.." +
                   std::to_string(Texture2D::kMaxSize) + "; made an empty target");
        return;
    }
    width_ = width;
    height_ = height;
    // Both sides are widened before multiplying, so the count is not computed in int.
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color32{});
}

}  // namespace engine
