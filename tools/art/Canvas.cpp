/*
 * Draws shapes, gradients and text into a buffer of float pixels and turns it into 8-bit RGBA. The
 * gradient, ellipse, glow and polygon fills convert logical coordinates to pixels by the scale,
 * clip to the buffer and hand each pixel with its coverage to Blend, the one place where drawing
 * changes the buffer. Rectangles, lines, rounded rectangles and letters are built on the polygon
 * fill and must pass unscaled coordinates, or the scale would apply twice. Each shape goes over
 * what is already there, so the order of calls decides what shows.
 */
#include "Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace art {

// Red sits in bits 16–23, green in 8–15, blue in 0–7, and higher bits are ignored: 0xff8000 gives
// 1, 128/255 and 0. Alpha comes only from the second argument.
Rgba Hex(std::uint32_t rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}

// t is not clamped, so a value outside 0–1 runs past a or b; alpha is interpolated like the
// colours.
Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Each value follows from the previous state alone, so equal states give equal sequences, and an
// added or removed call shifts every later draw from the same generator. A state of zero would
// stay zero, as shifting and XORing zero yields zero.
std::uint32_t Rng::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

// The top 24 bits fit a float exactly, so the fraction is at most 1 - 2^-24. Rounding can still
// reach hi: Uniform(1, 2) with the largest draw rounds to 2.
float Rng::Uniform(float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(Next() >> 8) / static_cast<float>(1u << 24);
}

Canvas::Canvas(int width, int height, Rgba fill)
    : width_(width),
      height_(height),
      logicalWidth_(width),
      logicalHeight_(height),
      px_(static_cast<std::size_t>(width * height), fill) {}

// Affects later drawing only; pixels already there stay as they are. A buffer 1920 wide at scale
// 1.5 becomes 1280 logical units wide. A scale of zero or less counts as 1, which keeps the
// divisions below valid.
void Canvas::SetScale(float scale) {
    scale_ = scale > 0 ? scale : 1;
    logicalWidth_ = static_cast<int>(std::lround(static_cast<float>(width_) / scale_));
    logicalHeight_ = static_cast<int>(std::lround(static_cast<float>(height_) / scale_));
}

// Source-over with straight alpha; x and y are real pixels, and those outside the buffer are
// dropped. Dividing by the resulting alpha keeps colours undarkened: half-covered red over an
// empty pixel gives alpha 0.5 and full red, not half red.
void Canvas::Blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const float sa = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (sa <= 0) return;
    Rgba& d = px_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
    const float oa = sa + d.a * (1 - sa);
    if (oa <= 0) return;
    d.r = (c.r * sa + d.r * d.a * (1 - sa)) / oa;
    d.g = (c.g * sa + d.g * d.a * (1 - sa)) / oa;
    d.b = (c.b * sa + d.b * d.a * (1 - sa)) / oa;
    d.a = oa;
}

namespace {
// The order gives thresholds 0.125, 0.625, 0.375 and 0.875. A level of 100.5 thus becomes 100,
// 101, 100, 101 on successive rows; in plain order 0, 1, 2, 3 it would form pairs of equal rows, a
// coarser pattern.
constexpr int kRows[4] = {0, 2, 1, 3};
}  // namespace

// Stops are spread evenly from y0 to y1. With three stops over 0–100, row 75 gets t = 1.5, halfway
// between the second and third.
void Canvas::VerticalGradient(const std::vector<Rgba>& stops, float y0, float y1) {
    if (stops.empty()) return;
    // A negative y1 means the bottom edge. It must be replaced before scaling, because the logical
    // height is multiplied like a given value.
    if (y1 < 0) y1 = static_cast<float>(logicalHeight_);
    if (scale_ != 1) y0 *= scale_, y1 *= scale_;
    const int top = std::max(0, static_cast<int>(y0));
    const int bottom = std::min(height_, static_cast<int>(y1));
    for (int y = top; y < bottom; ++y) {
        // Measured from the unclipped y0, so a gradient that starts above the canvas keeps its
        // colours in place. The minimum of 1 avoids dividing by zero when both ends meet.
        float t = (static_cast<float>(y) - y0) / std::max(1.0f, y1 - y0);
        t = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(stops.size() - 1);
        const auto i = std::min(static_cast<std::size_t>(t), stops.size() - 1);
        const Rgba c = i + 1 < stops.size() ? Mix(stops[i], stops[i + 1], t - static_cast<float>(i)) : stops[i];
        // Each row takes one of the two 8-bit levels around its colour, by a threshold that cycles
        // over four rows: where the sky would step from one level to the next, rows of both levels
        // interleave. Rows stay flat, which keeps the files small (a per-pixel pattern doubles the
        // skies' share of them).
        const float threshold = (static_cast<float>(kRows[y & 3]) + 0.5f) / 4.0f;
        const auto level = [threshold](float v) {
            return std::min(255.0f, std::floor(std::clamp(v, 0.0f, 1.0f) * 255.0f + threshold)) / 255.0f;
        };
        // Alpha is left unstepped; only the colours take part in the row pattern.
        const Rgba row{level(c.r), level(c.g), level(c.b), c.a};
        for (int x = 0; x < width_; ++x) Blend(x, y, row);
    }
}

