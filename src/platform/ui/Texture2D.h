#pragma once
// A texture with RGBA8 pixels kept in memory, readable and writable by game code (a scratch-off
// surface, a picture copied out of a sprite, a decoded PNG).
//
// Pixel (0, 0) is the lower-left corner and rows go upwards, like every other coordinate in the
// engine; PNG files store the top row first, and EncodeToPNG/LoadPNG turn the rows over.
//
// Pixel edits reach the screen on the next Apply(), which bumps updateCount() for the front end.
// A texture that is not readable (isReadable false: content loaded for display only, or after
// Apply(true)) refuses every pixel access through these methods with std::runtime_error; the pixels
// are still there for the front end to draw (RawPixels).

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/ui/Texture.h"

namespace engine {

class Texture2D final : public Texture {
public:
    // Largest side accepted; larger or non-positive sizes give an empty (0 × 0) texture and an error.
    static constexpr int kMaxSize = 16384;

    // Every pixel starts transparent black.
    Texture2D(int width, int height);

    // Fills the pixels (already sized, transparent black) the first time any are asked for; a
    // decoder that fails leaves them transparent black (it says why itself). For pictures whose
    // pixels most runs never look at (a headless run shows none of them).
    using PixelSource = std::function<void(std::span<Color32> pixels)>;
    [[nodiscard]] static std::unique_ptr<Texture2D> WithPixelsOnFirstUse(int width, int height, PixelSource source);
    // Whether the pixels are still waiting for their first use.
    [[nodiscard]] bool PixelsPending() const { return static_cast<bool>(source_); }

    [[nodiscard]] int width() const override { return width_; }
    [[nodiscard]] int height() const override { return height_; }

    bool isReadable = true;

    // Coordinates outside the texture are clamped to its edge, as a sampler with clamp wrapping
    // reads them. An empty texture reads as transparent black.
    [[nodiscard]] Color GetPixel(int x, int y) const;
    // Outside the texture: ignored.
    void SetPixel(int x, int y, Color color);

    // A block, row by row from the bottom, left to right. A block that does not lie inside the
    // texture is an error: logged, and an empty vector (or no change) is the result.
    [[nodiscard]] std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
    [[nodiscard]] std::vector<Color> GetPixels() const;
    void SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors);
    void SetPixels(std::span<const Color> colors);
    [[nodiscard]] std::vector<Color32> GetPixels32() const;
    void SetPixels32(std::span<const Color32> colors);

    // Every pixel, row by row from the bottom, for game code that edits many pixels a frame (a
    // brush): no per-pixel conversion or bounds check. Refused like any pixel access when the
    // texture is not readable. The edits reach the screen on the next Apply().
    [[nodiscard]] std::span<Color32> MutablePixels();
    [[nodiscard]] std::span<const Color32> Pixels32() const;

    // Hands the edited pixels to the front end; with makeNoLongerReadable the texture turns
    // display-only.
    void Apply(bool makeNoLongerReadable = false);

    // For a front end that holds its own copy of the pixels (uploaded to the screen): frees these
    // if they can be had again as they are — decoded on first use (WithPixelsOnFirstUse) and never
    // edited since — so they are decoded again only if asked for. Returns whether it freed them.
    bool ReleasePixelsUntilNextUse() const;

    // The pixels as stored, for front ends and back ends that upload them. Not for game code:
    // it ignores isReadable.
    [[nodiscard]] const std::vector<Color32>& RawPixels() const {
        Materialize();
        return pixels_;
    }

private:
    struct Deferred {};
    Texture2D(int width, int height, Deferred);
    void Materialize() const {
        if (source_) MaterializeNow();
    }
    void MaterializeNow() const;

    void RequireReadable(const char* operation) const;
    [[nodiscard]] bool BlockInside(int x, int y, int w, int h) const;

    int width_ = 0;
    int height_ = 0;
    mutable std::vector<Color32> pixels_;
    mutable PixelSource source_;
    // What filled the pixels on their first use, kept so they can be freed and filled again.
    mutable PixelSource refill_;
    bool edited_ = false;
};

}  // namespace engine
