#pragma once
// A texture that a back end draws into (a composed frame for a screenshot, a movie decoder's
// target). It is not a pixel texture for game code: a sprite made from it cannot be scratched or
// copied, which is why game code tells the two apart with dynamic_cast<Texture2D*>.
// The back end writes the pixels and calls MarkFrameWritten(); front ends upload on the new
// updateCount().

#include <vector>

#include "platform/ui/Texture.h"

namespace engine {

class RenderTexture final : public Texture {
public:
    // Non-positive or oversized sides give an empty target and an error, as for Texture2D.
    RenderTexture(int width, int height);

    [[nodiscard]] int width() const override { return width_; }
    [[nodiscard]] int height() const override { return height_; }

    // Rows from the bottom, as in Texture2D.
    [[nodiscard]] std::vector<Color32>& pixels() { return pixels_; }
    [[nodiscard]] const std::vector<Color32>& pixels() const { return pixels_; }
    void MarkFrameWritten() { MarkUpdated(); }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Color32> pixels_;
};

}  // namespace engine