void Canvas::FillRect(float x0, float y0, float x1, float y1, Rgba c) {
    FillPolygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, c);
}

void Canvas::FillCircle(float cx, float cy, float r, Rgba c) { FillEllipse(cx, cy, r, r, c); }

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, Rgba c) {
    if (scale_ != 1) cx *= scale_, cy *= scale_, rx *= scale_, ry *= scale_;
    // The extra pixel on each side leaves room for the soft edge, which reaches half a pixel
    // beyond a circle's outline.
    const int x0 = std::max(0, static_cast<int>(cx - rx - 1)), x1 = std::min(width_ - 1, static_cast<int>(cx + rx + 1));
    const int y0 = std::max(0, static_cast<int>(cy - ry - 1)),
              y1 = std::min(height_ - 1, static_cast<int>(cy + ry + 1));
    const float scale = std::min(rx, ry);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - cx) / rx, dy = (static_cast<float>(y) + 0.5f - cy) / ry;
            // Approximate distance inside the outline in pixels, plus a half, so a pixel centred
            // on the outline is half covered. For a circle of radius 10, a centre 10.2 away gives
            // (1 - 1.02) * 10 + 0.5 = 0.3. The smaller radius sets the measure, so a long ellipse
            // has softer ends.
            const float edge = (1.0f - std::sqrt(dx * dx + dy * dy)) * scale + 0.5f;
            if (edge > 0) Blend(x, y, c, std::min(1.0f, edge));
        }
}

// Strength falls with the square of the distance from the rim, in twelfths: halfway out it is
// 3/12. Beyond about 0.71 of r it rounds down to zero, so the visible glow is smaller than r.
void Canvas::Glow(float cx, float cy, float r, Rgba c) {
    if (scale_ != 1) cx *= scale_, cy *= scale_, r *= scale_;
    const int x0 = std::max(0, static_cast<int>(cx - r)), x1 = std::min(width_ - 1, static_cast<int>(cx + r));
    const int y0 = std::max(0, static_cast<int>(cy - r)), y1 = std::min(height_ - 1, static_cast<int>(cy + r));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy) / r;
            if (d >= 1) continue;
            // Stepped falloff: rings rather than a smooth ramp, in keeping with the banded skies.
            const float f = std::floor((1 - d) * (1 - d) * 12.0f) / 12.0f;
            Blend(x, y, c, f);
        }
}

