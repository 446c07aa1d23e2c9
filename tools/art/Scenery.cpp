/*
 * Paints night scenery straight onto a Canvas by stacking filled shapes, lines, glows and blended
 * pixels, so within each picture element what is drawn later covers what came before. Coordinates
 * are pixels with y growing downwards, which is why heights are subtracted from a base line. No
 * state is kept between calls: the seeded functions start a fresh Rng from their seed and so
 * repeat their layout, while TreeRow draws from the caller's Rng and moves it on.
 */
#include "Scenery.h"

#include <algorithm>
#include <cmath>

namespace art {

// Stacks four widening tiers over a short trunk. With h = 100 the tiers start 100, 80, 60 and 40
// above base and end 62, 42, 22 and 2 above it, so each overlaps the next by 18 and no sky shows
// between them.
void PineTree(Canvas& c, float x, float base, float h, Rgba col) {
    const float w = h * 0.42f;
    c.FillRect(x - h * 0.025f, base - h * 0.2f, x + h * 0.025f, base, col);
    for (int tier = 0; tier < 4; ++tier) {
        const float top = base - h + static_cast<float>(tier) * h * 0.2f;
        const float bottom = top + h * 0.38f;
        const float half = w * (0.35f + 0.22f * static_cast<float>(tier)) / 2;
        // The two inner points lift the middle of the lower edge by 0.03 h, which leaves the tips
        // drooping like branches.
        c.FillPolygon({{x, top},
                       {x + half, bottom},
                       {x + half * 0.3f, bottom - h * 0.03f},
                       {x - half * 0.3f, bottom - h * 0.03f},
                       {x - half, bottom}},
                      col);
    }
}

void TreeRow(Canvas& c, Rng& rng, float base, float hMin, float hMax, float spacing, Rgba col) {
    // Starts up to one spacing left of the canvas and runs past the right edge, so trees cut by
    // the border appear on both sides. Spacing must be above 0, or x never reaches the end.
    for (float x = rng.Uniform(-spacing, 0); x < static_cast<float>(c.width()) + spacing;
         x += spacing * rng.Uniform(0.6f, 1.3f))
        PineTree(c, x, base + rng.Uniform(-6, 6), rng.Uniform(hMin, hMax), col);
    // Ground in the tree colour down to the bottom edge; trees shifted below base sink into it.
    c.FillRect(0, base, static_cast<float>(c.width()), static_cast<float>(c.height()), col);
}

// The sine weights 0.6 and 0.4 add up to 1, so the ridge stays within amp of base. The second wave
// runs 2.3 times as fast, which keeps the hills from looking evenly repeated.
void Hills(Canvas& c, float base, float amp, float freq, float phase, Rgba col) {
    std::vector<Pt> pts{{0, static_cast<float>(c.height())}};
    // The end is inclusive so that a width divisible by 8 gets a sample on the right edge itself:
    // 1280 ends at x = 1280.
    for (int x = 0; x <= c.width(); x += 8) {
        const float fx = static_cast<float>(x);
        pts.push_back(
            {fx, base - amp * (0.6f * std::sin(fx * freq + phase) + 0.4f * std::sin(fx * freq * 2.3f + phase * 1.7f))});
    }
    pts.push_back({static_cast<float>(c.width()), static_cast<float>(c.height())});
    c.FillPolygon(pts, col);
}

void Rain(Canvas& c, std::uint32_t seed, int drops, Rgba col) {
    Rng rng(seed);
    for (int i = 0; i < drops; ++i) {
        // Drops fall down and to the right, so they may start outside the left and top edges;
        // otherwise those borders would look drier. A drop of length 20 moves 5 right and 20 down.
        const float x = rng.Uniform(-40, static_cast<float>(c.width()));
        const float y = rng.Uniform(-30, static_cast<float>(c.height()));
        const float len = rng.Uniform(14, 30);
        c.Line({x, y}, {x + len * 0.25f, y + len}, 1.3f, A(col, rng.Uniform(0.18f, 0.4f)));
    }
}

// maxY bounds the centres only. The random alpha replaces the one in col, so col's own
// transparency has no effect.
void Stars(Canvas& c, std::uint32_t seed, int count, float maxY, Rgba col) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        const float x = rng.Uniform(0, static_cast<float>(c.width())), y = rng.Uniform(0, maxY);
        c.FillCircle(x, y, rng.Uniform(0.7f, 1.7f), A(col, rng.Uniform(0.4f, 0.95f)));
    }
}

