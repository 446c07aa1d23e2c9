// The gallery's CGs (960×540, shown full screen by the viewer and as thumbnails in the cells).
// Variants of one CG are one moment seen again: the same drawing with one thing changed.

#include <cmath>
#include <string>

#include "Pictures.h"
#include "Scenery.h"

namespace art {
namespace {

// Builds the list of gallery pictures and holds the painters behind them. AddGallery stores a
// name, a size and a callable for each variant, so nothing is painted until a callable is run with
// a canvas. A painter works from back to front: later calls cover earlier ones, so the order of
// its statements is the depth of the scene. Differences between variants come from the number v,
// counted from 1, while fixed seeds keep the scattered details repeatable. The painters keep no
// state between calls and share only constants and helpers.
constexpr int kW = 960, kH = 540;
constexpr float kWf = 960, kHf = 540;

// A hooded figure seen from behind-left, lit from the lantern above: Morwen waiting.
void HoodedFigure(Canvas& c, float x, float base, float h, Rgba cloak, Rgba light) {
    const float w = h * 0.42f;
    c.FillPolygon({{x - w / 2, base},
                   {x - w * 0.32f, base - h * 0.6f},
                   {x - w * 0.22f, base - h * 0.86f},
                   {x, base - h},
                   {x + w * 0.22f, base - h * 0.86f},
                   {x + w * 0.32f, base - h * 0.6f},
                   {x + w / 2, base}},
                  cloak);
    c.FillPolygon({{x + w * 0.02f, base - h * 0.98f},
                   {x + w * 0.22f, base - h * 0.86f},
                   {x + w * 0.32f, base - h * 0.6f},
                   {x + w / 2, base},
                   {x + w * 0.3f, base},
                   {x + w * 0.14f, base - h * 0.6f}},
                  A(light, 0.35f));
    c.FillEllipse(x + w * 0.06f, base - h * 0.8f, w * 0.13f, h * 0.07f, Mix(pal::Skin, pal::Ink, 0.4f));
}

void Cg01(Canvas& c, int v) {
    c.VerticalGradient({pal::Ink, pal::Night, pal::Slate}, 0, 360);
    Rng rng(0xC601);
    if (v == 1) {
        TreeRow(c, rng, 330, 140, 220, 50, Mix(pal::Slate, pal::Pine, 0.5f));
        TreeRow(c, rng, 420, 220, 320, 90, pal::Pine);
        c.FillRect(0, 420, kW, kH, Mix(pal::Ink, pal::Pine, 0.3f));
        c.Glow(480, 250, 230, A(pal::Amber, 0.5f));
        Lantern(c, 480, 250, 0.9f);
        c.FillEllipse(480, 470, 160, 26, A(pal::Amber, 0.18f));
        HoodedFigure(c, 440, 470, 200, Mix(pal::Plum, pal::Ink, 0.3f), pal::Amber);
        Rain(c, 0xC611, 280, pal::Mist);
    } else {
        TreeRow(c, rng, 300, 200, 320, 80, Mix(pal::Slate, pal::Pine, 0.6f));
        c.Glow(640, 120, 320, A(pal::Amber, 0.6f));
        Lantern(c, 640, 110, 1.5f);
        // Close: her hood and face turned up to the light, above the dialogue text.
        const auto L = [](float y) { return y - 80; };
        c.FillPolygon(
            {{200, 540}, {230, L(330)}, {300, L(200)}, {400, L(150)}, {500, L(180)}, {560, L(300)}, {600, 540}},
            Mix(pal::Plum, pal::Ink, 0.35f));
        c.FillEllipse(420, L(320), 96, 118, pal::Skin);
        c.FillEllipse(470, L(300), 60, 100, A(pal::Amber, 0.25f));
        c.FillPolygon(
            {{320, L(330)}, {330, L(220)}, {420, L(190)}, {520, L(230)}, {530, L(300)}, {470, L(240)}, {380, L(250)}},
            Hex(0x3b2440));
        c.FillEllipse(400, L(330), 14, 8, pal::Plum);
        c.FillEllipse(468, L(326), 14, 8, pal::Plum);
        c.Line({420, L(392)}, {452, L(388)}, 4, Mix(pal::Ember, pal::Sepia, 0.5f));
        c.FillPolygon({{300, L(200)},
                       {400, L(140)},
                       {520, L(170)},
                       {580, L(300)},
                       {540, L(320)},
                       {500, L(200)},
                       {400, L(180)},
                       {330, L(240)}},
                      Mix(pal::Plum, pal::Ink, 0.15f));
        Rain(c, 0xC612, 320, pal::Mist);
    }
}

// The path through the pines: each step deeper the trees close in and the light ahead shrinks.
void Cg02(Canvas& c, int v) {
    const float depth = static_cast<float>(v - 1) / 4.0f;
    c.VerticalGradient({pal::Ink, Mix(pal::Night, pal::Ink, depth * 0.6f), Mix(pal::Slate, pal::Ink, depth * 0.5f)}, 0,
                       320);
    const float lightR = 110 - 70 * depth;
    c.Glow(480, 300, lightR * 2, A(pal::Mist, 0.4f - 0.2f * depth));
    c.FillCircle(480, 300, lightR * 0.18f, A(pal::Amber, 0.8f - 0.4f * depth));
    c.FillRect(0, 318, kWf, kHf, Mix(pal::Pine, pal::Ink, 0.6f));
    // The path: stepping stones narrowing to the light, the trees drawn over them.
    for (int k = 0; k < 10; ++k) {
        const float t = static_cast<float>(k) / 9.0f;
        const float y = 530 - 200 * std::pow(t, 0.7f), x = 480 + 28 * std::sin(t * 3.2f + depth * 2);
        const float rx = 52 * (1 - t) + 5;
        c.FillEllipse(x, y, rx, rx * 0.32f, A(Mix(pal::Slate, pal::Mist, 0.25f), 0.55f - 0.3f * t));
    }
    Rng rng(0xC620 + static_cast<std::uint32_t>(v));
    const int rows = 3 + v;
    for (int r = 0; r < rows; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(rows - 1);
        const float base = 310 + 220 * t * t;
        const float h = 150 + 420 * t;
        const float gap = (180 - 100 * depth) * (0.3f + t);
        const Rgba col = Mix(Mix(pal::Slate, pal::Pine, 0.5f), pal::Ink, t * (0.6f + 0.3f * depth));
        for (int side = -1; side <= 1; side += 2) {
            const float x = 480 + static_cast<float>(side) * (gap + rng.Uniform(0, 60) * (1 + t));
            PineTree(c, x, base, h, col);
            PineTree(c, x + static_cast<float>(side) * h * 0.35f, base + 8, h * 0.9f, col);
        }
    }
    c.FillRect(0, 530, kW, kH, pal::Ink);
    Rain(c, 0xC62A + static_cast<std::uint32_t>(v), 120 + 40 * v, pal::Mist);
}

void Cg03(Canvas& c) {
    c.VerticalGradient({Hex(0x1a120c), Hex(0x2a1c12)});
    // The hearth close up: an arch of stones around a big fire.
    Rng rng(0xC630);
    for (float y = 20; y < 540; y += 44)
        for (float x = static_cast<float>(static_cast<int>(y) / 44 % 2) * 40.0f - 40; x < static_cast<float>(kW);
             x += 84)
            c.RoundRect(x, y, x + 78, y + 38, 8, Mix(Hex(0x3a2c26), Hex(0x6a5a50), rng.Uniform(0, 0.5f)));
    c.RoundRect(200, 40, 760, 420, 220, pal::Ink);
    c.FillRect(200, 260, 760, 420, pal::Ink);
    c.Glow(480, 320, 360, A(pal::Amber, 0.45f));
    for (int i = 0; i < 4; ++i)
        c.FillPolygon({{300.0f + 90 * static_cast<float>(i), 395},
                       {420.0f + 80 * static_cast<float>(i), 365},
                       {430.0f + 80 * static_cast<float>(i), 385},
                       {310.0f + 90 * static_cast<float>(i), 415}},
                      Hex(0x3a2418));
    Flame(c, 400, 385, 150, 0.9f);
    Flame(c, 480, 390, 220, 1.0f);
    Flame(c, 560, 385, 140, 0.85f);
    Flame(c, 440, 390, 100, 0.8f);
    Rng sparks(0xC631);
    for (int i = 0; i < 30; ++i)
        c.FillCircle(sparks.Uniform(330, 630), sparks.Uniform(70, 250), sparks.Uniform(1.2f, 2.8f),
                     A(pal::Amber, sparks.Uniform(0.5f, 1.0f)));
    // The hearth stone in front, dark under the dialogue.
    c.FillRect(140, 415, 820, 540, Hex(0x2a1c14));
    c.FillRect(140, 415, 820, 421, Hex(0x4a3a30));
}

// The festival: variant n has n lanterns released over the lake.
void Cg04(Canvas& c, int n) {
    c.VerticalGradient({pal::Ink, pal::Night, Mix(pal::Slate, pal::Plum, 0.3f)}, 0, 330);
    Stars(c, 0xC640, 90, 240, pal::Moon);
    Hills(c, 320, 16, 0.007f, 1.4f, Mix(pal::Slate, pal::Ink, 0.5f));
    Water(c, 330, Mix(pal::Slate, pal::Night, 0.4f), pal::Ink, 0xC641);
    // Boats on the shore with lanterns still to go, the village's lights behind.
    Rng rng(0xC642);
    struct Spot {
        float x, y, s;
    };
    Spot spots[9];
    for (int i = 0; i < 9; ++i) spots[i] = {rng.Uniform(120, 840), rng.Uniform(60, 270), rng.Uniform(14, 24)};
    for (int i = 0; i < n; ++i) {
        SkyLantern(c, spots[i].x, spots[i].y, spots[i].s, 1.0f);
        Reflection(c, spots[i].x, 336 + (270 - spots[i].y) * 0.2f, 60, spots[i].s * 0.6f, A(pal::Amber, 0.55f),
                   0xC650 + static_cast<std::uint32_t>(i));
    }
    // The jetty and the two who release them.
    c.FillPolygon({{0, 470}, {560, 470}, {560, 490}, {0, 490}}, Mix(pal::Sepia, pal::Ink, 0.45f));
    for (float x = 20; x < 560; x += 90) c.FillRect(x, 490, x + 10, 540, Mix(pal::Sepia, pal::Ink, 0.6f));
    HoodedFigure(c, 380, 470, 130, Mix(pal::Plum, pal::Ink, 0.3f), pal::Amber);
    HoodedFigure(c, 300, 470, 145, Mix(pal::Teal, pal::Ink, 0.5f), pal::Amber);
    if (n < 9) SkyLantern(c, 350, 380, 11, 0.8f);
}

void Cg05(Canvas& c, int v) {
    c.VerticalGradient({pal::Ink, Mix(pal::Night, pal::Plum, 0.4f), pal::Plum}, 0, 500);
    Stars(c, 0xC651, 70, 200, pal::Moon);
    Rng rng(0xC652);
    TreeRow(c, rng, 395, 180, 300, 80, Mix(pal::Plum, pal::Ink, 0.6f));
    DrawShrineGate(c, 480, 400, 1.0f, v == 2 ? 1.0f : 0.0f);
    c.FillRect(0, 400, kWf, kHf, Mix(pal::Slate, pal::Ink, 0.5f));
    if (v == 2) c.FillPolygon({{340, 540}, {620, 540}, {560, 400}, {400, 400}}, A(pal::Amber, 0.16f));
}

// Hands: Kai's (teal sleeve, from the left) reaching for Morwen's (plum sleeve, from the right).
void Hand(Canvas& c, float x, float y, float dir, float curl, Rgba sleeve, Rgba skin) {
    // Forearm from the edge to the wrist at (x, y); fingers point along dir (+1 right, -1 left).
    const float edge = dir > 0 ? -20.0f : kW + 20.0f;
    c.FillPolygon({{edge, y - 70}, {x - dir * 40, y - 44}, {x - dir * 40, y + 44}, {edge, y + 90}}, sleeve);
    c.FillRect(std::min(x - dir * 44, x - dir * 40), y - 46, std::max(x - dir * 44, x - dir * 40) + 0.01f, y + 46,
               Mix(sleeve, pal::Moon, 0.2f));
    c.FillEllipse(x + dir * 22, y, 48, 38, skin);
    for (int f = 0; f < 4; ++f) {
        const float fy = y - 27 + 18 * static_cast<float>(f);
        const float len = (62 - 6 * std::abs(static_cast<float>(f) - 1.3f) * 2) * (1 - 0.55f * curl);
        c.Line({x + dir * 50, fy}, {x + dir * (50 + len), fy + 6 * curl}, 15, skin);
        c.FillCircle(x + dir * (50 + len), fy + 6 * curl, 7.5f, skin);
    }
    // The creases between the fingers and across the palm.
    const Rgba crease = Mix(skin, pal::Sepia, 0.35f);
    for (int f = 0; f < 3; ++f) {
        const float fy = y - 27 + 18 * static_cast<float>(f) + 9;
        c.Line({x + dir * 54, fy}, {x + dir * (62 + 30 * (1 - curl)), fy + 6 * curl}, 1.6f, crease);
    }
    c.Line({x + dir * 4, y + 16}, {x + dir * 40, y + 6}, 1.6f, crease);
    c.Line({x + dir * 10, y - 34}, {x + dir * 60, y - 62 + 30 * curl}, 15, Mix(skin, pal::Sepia, 0.12f));
}

void Cg06(Canvas& c, int v) {
    c.VerticalGradient({pal::Ink, pal::Night});
    c.Glow(480, 270, 360, A(pal::Amber, v == 2 ? 0.4f : 0.25f));
    Rain(c, 0xC660, 160, pal::Mist);
    const Rgba skinKai = Mix(pal::Skin, pal::Sepia, 0.15f), skinMorwen = pal::Skin;
    if (v == 1) {
        Hand(c, 340, 300, 1, 0.1f, pal::Teal, skinKai);
        Hand(c, 660, 262, -1, 0.35f, Hex(0x3b2c4f), skinMorwen);
    } else {
        // Clasped: her fingers close over his palm, his thumb over the back of her hand.
        c.Glow(490, 282, 160, A(pal::Amber, 0.3f));
        Hand(c, 430, 290, 1, 0.7f, pal::Teal, skinKai);
        Hand(c, 552, 272, -1, 0.75f, Hex(0x3b2c4f), skinMorwen);
        c.Line({440, 262}, {500, 246}, 16, Mix(skinKai, pal::Sepia, 0.12f));
        c.FillCircle(500, 246, 8, Mix(skinKai, pal::Sepia, 0.12f));
    }
}

// The storm over the lake in four stages: clouds gather, rain comes, lightning, then the worst of it.
void Cg07(Canvas& c, int v) {
    const float s = static_cast<float>(v - 1) / 3.0f;
    c.VerticalGradient({Mix(pal::Night, pal::Ink, s), Mix(pal::Slate, pal::Ink, s * 0.6f),
                        Mix(pal::Mist, pal::Slate, 0.5f + 0.4f * s)},
                       0, 320);
    for (int layer = 0; layer < v + 1; ++layer)
        Clouds(c, 40 + 45.0f * static_cast<float>(layer), 50,
               A(Mix(pal::Slate, pal::Ink, 0.3f + 0.15f * static_cast<float>(layer)), 0.85f),
               0xC670 + static_cast<std::uint32_t>(layer), 10);
    if (v >= 3) {
        // A bolt from the clouds to the far shore.
        Rng bolt(0xC67B);
        Pt p{620, 120};
        while (p.y < 300) {
            const Pt q{p.x + bolt.Uniform(-30, 24), p.y + bolt.Uniform(20, 40)};
            c.Line(p, q, v == 3 ? 5.0f : 3.5f, pal::Moon);
            p = q;
        }
        c.Glow(620, 200, 300, A(pal::Moon, v == 3 ? 0.35f : 0.15f));
    }
    Hills(c, 310, 14, 0.008f, 0.5f, Mix(pal::Pine, pal::Ink, 0.6f));
    Water(c, 315, Mix(pal::Slate, pal::Ink, 0.3f), pal::Ink, 0xC67C);
    // Waves grow with the storm.
    Rng waves(0xC67D);
    for (int i = 0; i < 10 * v; ++i) {
        const float x = waves.Uniform(0, kW), y = waves.Uniform(340, 530);
        c.FillPolygon({{x - 20 - 6 * s * 10, y}, {x, y - 6 - 10 * s}, {x + 20 + 6 * s * 10, y}},
                      A(pal::Mist, 0.15f + 0.15f * s));
    }
    if (v >= 2) Rain(c, 0xC67E, 70 * (v - 1), pal::Mist);
}

void Cg08(Canvas& c) {
    // The table from above: planks, the diary open on it, a candle and its light.
    c.FillRect(0, 0, kW, kH, Hex(0x3a2a1c));
    Rng rng(0xC680);
    for (float y = 0; y < kH; y += 60) {
        c.FillRect(0, y, kW, y + 3, Hex(0x241810));
        for (int k = 0; k < 5; ++k) {
            const float x = rng.Uniform(0, kW);
            c.Line({x, y + 20}, {x + rng.Uniform(60, 160), y + 22}, 2, A(Hex(0x241810), 0.5f));
        }
    }
    c.Glow(760, 100, 420, A(pal::Amber, 0.3f));
    c.RoundRect(218, 58, 758, 398, 12, A(pal::Ink, 0.5f));
    c.RoundRect(200, 40, 740, 380, 12, Hex(0x5a2a2a));
    c.RoundRect(214, 50, 726, 370, 8, pal::Parchment);
    c.FillRect(466, 50, 474, 370, A(pal::Sepia, 0.35f));
    for (float y = 90; y < 350; y += 28) {
        c.FillRect(240, y, 450, y + 1.5f, A(pal::Teal, 0.3f));
        c.FillRect(490, y, 700, y + 1.5f, A(pal::Teal, 0.3f));
    }
    Rng ink(0xC681);
    for (float y = 80; y < 340; y += 28)
        for (float x = 244; x < 440; x += ink.Uniform(18, 40))
            c.Line({x, y}, {x + ink.Uniform(10, 28), y + ink.Uniform(-1, 1)}, 2, A(pal::Sepia, 0.8f));
    c.Text(496, 80, "DAY 4", 3, A(pal::Sepia, 0.9f));
    PineTree(c, 580, 340, 160, A(pal::Pine, 0.5f));
    PineTree(c, 650, 340, 130, A(pal::Pine, 0.5f));
    // The ribbon and the candle.
    c.Line({470, 370}, {492, 450}, 8, Mix(pal::Ember, pal::Ink, 0.3f));
    c.FillCircle(820, 130, 46, Hex(0x6a5a50));
    c.FillCircle(820, 130, 22, pal::Parchment);
    Flame(c, 820, 126, 40, 1.0f);
}

// The seven variants pass 0.125 to 0.875, leaving out both ends of the range.
void Cg09(Canvas& c, int v) { DrawBellTower(c, static_cast<float>(v) / 8.0f, 0xC690); }

// Passes 10, 6 and 2 for the three variants.
void Cg10(Canvas& c, int v) { DrawVillage(c, 10 - 4 * (v - 1), 0xC6A0); }

// Sunrise on the hill in six stages, from the last of the night to full morning.
void Cg11(Canvas& c, int v) {
    const float t = static_cast<float>(v - 1) / 5.0f;
    const Rgba top = Mix(Hex(0x16213e), Hex(0x3f7fa8), t);
    const Rgba mid = Mix(Hex(0x5b3a6b), Hex(0x7fb8c8), t);
    const Rgba low = Mix(Hex(0xd9624a), Hex(0xf6e6c0), t);
    c.VerticalGradient({top, mid, low}, 0, 380);
    c.FillRect(0, 379, kWf, kHf, low);
    if (v <= 2) Stars(c, 0xC6B0, 60 - 25 * (v - 1), 200, pal::Moon);
    const float sunY = 400 - 260 * t;
    c.Glow(620, sunY, 220, A(Hex(0xffd9a0), 0.4f + 0.2f * t));
    c.FillCircle(620, sunY, 46, Mix(Hex(0xff9a6a), Hex(0xfff6dc), t));
    Hills(c, 366, 30, 0.005f, 1.1f, Mix(Hex(0x3a2a4a), Hex(0x527c6a), t));
    Hills(c, 404, 14, 0.003f, 3.2f, Mix(Hex(0x1f1a30), Hex(0x2a4a40), t));
    // The two on the hilltop, watching.
    HoodedFigure(c, 300, 404, 110, Mix(pal::Plum, pal::Ink, 0.5f - 0.3f * t), Hex(0xffd9a0));
    HoodedFigure(c, 350, 406, 124, Mix(pal::Teal, pal::Ink, 0.5f - 0.3f * t), Hex(0xffd9a0));
}

// The ember dusk: the lantern burning out in four stages, the last only smoke. The lantern hangs at
// the left edge: the story stands its people at the centre and either side, and the smoke must not
// rise out of anyone's head.
void Cg12(Canvas& c, int v) {
    const float life = 1.0f - static_cast<float>(v - 1) / 3.0f;
    const float x = 120;
    c.VerticalGradient({Hex(0x1a0a14), Mix(Hex(0x2a0e18), Hex(0x5a1a26), life), Mix(Hex(0x3a1420), pal::Ember, life)},
                       0, 400);
    c.FillRect(0, 399, kWf, kHf, Mix(Hex(0x3a1420), pal::Ember, life * 0.5f));
    Clouds(c, 90, 40, A(Hex(0x2a0c16), 0.8f), 0xC6C0, 10);
    Hills(c, 398, 18, 0.005f, 2.4f, Hex(0x3a1420));
    c.FillRect(0, 440, kW, kH, Hex(0x12080e));
    c.Glow(x, 250, 190 * life + 40, A(pal::Amber, 0.5f * life + 0.05f));
    c.Line({x, 140}, {x, 540}, 10, pal::Ink);
    c.Line({x - 40, 150}, {x + 40, 150}, 8, pal::Ink);
    c.RoundRect(x - 34, 190, x + 34, 300, 8, Mix(Hex(0x3a1a1a), pal::Amber, life * 0.8f));
    c.FillRect(x - 40, 180, x + 40, 194, pal::Ink);
    c.FillRect(x - 40, 296, x + 40, 310, pal::Ink);
    Flame(c, x, 290, 70, life);
    // The smoke leans away from the middle of the picture as it rises.
    if (v >= 3)
        for (int i = 0; i < 7; ++i)
            c.FillCircle(x - 6.0f * static_cast<float>(i) + 10.0f * std::sin(static_cast<float>(i) * 1.3f),
                         170 - 24.0f * static_cast<float>(i), 8 + 4.0f * static_cast<float>(i),
                         A(pal::Mist, 0.06f * static_cast<float>(v - 1)));
    Rng sparks(0xC6C1);
    const int count = 50 - 12 * (v - 1);
    for (int i = 0; i < count; ++i)
        c.FillCircle(sparks.Uniform(20, 300), sparks.Uniform(60, 420), sparks.Uniform(1.0f, 2.4f),
                     A(pal::Amber, sparks.Uniform(0.3f, 0.9f) * (0.3f + 0.7f * life)));
    Rain(c, 0xC6C2, 180, Hex(0xc08080));
}

}  // namespace

void AddGallery(std::vector<Picture>& all) {
    const auto add = [&all](const std::string& folder, const std::string& id, int variants,
                            void (*draw)(Canvas&, int)) {
        for (int v = 1; v <= variants; ++v)
            all.push_back({folder + id + "_" + std::to_string(v), kW, kH, [draw, v](Canvas& c) {
                               c.FillRect(0, 0, kWf, kHf, pal::Ink);  // opaque under everything
                               draw(c, v);
                           }});
    };
    const std::string common = "Unlockables/CG/", ending = "Backgrounds/MainBackground/CG/";
    add(common, "cg01", 2, Cg01);
    add(common, "cg02", 5, Cg02);
    all.push_back({common + "cg03_1", kW, kH, Cg03});
    add(common, "cg04", 9, Cg04);
    add(common, "cg05", 2, Cg05);
    add(common, "cg06", 2, Cg06);
    add(common, "cg07", 4, Cg07);
    all.push_back({common + "cg08_1", kW, kH, Cg08});
    add(common, "cg09", 7, Cg09);
    add(common, "cg10", 3, Cg10);
    add(ending, "cg11", 6, Cg11);
    add(ending, "cg12", 4, Cg12);
}

}  // namespace art