// Even-odd fill with a soft edge: either winding works, the last point joins the first, and areas
// enclosed twice stay empty. Each row is sampled on four lines, with exact horizontal coverage
// along each.
void Canvas::FillPolygon(const std::vector<Pt>& given, Rgba c) {
    if (given.size() < 3) return;
    std::vector<Pt> scaled;
    if (scale_ != 1) {
        scaled = given;
        for (Pt& p : scaled) p.x *= scale_, p.y *= scale_;
    }
    const std::vector<Pt>& points = scale_ != 1 ? scaled : given;
    float minY = points[0].y, maxY = points[0].y;
    for (const Pt& p : points) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    const int top = std::max(0, static_cast<int>(std::floor(minY)));
    const int bottom = std::min(height_ - 1, static_cast<int>(std::ceil(maxY)));
    constexpr int kSub = 4;
    // The spare cell takes the write at ri when a span is clamped to the right edge and ri equals
    // width_; the blending loop does not read it.
    std::vector<float> cover(static_cast<std::size_t>(width_) + 1);
    std::vector<float> xs;
    for (int y = top; y <= bottom; ++y) {
        std::fill(cover.begin(), cover.end(), 0.0f);
        bool any = false;
        for (int s = 0; s < kSub; ++s) {
            const float sy = static_cast<float>(y) + (static_cast<float>(s) + 0.5f) / kSub;
            xs.clear();
            for (std::size_t i = 0; i < points.size(); ++i) {
                const Pt a = points[i], b = points[(i + 1) % points.size()];
                // Counting one end as inclusive makes a vertex lying on the sample line count once
                // where the outline passes through, so crossings stay paired. It also skips
                // horizontal edges, which would divide by zero below.
                if ((a.y <= sy) == (b.y <= sy)) continue;
                xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
            }
            std::sort(xs.begin(), xs.end());
            for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
                const float l = std::clamp(xs[i], 0.0f, static_cast<float>(width_));
                const float r = std::clamp(xs[i + 1], 0.0f, static_cast<float>(width_));
                if (r <= l) continue;
                any = true;
                const int li = static_cast<int>(l), ri = static_cast<int>(r);
                if (li == ri) {
                    cover[static_cast<std::size_t>(li)] += (r - l) / kSub;
                    continue;
                }
                // A span from 2.25 to 5.5 adds 0.75/4 to cell 2, 1/4 to cells 3 and 4, and 0.5/4
                // to cell 5.
                cover[static_cast<std::size_t>(li)] += (static_cast<float>(li + 1) - l) / kSub;
                for (int x = li + 1; x < ri; ++x) cover[static_cast<std::size_t>(x)] += 1.0f / kSub;
                cover[static_cast<std::size_t>(ri)] += (r - static_cast<float>(ri)) / kSub;
            }
        }
        if (!any) continue;
        // Blending waits until all four lines are summed, so a translucent colour is laid on each
        // pixel once per polygon.
        for (int x = 0; x < width_; ++x)
            if (cover[static_cast<std::size_t>(x)] > 0)
                Blend(x, y, c, std::min(1.0f, cover[static_cast<std::size_t>(x)]));
    }
}

// A rectangle around the segment, half the thickness to each side, with square ends exactly at a
// and b. A zero-length line draws nothing, as it has no direction to take a normal from.
void Canvas::Line(Pt a, Pt b, float thickness, Rgba c) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::hypot(dx, dy);
    if (len <= 0) return;
    const float nx = -dy / len * thickness / 2, ny = dx / len * thickness / 2;
    FillPolygon({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}}, c);
}

void Canvas::RoundRect(float x0, float y0, float x1, float y1, float radius, Rgba c) {
    std::vector<Pt> pts;
    // The order must match the angles below: from the top right corner clockwise on screen, since
    // y grows downwards. The radius should be at most half the shorter side, or the centres pass
    // each other and the outline crosses itself.
    const std::array<Pt, 4> centres{{{x1 - radius, y0 + radius},
                                     {x1 - radius, y1 - radius},
                                     {x0 + radius, y1 - radius},
                                     {x0 + radius, y0 + radius}}};
    constexpr float kPi = 3.14159265f;
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= 8; ++i) {
            // Corner 0 runs from -90° to 0°, from the top edge to the right edge, and each later
            // corner starts a quarter turn on. The straight sides come from joining one arc's end
            // to the next arc's start.
            const float ang = kPi * (-0.5f + 0.5f * static_cast<float>(corner) + 0.5f * static_cast<float>(i) / 8.0f);
            pts.push_back({centres[static_cast<std::size_t>(corner)].x + radius * std::cos(ang),
                           centres[static_cast<std::size_t>(corner)].y + radius * std::sin(ang)});
        }
    FillPolygon(pts, c);
}