// (x, y) is the centre of the amber body, not the foot of the post, which ends 140 * scale lower.
// The glow goes first so it stays behind the post, and the caps go last, overlapping the body by
// one scaled pixel to close the seam.
void Lantern(Canvas& c, float x, float y, float scale) {
    c.Glow(x, y, 120 * scale, A(pal::Amber, 0.55f));
    c.Line({x, y - 60 * scale}, {x, y + 140 * scale}, 4 * scale, pal::Ink);
    c.Line({x - 14 * scale, y - 60 * scale}, {x + 14 * scale, y - 60 * scale}, 4 * scale, pal::Ink);
    c.RoundRect(x - 12 * scale, y - 16 * scale, x + 12 * scale, y + 16 * scale, 4 * scale, pal::Amber);
    c.FillRect(x - 14 * scale, y - 20 * scale, x + 14 * scale, y - 15 * scale, pal::Ink);
    c.FillRect(x - 14 * scale, y + 15 * scale, x + 14 * scale, y + 20 * scale, pal::Ink);
}

// Darkens the right third, where the title menu's buttons sit, so white labels keep their contrast.
void MenuShade(Canvas& c) {
    // Integer arithmetic: a width of 1280 starts the shade at column 768.
    const int from = c.width() * 3 / 5;
    for (int x = from; x < c.width(); ++x) {
        const float t = static_cast<float>(x - from) / static_cast<float>(c.width() - from);
        // The smoothstep curve starts flat, so the shade has no visible left edge. Halfway across,
        // t = 0.5 gives 0.5 and a blend of 0.225; the last columns approach 0.45.
        for (int y = 0; y < c.height(); ++y) c.Blend(x, y, pal::Ink, 0.45f * t * t * (3 - 2 * t));
    }
}

void Water(Canvas& c, float top, Rgba far, Rgba near, std::uint32_t seed) {
    c.VerticalGradient({far, near}, top, static_cast<float>(c.height()));
    Rng rng(seed);
    const float h = static_cast<float>(c.height()) - top;
    for (int i = 0; i < 70; ++i) {
        const float t = rng.Uniform(0, 1);
        // Squaring t crowds the ripples towards the far edge: t = 0.5 lies only a quarter of the
        // way down. The same t sets length, thickness and alpha, so nearer ripples are longer,
        // thicker and stronger.
        const float y = top + 4 + t * t * h;
        const float x = rng.Uniform(-40, static_cast<float>(c.width()));
        const float len = 20 + 80 * t;
        c.Line({x, y}, {x + len, y}, 1.0f + 1.5f * t, A(pal::Mist, 0.06f + 0.08f * t));
    }
}

void Reflection(Canvas& c, float x, float top, float length, float width, Rgba col, std::uint32_t seed) {
    Rng rng(seed);
    // Strokes of 2.2 every 5 pixels leave water showing between them. A length of 0 or less draws
    // nothing, so the division by length is never reached with 0.
    for (float y = top; y < top + length; y += 5) {
        const float t = (y - top) / length;
        // Half the stroke's width: before the random factor it grows from 0.5 to 1.5 times width
        // on the way down, while the alpha fades from 0.8 of col's own to nothing.
        const float w = width * (0.5f + t) * rng.Uniform(0.5f, 1.2f);
        const float dx = rng.Uniform(-0.3f, 0.3f) * width;
        c.Line({x - w + dx, y}, {x + w + dx, y}, 2.2f, A(col, col.a * (1 - t) * 0.8f));
    }
}

void MoonPhase(Canvas& c, float cx, float cy, float r, float phase, Rgba lit, Rgba dark) {
    c.FillCircle(cx, cy, r, dark);
    // The terminator is an ellipse: its half width is r·cos(2π·phase) across each row.
    const float k = std::cos(2 * kPi * phase);
    // At phase 0.25 k is 0 and the right half is lit; at 0.75 k is 0 again but the mirrored side
    // is lit. Phase isn't wrapped, so 1.25 would look like 0.75; keep it within 0 to 1.
    const bool waxing = phase < 0.5f;
    for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y)
        for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
            // Measured from the pixel's centre, so the one-pixel ramps for the rim and the
            // terminator are smooth.
            const float px = static_cast<float>(x) + 0.5f - cx, py = static_cast<float>(y) + 0.5f - cy;
            const float d = std::sqrt(px * px + py * py);
            const float disc = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
            if (disc <= 0) continue;
            // Rim rows can lie slightly beyond r; without the max their square root would be NaN.
            const float half = std::sqrt(std::max(0.0f, r * r - py * py));
            const float edge = k * half;  // lit where the signed x passes the terminator
            // Flipping the sign lets one test serve both halves of the cycle.
            const float sx = waxing ? px : -px;
            const float cover = std::clamp(sx - edge + 0.5f, 0.0f, 1.0f);
            if (cover > 0) c.Blend(x, y, lit, disc * cover);
        }
}

