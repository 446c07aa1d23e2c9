/*
 * Keeps a texture's pixels in one row-by-row array and guards the ways into it. A texture either
 * allocates its pixels at once or holds a source that fills them when they are first needed. The
 * pixel accessors go through RequireReadable, which fills pending pixels and then throws if the
 * texture is display-only. Accessors that can write also set edited_, which stops the pixels from
 * being freed and decoded again. Edits stay unannounced until Apply raises the update count.
 */
#include "platform/ui/Texture2D.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/core/Log.h"

namespace engine {

namespace {

// Widens before multiplying, so the product is not computed in int. Pixel (2, 3) at width 10 is
// 32; with x 0 and y set to the height, the result is the pixel count.
std::size_t Index(int x, int y, int width) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

std::string Describe(const Texture2D& t) {
    return "texture '" + t.name + "' (" + std::to_string(t.width()) + " x " + std::to_string(t.height()) + ")";
}

}  // namespace

Texture2D::Texture2D(int width, int height) {
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) {
        Log::Error("Texture2D: size " + std::to_string(width) + " x " + std::to_string(height) + " is outside 1.." +
                   std::to_string(kMaxSize) + "; made an empty texture");
        // Both sides stay 0 and the array stays empty, which the accessors treat as a texture
        // without pixels.
        return;
    }
    width_ = width;
    height_ = height;
    pixels_.assign(Index(0, height, width), Color32{});
}

// Expects sizes already checked and leaves pixels_ empty until MaterializeNow.
Texture2D::Texture2D(int width, int height, Deferred) : width_(width), height_(height) {}

std::unique_ptr<Texture2D> Texture2D::WithPixelsOnFirstUse(int width, int height, PixelSource source) {
    // The public constructor deals with these cases: it logs a bad size, and for a good size
    // without a source it gives plain transparent pixels.
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize || !source)
        return std::make_unique<Texture2D>(width, height);
    std::unique_ptr<Texture2D> texture(new Texture2D(width, height, Deferred{}));
    texture->source_ = std::move(source);
    return texture;
}

// source_ is cleared before the fill runs, so the pixels no longer count as pending. The callback
// moves to refill_, from where ReleasePixelsUntilNextUse can arm it again.
void Texture2D::MaterializeNow() const {
    refill_ = std::move(source_);
    source_ = nullptr;
    pixels_.assign(Index(0, height_, width_), Color32{});
    refill_(pixels_);
}

bool Texture2D::ReleasePixelsUntilNextUse() const {
    // Refuses when there is nothing to refill from, when a refill would lose edits, or when the
    // pixels are already pending.
    if (!refill_ || edited_ || source_) return false;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<Color32>().swap(pixels_);
    source_ = refill_;
    return true;
}

// Throws by design, as the engine's textures do: pixels of a display-only texture are never read.
// The one caller that meets it, the diary export, logs it (docs/engine.md, "Reporting a failure").
void Texture2D::RequireReadable(const char* operation) const {
    Materialize();
    if (isReadable) return;
    throw std::runtime_error(std::string(operation) + " on " + Describe(*this) +
                             ", which is not readable: its pixels are for display only");
}

bool Texture2D::BlockInside(int x, int y, int w, int h) const {
    // Subtracting the block size avoids overflow in x + w. At width 8 a block of 3 may start at 5
    // at the latest.
    return x >= 0 && y >= 0 && w >= 0 && h >= 0 && x <= width_ - w && y <= height_ - h;
}

Color Texture2D::GetPixel(int x, int y) const {
    RequireReadable("GetPixel");
    // Must come before the clamps: with width 0 the upper bound would be -1, below the lower one,
    // which std::clamp does not allow.
    if (pixels_.empty()) return Color::Clear();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return ToColor(pixels_[Index(x, y, width_)]);
}

void Texture2D::SetPixel(int x, int y, Color color) {
    RequireReadable("SetPixel");
    edited_ = true;
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[Index(x, y, width_)] = ToColor32(color);
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight) const {
    RequireReadable("GetPixels");
    if (!BlockInside(x, y, blockWidth, blockHeight)) {
        Log::Error("GetPixels: block (" + std::to_string(x) + ", " + std::to_string(y) + ", " +
                   std::to_string(blockWidth) + ", " + std::to_string(blockHeight) + ") is not inside " +
                   Describe(*this));
        return {};
    }
    std::vector<Color> out;
    out.reserve(Index(0, blockHeight, blockWidth));
    for (int row = y; row < y + blockHeight; ++row)
        for (int col = x; col < x + blockWidth; ++col) out.push_back(ToColor(pixels_[Index(col, row, width_)]));
    return out;
}

std::vector<Color> Texture2D::GetPixels() const { return GetPixels(0, 0, width_, height_); }

void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors) {
    RequireReadable("SetPixels");
    edited_ = true;
    if (!BlockInside(x, y, blockWidth, blockHeight)) {
        Log::Error("SetPixels: block (" + std::to_string(x) + ", " + std::to_string(y) + ", " +
                   std::to_string(blockWidth) + ", " + std::to_string(blockHeight) + ") is not inside " +
                   Describe(*this));
        return;
    }
    if (colors.size() != Index(0, blockHeight, blockWidth)) {
        Log::Error("SetPixels: " + std::to_string(colors.size()) + " colours for a block of " +
                   std::to_string(blockWidth) + " x " + std::to_string(blockHeight) + " on " + Describe(*this));
        return;
    }
    // Colours are consumed in the order GetPixels produces them, so a block read from one texture
    // can be written straight into another.
    std::size_t i = 0;
    for (int row = y; row < y + blockHeight; ++row)
        for (int col = x; col < x + blockWidth; ++col) pixels_[Index(col, row, width_)] = ToColor32(colors[i++]);
}

void Texture2D::SetPixels(std::span<const Color> colors) { SetPixels(0, 0, width_, height_, colors); }

std::vector<Color32> Texture2D::GetPixels32() const {
    RequireReadable("GetPixels32");
    return pixels_;
}

void Texture2D::SetPixels32(std::span<const Color32> colors) {
    RequireReadable("SetPixels32");
    edited_ = true;
    if (colors.size() != pixels_.size()) {
        Log::Error("SetPixels32: " + std::to_string(colors.size()) + " colours for " + Describe(*this));
        return;
    }
    std::copy(colors.begin(), colors.end(), pixels_.begin());
}

// Marked as edited up front, because writes through the span cannot be seen here. The mark also
// keeps the span valid, since these pixels are no longer released.
std::span<Color32> Texture2D::MutablePixels() {
    RequireReadable("MutablePixels");
    edited_ = true;
    return pixels_;
}

// The span points into pixels_ and does not mark an edit, so it must not be kept across a
// successful ReleasePixelsUntilNextUse.
std::span<const Color32> Texture2D::Pixels32() const {
    RequireReadable("Pixels32");
    return pixels_;
}

void Texture2D::Apply(bool makeNoLongerReadable) {
    MarkUpdated();
    if (makeNoLongerReadable) isReadable = false;
}

}  // namespace engine