namespace {

// 5×7 glyphs, one string of 7 rows of 5 cells each ('#' is ink).
struct Glyph {
    char ch;
    const char* rows;
};

// The space must stay last: GlyphRows falls back to the final entry for characters without a
// glyph.
constexpr Glyph kFont[] = {
    {'A', " ### #   ##   #######   ##   ##   #"},  {'B', "#### #   ##   ##### #   ##   ##### "},
    {'C', " ### #   ##    #    #    #   # ### "},  {'D', "#### #   ##   ##   ##   ##   ##### "},
    {'E', "######    #    #### #    #    #####"},  {'F', "######    #    #### #    #    #    "},
    {'G', " ### #   ##    # ####   ##   # ####"},  {'H', "#   ##   ##   #######   ##   ##   #"},
    {'I', " ###   #    #    #    #    #   ### "},  {'J', "  ###   #    #    #    # #  #  ##  "},
    {'K', "#   ##  # # #  ##   # #  #  # #   #"},  {'L', "#    #    #    #    #    #    #####"},
    {'M', "#   ### ### # ## # ##   ##   ##   #"},  {'N', "#   ###  ## # ##  ###   ##   ##   #"},
    {'O', " ### #   ##   ##   ##   ##   # ### "},  {'P', "#### #   ##   ##### #    #    #    "},
    {'Q', " ### #   ##   ##   ## # ##  #  ## #"},  {'R', "#### #   ##   ##### # #  #  # #   #"},
    {'S', " #####    #     ###     #    ##### "},  {'T', "#####  #    #    #    #    #    #  "},
    {'U', "#   ##   ##   ##   ##   ##   # ### "},  {'V', "#   ##   ##   ##   # # #  # #   #  "},
    {'W', "#   ##   ##   ## # ## # ### ###   #"},  {'X', "#   ##   # # #   #   # # #   ##   #"},
    {'Y', "#   ##   # # #   #    #    #    #  "},  {'Z', "#####    #   #   #   #   #    #####"},
    {'0', " ### #   ##  ### # ###  ##   # ### "},  {'1', "  #   ##    #    #    #    #   ### "},
    {'2', " ### #   #    #  ##  #   #    #####"},  {'3', "####     #    # ###     #    ##### "},
    {'4', "   #   ##  # # #  # #####   #    # "},  {'5', "######    ####     #    ##   # ### "},
    {'6', " ### #    #    #### #   ##   # ### "},  {'7', "#####    #   #   #    #    #    #  "},
    {'8', " ### #   ##   # ### #   ##   # ### "},  {'9', " ### #   ##   # ####    #    # ### "},
    {'.', "                              ##   "},  {',', "                          ##   #   "},
    {'!', "  #    #    #    #    #         #  "},  {'?', " ### #   #    #   #   #         #  "},
    {'\'', "  #    #   #                       "}, {'-', "                ###                "},
    {':', "      ##             ##            "},  {' ', "                                   "},
};

const char* GlyphRows(char ch) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    for (const Glyph& g : kFont)
        if (g.ch == ch) return g.rows;
    return kFont[std::size(kFont) - 1].rows;
}

}  // namespace

// Each byte takes six cells, five for the glyph and one for the gap, including a gap after the
// last: "AB" at scale 2 measures 24.
float Canvas::TextWidth(std::string_view text, float scale) { return static_cast<float>(text.size()) * 6.0f * scale; }

// x and y are the top left corner of the first glyph. The advance must match TextWidth, or text
// placed by its measured width would shift.
void Canvas::Text(float x, float y, std::string_view text, float scale, Rgba c) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* rows = GlyphRows(text[i]);
        const float gx = x + static_cast<float>(i) * 6.0f * scale;
        for (int r = 0; r < 7; ++r)
            for (int col = 0; col < 5; ++col)
                if (rows[r * 5 + col] == '#')
                    FillRect(gx + static_cast<float>(col) * scale, y + static_cast<float>(r) * scale,
                             gx + static_cast<float>(col + 1) * scale, y + static_cast<float>(r + 1) * scale, c);
    }
}

// Four bytes a pixel, in buffer order with the top row first and straight alpha. Values round to
// the nearest level, so 0.5 becomes 128.
std::vector<std::uint8_t> Canvas::Rgba8() const {
    std::vector<std::uint8_t> out;
    out.reserve(px_.size() * 4);
    const auto q = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (const Rgba& p : px_) {
        // Fully transparent pixels carry no colour: zero them so the files compress and compare cleanly.
        if (q(p.a) == 0) {
            out.insert(out.end(), {0, 0, 0, 0});
            continue;
        }
        out.insert(out.end(), {q(p.r), q(p.g), q(p.b), q(p.a)});
    }
    return out;
}

}  // namespace art