// A glow of 0 leaves out the halo but still draws the paper. For size 20 the body is 28 high and
// 22 wide at the top, narrowing downwards; the cap comes last to cover both panels' upper edges.
void SkyLantern(Canvas& c, float x, float y, float size, float glow) {
    if (glow > 0) c.Glow(x, y, size * 3.2f, A(pal::Amber, 0.35f * glow));
    c.FillPolygon({{x - size * 0.55f, y - size * 0.7f},
                   {x + size * 0.55f, y - size * 0.7f},
                   {x + size * 0.42f, y + size * 0.7f},
                   {x - size * 0.42f, y + size * 0.7f}},
                  Mix(pal::Ember, pal::Amber, 0.55f));
    c.FillPolygon({{x - size * 0.3f, y - size * 0.55f},
                   {x + size * 0.3f, y - size * 0.55f},
                   {x + size * 0.22f, y + size * 0.55f},
                   {x - size * 0.22f, y + size * 0.55f}},
                  Mix(pal::Amber, pal::Parchment, 0.5f));
    c.FillRect(x - size * 0.58f, y - size * 0.8f, x + size * 0.58f, y - size * 0.66f, A(pal::Sepia, 0.9f));
}

// Here x is the left wall, not the centre. The roof overhangs by 8% of w on each side and rises
// 0.45 w above h, so leave room for it.
void House(Canvas& c, float x, float base, float w, float h, Rgba wall, Rgba roof, int windows, int lit) {
    c.FillRect(x, base - h, x + w, base, wall);
    c.FillPolygon({{x - w * 0.08f, base - h}, {x + w * 0.5f, base - h - w * 0.45f}, {x + w * 1.08f, base - h}}, roof);
    // Windows and gaps share equal columns, with a gap at both ends: w = 70 and 3 windows give
    // columns of 10 and panes at 10, 30 and 50.
    const float ww = w / (static_cast<float>(windows) * 2 + 1);
    for (int i = 0; i < windows; ++i) {
        const float wx = x + ww * (1 + 2 * static_cast<float>(i));
        const float wy = base - h * 0.68f;
        // Lights fill from the left; a lit count above windows simply lights them all.
        if (i < lit) {
            c.Glow(wx + ww / 2, wy + ww * 0.6f, ww * 2.6f, A(pal::Amber, 0.35f));
            c.FillRect(wx, wy, wx + ww, wy + ww * 1.2f, pal::Amber);
        } else {
            c.FillRect(wx, wy, wx + ww, wy + ww * 1.2f, Mix(wall, pal::Ink, 0.6f));
        }
        c.FillRect(wx + ww * 0.45f, wy, wx + ww * 0.55f, wy + ww * 1.2f, Mix(wall, pal::Ink, 0.3f));
    }
}

void Flame(Canvas& c, float x, float base, float h, float life) {
    if (life <= 0) return;
    // The height shrinks with life but the width only to half, so a dying flame turns squat: h =
    // 100 at life 0.5 is 50 high and 31.5 wide.
    const float fh = h * life, fw = h * 0.42f * (0.5f + 0.5f * life);
    c.Glow(x, base - fh * 0.4f, h * 2.4f * life + 8, A(pal::Amber, 0.45f * life));
    const Rgba outer = Mix(pal::Ember, pal::Amber, 0.2f), inner = Mix(pal::Amber, pal::Parchment, 0.6f);
    c.FillPolygon({{x - fw / 2, base},
                   {x - fw * 0.42f, base - fh * 0.45f},
                   {x - fw * 0.1f, base - fh * 0.75f},
                   {x, base - fh},
                   {x + fw * 0.16f, base - fh * 0.7f},
                   {x + fw * 0.45f, base - fh * 0.4f},
                   {x + fw / 2, base}},
                  outer);
    c.FillPolygon({{x - fw * 0.25f, base},
                   {x - fw * 0.2f, base - fh * 0.35f},
                   {x, base - fh * 0.62f},
                   {x + fw * 0.22f, base - fh * 0.32f},
                   {x + fw * 0.25f, base}},
                  inner);
}

void Clouds(Canvas& c, float y, float height, Rgba col, std::uint32_t seed, int puffs) {
    Rng rng(seed);
    for (int i = 0; i < puffs; ++i) {
        // Centres may lie 80 pixels outside either side, so the bank doesn't thin out at the
        // borders.
        const float x = rng.Uniform(-80, static_cast<float>(c.width()) + 80);
        const float r = rng.Uniform(0.5f, 1.0f) * height;
        c.FillEllipse(x, y + rng.Uniform(-0.3f, 0.3f) * height, r * 2.2f, r * 0.8f, col);
    }
}

}  // namespace art
