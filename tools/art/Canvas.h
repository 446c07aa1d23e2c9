#pragma once
// A small software rasteriser for the demo's pictures: straight-alpha RGBA in floats, row 0 at the
// top (as a painter thinks), with anti-aliased shapes and a 5×7 bitmap font. Everything is exact
// arithmetic on fixed inputs, so the same build draws the same bytes.

#include <cstdint>
#include <string_view>
#include <vector>

namespace art {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

// From 0xRRGGBB.
[[nodiscard]] Rgba Hex(std::uint32_t rgb, float alpha = 1.0f);
[[nodiscard]] Rgba Mix(Rgba a, Rgba b, float t);

struct Pt {
    float x = 0, y = 0;
};

// A fixed-seed generator: the pictures must not change from one run to the next.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    std::uint32_t Next();
    float Uniform(float lo, float hi);  // [lo, hi)

private:
    std::uint32_t state_;
};

class Canvas {
public:
    Canvas(int width, int height, Rgba fill = {0, 0, 0, 0});

    // The size drawing code works in: the pixel size divided by the scale.
    [[nodiscard]] int width() const { return logicalWidth_; }
    [[nodiscard]] int height() const { return logicalHeight_; }
    // Draws at `scale` pixels a unit from here on (a movie frame drawn with a 960×540 picture's code).
    // Blend and At stay in pixels.
    void SetScale(float scale);
    [[nodiscard]] Rgba At(int x, int y) const {
        return px_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
    }

    // Source-over blend of one pixel with a coverage in [0, 1].
    void Blend(int x, int y, Rgba c, float coverage = 1.0f);

    // Smooth vertical gradient through evenly spaced stops, ordered-dithered between 8-bit levels.
    void VerticalGradient(const std::vector<Rgba>& stops, float y0 = 0, float y1 = -1);
    void FillRect(float x0, float y0, float x1, float y1, Rgba c);
    void FillCircle(float cx, float cy, float r, Rgba c);
    void FillEllipse(float cx, float cy, float rx, float ry, Rgba c);
    // Soft glow: alpha falls from `c.a` at the centre to 0 at `r`.
    void Glow(float cx, float cy, float r, Rgba c);
    // Filled polygon, even-odd rule, 4× vertical supersampling with exact horizontal coverage.
    void FillPolygon(const std::vector<Pt>& points, Rgba c);
    void Line(Pt a, Pt b, float thickness, Rgba c);
    void RoundRect(float x0, float y0, float x1, float y1, float radius, Rgba c);

    // Upper-case letters, digits and a little punctuation; lower case draws as upper case.
    void Text(float x, float y, std::string_view text, float scale, Rgba c);
    [[nodiscard]] static float TextWidth(std::string_view text, float scale);

    [[nodiscard]] std::vector<std::uint8_t> Rgba8() const;

private:
    int width_, height_;
    int logicalWidth_, logicalHeight_;
    float scale_ = 1;
    std::vector<Rgba> px_;
};

}  // namespace art
