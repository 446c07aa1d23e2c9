// The story's backgrounds (960×540): every place of the demo and the three endings' skies. The
// lower third stays dark enough for the dialogue box's white text.

#include <cmath>

#include "Pictures.h"
#include "Scenery.h"

namespace art {
namespace {

float W(const Canvas& c) { return static_cast<float>(c.width()); }
float H(const Canvas& c) { return static_cast<float>(c.height()); }

// Each row is a dark seam, a light band over 0.4 of its height and two joints at random places;
// the seed fixes those. step must be above 0 or the loop never ends. Rows are not cut at y1: with
// 400 and a step of 36 the last starts at 396 and its joints reach 432, which Cabin's floor later
// covers.
void Planks(Canvas& c, float x0, float y0, float x1, float y1, Rgba wood, float step, std::uint32_t seed) {
    c.FillRect(x0, y0, x1, y1, wood);
    Rng rng(seed);
    for (float y = y0; y < y1; y += step) {
        c.FillRect(x0, y, x1, y + 2, Mix(wood, pal::Ink, 0.45f));
        c.FillRect(x0, y + 2, x1, y + step * 0.4f, A(Mix(wood, pal::Amber, 0.2f), 0.25f));
        for (int k = 0; k < 2; ++k) {
            const float x = rng.Uniform(x0, x1);
            c.FillRect(x, y, x + 2, y + step, Mix(wood, pal::Ink, 0.35f));
        }
    }
}

void Cabin(Canvas& c) {
    const Rgba wood = Mix(pal::Sepia, pal::Ink, 0.35f);
    Planks(c, 0, 0, W(c), 400, wood, 36, 0xCAB1);
    // The window on the left: rain over the pines outside.
    c.FillRect(96, 70, 336, 290, Mix(pal::Sepia, pal::Ink, 0.6f));
    // The gradient has no left or right limit and wipes the wall from 80 to 280 across the whole
    // picture, so the wood around the window is laid again below.
    c.VerticalGradient({pal::Ink, pal::Night}, 80, 280);
    c.FillRect(0, 280, 96, 400, wood);
    Planks(c, 0, 0, 96, 400, wood, 36, 0xCAB2);
    Planks(c, 336, 0, W(c), 400, wood, 36, 0xCAB3);
    Planks(c, 96, 0, 336, 80, wood, 36, 0xCAB4);
    Planks(c, 96, 280, 336, 400, wood, 36, 0xCAB5);
    for (int i = 0; i < 5; ++i)
        PineTree(c, 110 + 55.0f * static_cast<float>(i), 282, 120 + 20.0f * static_cast<float>(i % 2), pal::Pine);
    // A generator for each drop, so a drop's place depends on its index alone.
    for (int i = 0; i < 40; ++i) {
        Rng rng(0xDA0 + static_cast<std::uint32_t>(i));
        const float x = rng.Uniform(100, 330), y = rng.Uniform(84, 270);
        c.Line({x, y}, {x + 3, y + 12}, 1.2f, A(pal::Mist, 0.35f));
    }
    // The frame goes on after the trees and the rain, which puts them behind the bars and hides
    // their lower ends under the sill.
    c.FillRect(96, 70, 336, 80, pal::Sepia);
    c.FillRect(96, 280, 336, 292, pal::Sepia);
    c.FillRect(210, 80, 222, 280, pal::Sepia);
    c.FillRect(96, 175, 336, 185, pal::Sepia);
    // The hearth on the right: stone, fire, its light on the floor.
    c.FillRect(600, 120, 880, 430, Mix(pal::Slate, pal::Sepia, 0.5f));
    Rng stones(0x570E);
    // The integer division by 28 shifts every second row by 20: y 126 gives 4 and no shift, y 154
    // gives 5 and a shift. The min keeps the last stone of a row inside 874.
    for (float y = 126; y < 420; y += 28)
        for (float x = 606 + static_cast<float>(static_cast<int>(y) / 28 % 2) * 20.0f; x < 870; x += 44)
            c.RoundRect(x, y, std::min(x + 38, 874.0f), y + 22, 5,
                        Mix(pal::Slate, pal::Mist, stones.Uniform(0.05f, 0.22f)));
    // The radius of 70 gives the arch; the next line squares off the lower part.
    c.RoundRect(650, 250, 830, 430, 70, pal::Ink);
    c.FillRect(650, 330, 830, 430, pal::Ink);
    c.FillRect(580, 226, 900, 250, pal::Sepia);
    Flame(c, 700, 420, 90, 0.9f);
    Flame(c, 745, 420, 130, 1.0f);
    Flame(c, 785, 420, 80, 0.8f);
    // Drawn over the flames' feet at 420 so that they rise from behind the log.
    c.FillRect(680, 414, 810, 424, Mix(pal::Sepia, pal::Ink, 0.4f));
    // Floor.
    Planks(c, 0, 400, W(c), H(c), Mix(pal::Sepia, pal::Ink, 0.55f), 28, 0xF100);
    c.Glow(740, 450, 300, A(pal::Amber, 0.28f));
    // A table with a candle at the left.
    c.FillRect(140, 360, 420, 378, pal::Sepia);
    c.FillRect(160, 378, 176, 470, Mix(pal::Sepia, pal::Ink, 0.3f));
    c.FillRect(384, 378, 400, 470, Mix(pal::Sepia, pal::Ink, 0.3f));
    c.FillRect(270, 318, 284, 360, pal::Parchment);
    Flame(c, 277, 318, 18, 1.0f);
    // The last glow lies over everything, the table included.
    c.Glow(740, 300, 420, A(pal::Amber, 0.12f));
}

// The stone gate of the old shrine in a clearing, steps leading up, pines around.
void ShrineGate(Canvas& c, float cx, float base, float s, Rgba wood, float open) {
    // Every length is a multiple of s, measured from cx and up from base, so the gate grows from
    // its foot: a scale of 0.85 makes half 161.5.
    const float half = 190 * s;
    // Beyond the gate: light when it is open.
    if (open > 0) {
        // Painted first, so posts and doors stand in front of the light; open runs from 0 (shut)
        // to 1.
        c.Glow(cx, base - 150 * s, 260 * s, A(pal::Amber, 0.5f * open));
        c.FillRect(cx - half * 0.8f, base - 300 * s, cx + half * 0.8f, base,
                   A(Mix(pal::Amber, pal::Parchment, 0.5f), 0.55f * open));
    }
    const Rgba dark = Mix(wood, pal::Ink, 0.35f);
    c.FillRect(cx - half, base - 330 * s, cx - half + 34 * s, base, wood);
    c.FillRect(cx + half - 34 * s, base - 330 * s, cx + half, base, wood);
    c.FillPolygon({{cx - half - 70 * s, base - 350 * s},
                   {cx + half + 70 * s, base - 350 * s},
                   {cx + half + 50 * s, base - 322 * s},
                   {cx - half - 50 * s, base - 322 * s}},
                  wood);
    c.FillPolygon({{cx - half - 80 * s, base - 382 * s},
                   {cx, base - 392 * s},
                   {cx + half + 80 * s, base - 382 * s},
                   {cx + half + 76 * s, base - 358 * s},
                   {cx - half - 76 * s, base - 358 * s}},
                  dark);
    c.FillRect(cx - half - 10 * s, base - 290 * s, cx + half + 10 * s, base - 270 * s, wood);
    c.FillRect(cx - 18 * s, base - 350 * s, cx + 18 * s, base - 290 * s, dark);
    // The doors: closed they meet in the middle, open they fold back to the posts.
    const float door = (half - 34 * s) * (1 - 0.85f * open);
    const Rgba panel = Mix(pal::Plum, pal::Ink, 0.35f);
    // At scale 1 a doorway half is 190 - 34 = 156 wide: shut, each leaf covers all of it; fully
    // open, 0.15 * 156 = 23.4 stays beside the post.
    c.FillRect(cx - half + 34 * s, base - 270 * s, cx - half + 34 * s + door, base, panel);
    c.FillRect(cx + half - 34 * s - door, base - 270 * s, cx + half - 34 * s, base, panel);
    // The seam and the handles sit at the middle and do not move with the leaves, so they are
    // dropped from half open on.
    if (open < 0.5f) {
        c.FillRect(cx - 3 * s, base - 270 * s, cx + 3 * s, base, pal::Ink);
        c.FillCircle(cx - 20 * s, base - 130 * s, 7 * s, pal::Amber);
        c.FillCircle(cx + 20 * s, base - 130 * s, 7 * s, pal::Amber);
    }
    // Paper streamers on the crossbeam.
    for (int i = -2; i <= 2; ++i) {
        // Drawn after the doors to hang in front of them, from the crossbeam's lower edge at 270 *
        // s.
        const float x = cx + static_cast<float>(i) * 60 * s;
        c.FillPolygon({{x - 8 * s, base - 270 * s},
                       {x + 8 * s, base - 270 * s},
                       {x + 4 * s, base - 215 * s},
                       {x - 4 * s, base - 225 * s}},
                      A(pal::Parchment, 0.85f));
    }
}

void Shrine(Canvas& c) {
    c.VerticalGradient({pal::Ink, Mix(pal::Night, pal::Plum, 0.4f), pal::Plum}, 0, 420);
    Stars(c, 0x5A1, 90, 220, pal::Moon);
    c.Glow(200, 110, 120, A(pal::Mist, 0.3f));
    c.FillCircle(200, 110, 26, pal::Moon);
    // Both tree rows draw from this generator, so changing the far one can also alter the near one
    // at the end.
    Rng rng(0x5A2);
    TreeRow(c, rng, 400, 160, 240, 60, Mix(pal::Plum, pal::Ink, 0.55f));
    // Steps up to the gate.
    for (int i = 0; i < 6; ++i) {
        // Steps widen towards the viewer: the top one runs from x 420 to 540 at y 420, the sixth
        // from 330 to 630 at y 520 and ends at the bottom edge.
        const float y = 420 + static_cast<float>(i) * 20, inset = 120 - static_cast<float>(i) * 18;
        c.FillRect(300 + inset, y, 660 - inset, y + 20,
                   Mix(pal::Slate, pal::Mist, 0.22f - 0.03f * static_cast<float>(i)));
        c.FillRect(300 + inset, y + 16, 660 - inset, y + 20, A(pal::Ink, 0.6f));
    }
    c.FillRect(0, 400, 300, H(c), Mix(pal::Pine, pal::Ink, 0.5f));
    c.FillRect(660, 400, W(c), H(c), Mix(pal::Pine, pal::Ink, 0.5f));
    ShrineGate(c, 480, 420, 0.85f, Mix(pal::Ember, pal::Sepia, 0.45f), 0);
    Lantern(c, 250, 330, 0.6f);
    Lantern(c, 710, 330, 0.6f);
    // Last and tallest, so these trees stand in front of the whole scene.
    TreeRow(c, rng, 540, 380, 480, 260, Mix(pal::Ink, pal::Pine, 0.2f));
}

void Lake(Canvas& c) {
    c.VerticalGradient({pal::Ink, pal::Night, pal::Slate}, 0, 300);
    Stars(c, 0x1A4E, 120, 240, pal::Moon);
    c.Glow(640, 120, 140, A(pal::Mist, 0.35f));
    c.FillCircle(640, 120, 34, pal::Moon);
    Hills(c, 290, 18, 0.008f, 0.5f, Mix(pal::Slate, pal::Ink, 0.5f));
    Rng rng(0x1A4F);
    TreeRow(c, rng, 300, 40, 80, 26, Mix(pal::Pine, pal::Ink, 0.4f));
    Water(c, 300, Mix(pal::Slate, pal::Night, 0.4f), pal::Ink, 0x1A50);
    // Same x as the moon; move both together.
    Reflection(c, 640, 304, 200, 26, A(pal::Moon, 0.7f), 0x1A51);
    // A jetty reaching out from the near shore, a lantern at its end.
    c.FillPolygon({{120, 540}, {260, 540}, {300, 420}, {270, 420}}, Mix(pal::Sepia, pal::Ink, 0.4f));
    for (int i = 0; i < 6; ++i) {
        const float t = static_cast<float>(i) / 5;
        // Boards shrink with distance: at t = 0 one spans x 126 to 272 at y 524, at t = 1 x 276 to
        // 302 at y 424.
        c.FillRect(126 + 150 * t, 430 + 100 * (1 - t) - 6, 272 + 30 * t, 430 + 100 * (1 - t) - 2,
                   Mix(pal::Sepia, pal::Ink, 0.6f));
    }
    Lantern(c, 286, 360, 0.55f);
    Reflection(c, 300, 430, 100, 10, A(pal::Amber, 0.6f), 0x1A52);
    c.FillPolygon({{0, 470}, {140, 500}, {110, 540}, {0, 540}}, pal::Ink);
}

// litOf10 counts the lit houses out of six far and four near ones. Nothing checks it: 0 or less
// leaves all dark, and more than 10 acts like 10.
void VillageScene(Canvas& c, int litOf10, std::uint32_t seed) {
    c.VerticalGradient({pal::Ink, pal::Night, Mix(pal::Slate, pal::Plum, 0.3f)}, 0, 360);
    Stars(c, seed, 110, 200, pal::Moon);
    c.FillCircle(820, 80, 22, A(pal::Moon, 0.9f));
    Hills(c, 330, 24, 0.005f, 2.0f, Mix(pal::Slate, pal::Ink, 0.4f));
    Rng rng(seed + 1);
    // Two rows of houses: the far row small, the near row along the lane.
    int lit = litOf10;
    const Rgba farWall = Mix(pal::Slate, pal::Ink, 0.3f), nearWall = Mix(pal::Sepia, pal::Slate, 0.4f);
    for (int i = 0; i < 6; ++i) {
        const float x = 40 + 150.0f * static_cast<float>(i) + rng.Uniform(-10, 10);
        // The counter falls by one for each house, lit or not, so light is handed out from the
        // left, the far row first: 8 lights the six far houses and two near ones.
        House(c, x, 360, 100, 60, farWall, Mix(pal::Plum, pal::Ink, 0.5f), 2, lit-- > 0 ? (i % 2 ? 1 : 2) : 0);
    }
    c.FillRect(0, 360, W(c), H(c), Mix(pal::Slate, pal::Ink, 0.55f));
    for (int i = 0; i < 4; ++i) {
        const float x = 10 + 250.0f * static_cast<float>(i);
        // Continues with what the far row left in lit; even houses get 3, odd ones 2.
        House(c, x, 450, 190, 130, nearWall, Mix(pal::Ember, pal::Ink, 0.55f), 3, lit-- > 0 ? 3 - i % 2 : 0);
    }
    // The lane between them, wet from the rain.
    c.FillRect(0, 450, W(c), H(c), Mix(pal::Ink, pal::Slate, 0.3f));
    c.FillPolygon({{380, 540}, {580, 540}, {520, 450}, {440, 450}}, Mix(pal::Slate, pal::Mist, 0.12f));
    c.FillRect(0, 450, W(c), 458, A(pal::Ink, 0.5f));
}

void Village(Canvas& c) {
    VillageScene(c, 10, 0x71A6);
    Lantern(c, 480, 400, 0.5f);
}

void BellTowerScene(Canvas& c, float phase, std::uint32_t seed) {
    c.VerticalGradient({pal::Ink, pal::Night, pal::Slate}, 0, 420);
    c.FillRect(0, 419, W(c), H(c), pal::Slate);
    Stars(c, seed, 140, 300, pal::Moon);
    // Strongest at phase 0.5 with 0.4, and 0.1 at both 0 and 1; just beyond that range the sine
    // turns negative.
    c.Glow(720, 130, 130, A(pal::Mist, 0.1f + 0.3f * std::sin(kPi * phase)));
    MoonPhase(c, 720, 130, 46, phase, pal::Moon, Mix(pal::Slate, pal::Night, 0.3f));
    Hills(c, 430, 40, 0.004f, 0.2f, Mix(pal::Pine, pal::Ink, 0.5f));
    // The tower: a stone shaft, an open belfry with the bell, a pointed roof.
    const float cx = 400;
    const Rgba stone = Mix(pal::Slate, pal::Mist, 0.18f), shade = Mix(pal::Slate, pal::Ink, 0.4f);
    c.FillRect(cx - 60, 170, cx + 60, 440, stone);
    c.FillRect(cx + 20, 170, cx + 60, 440, shade);
    for (float y = 190; y < 440; y += 30) c.FillRect(cx - 60, y, cx + 60, y + 2, A(pal::Ink, 0.35f));
    c.FillRect(cx - 72, 90, cx + 72, 170, stone);
    // Same way of making an arch as the hearth: round the box, then square its lower half.
    c.RoundRect(cx - 50, 100, cx + 50, 168, 40, pal::Ink);
    c.FillRect(cx - 50, 130, cx + 50, 168, pal::Ink);
    c.FillPolygon({{cx - 28, 152}, {cx - 22, 118}, {cx, 108}, {cx + 22, 118}, {cx + 28, 152}}, pal::Amber);
    c.FillCircle(cx, 156, 6, Mix(pal::Amber, pal::Sepia, 0.4f));
    c.FillPolygon({{cx - 86, 92}, {cx, 10}, {cx + 86, 92}}, Mix(pal::Plum, pal::Ink, 0.3f));
    c.FillRect(cx - 86, 86, cx + 86, 96, shade);
    c.FillRect(cx - 16, 300, cx + 16, 440, pal::Ink);
    c.RoundRect(cx - 16, 290, cx + 16, 330, 14, pal::Ink);
    // A seed apart from the stars' own; the row is painted last, in front of the tower's foot.
    Rng rng(seed + 7);
    TreeRow(c, rng, 470, 160, 260, 110, Mix(pal::Ink, pal::Pine, 0.3f));
}

void BellTower(Canvas& c) { BellTowerScene(c, 0.38f, 0xBE11); }

// The first ending: dawn over the lake, rose and gold, the night's lantern still lit on the shore.
void Dawn(Canvas& c) {
    // The ridge, waterline, shore and pine have the same numbers as in Ed in Movies.cpp, so the
    // two show the same place; change both.
    c.VerticalGradient({Hex(0x2b2d5a), Hex(0x9a5a7a), Hex(0xf0a86a), Hex(0xf6cf8e)}, 0, 330);
    Clouds(c, 120, 22, A(Hex(0xf4b8a0), 0.45f), 0xDA1, 8);
    c.Glow(480, 330, 240, A(Hex(0xffd9a0), 0.6f));
    c.FillCircle(480, 330, 60, Hex(0xffe6b8));
    Hills(c, 320, 26, 0.006f, 1.2f, Hex(0x4a3a5a));
    Water(c, 330, Hex(0x9a6478), Hex(0x1a1628), 0xDA2);
    Reflection(c, 480, 334, 80, 50, A(Hex(0xffe0b0), 0.9f), 0xDA3);
    c.FillPolygon({{0, 430}, {300, 470}, {360, 540}, {0, 540}}, Hex(0x1f1a30));
    PineTree(c, 90, 470, 300, Hex(0x1f1a30));
    Lantern(c, 250, 400, 0.55f);
}

// The second ending: a red dusk in the rain, embers rising where the lantern burned out.
void Ember(Canvas& c) {
    c.VerticalGradient({Hex(0x1a0a14), Hex(0x5a1a26), pal::Ember}, 0, 380);
    c.FillRect(0, 379, W(c), H(c), pal::Ember);
    Clouds(c, 80, 40, A(Hex(0x2a0c16), 0.8f), 0xE1, 10);
    c.Glow(640, 360, 220, A(Hex(0xff8a5a), 0.45f));
    c.FillCircle(640, 370, 50, Hex(0xff8a5a));
    Hills(c, 372, 26, 0.005f, 2.4f, Hex(0x3a1420));
    Rng rng(0xE2);
    TreeRow(c, rng, 440, 140, 240, 90, Hex(0x1c0a12));
    // Ground over the feet of the trees, so it has to follow them.
    c.FillRect(0, 440, W(c), H(c), Hex(0x12080e));
    // The burnt-out lantern on its post, smoke rising.
    c.Line({300, 300}, {300, 470}, 6, pal::Ink);
    c.Line({284, 300}, {316, 300}, 5, pal::Ink);
    c.RoundRect(288, 318, 312, 352, 4, Hex(0x3a1a1a));
    c.FillRect(286, 314, 314, 320, pal::Ink);
    c.FillRect(286, 350, 314, 356, pal::Ink);
    // Six puffs climb 22 at a time from y 300 to 190 while the radius grows from 6 to 21.
    for (int i = 0; i < 6; ++i)
        c.FillCircle(300 + 6.0f * std::sin(static_cast<float>(i)), 300 - 22.0f * static_cast<float>(i),
                     6 + 3.0f * static_cast<float>(i), A(pal::Mist, 0.12f));
    Rng sparks(0xE3);
    for (int i = 0; i < 60; ++i) {
        const float x = sparks.Uniform(0, W(c)), y = sparks.Uniform(120, 520);
        c.FillCircle(x, y, sparks.Uniform(1.0f, 2.6f),
                     A(Mix(pal::Amber, pal::Ember, sparks.Uniform(0, 1)), sparks.Uniform(0.4f, 0.9f)));
    }
    Rain(c, 0xE4, 220, Hex(0xc08080));
}

// The third ending: a clear morning, green hills, the village's roofs in the valley.
void Morning(Canvas& c) {
    c.VerticalGradient({Hex(0x3f7fa8), Hex(0x7fb8c8), Hex(0xd8ecd8)}, 0, 360);
    Clouds(c, 100, 26, A(pal::Moon, 0.7f), 0x3031, 9);
    c.Glow(760, 90, 170, A(Hex(0xfff6dc), 0.5f));
    c.FillCircle(760, 90, 40, Hex(0xfff6dc));
    Hills(c, 330, 30, 0.005f, 0.3f, Hex(0x5f8f7a));
    // Painted between two ridges, so the nearer one can overlap the houses and set them in the
    // valley. The final 0 leaves the windows dark, as it is day.
    for (int i = 0; i < 7; ++i)
        House(c, 300 + 62.0f * static_cast<float>(i), 360, 46, 28, Hex(0xd8cbb0), Hex(0x9a4a3a), 1, 0);
    Hills(c, 382, 20, 0.004f, 2.0f, Hex(0x34584a));
    Hills(c, 470, 20, 0.006f, 4.0f, Hex(0x24463f));
    PineTree(c, 120, 480, 320, Hex(0x1d3b45));
    PineTree(c, 860, 490, 260, Hex(0x1d3b45));
    // The same colour as the two pines, whose feet at 480 and 490 merge into it.
    c.FillRect(0, 470, W(c), H(c), Hex(0x1d3b45));
}

}  // namespace

// Appends to the list and leaves earlier entries as they are. The painters rely on the 960×540
// given here, as most positions are fixed numbers.
void AddPlaces(std::vector<Picture>& all) {
    all.push_back({"Backgrounds/Cabin", 960, 540, Cabin});
    all.push_back({"Backgrounds/Shrine", 960, 540, Shrine});
    all.push_back({"Backgrounds/Lake", 960, 540, Lake});
    all.push_back({"Backgrounds/Village", 960, 540, Village});
    all.push_back({"Backgrounds/BellTower", 960, 540, BellTower});
    all.push_back({"Backgrounds/Dawn", 960, 540, Dawn});
    all.push_back({"Backgrounds/Ember", 960, 540, Ember});
    all.push_back({"Backgrounds/Morning", 960, 540, Morning});
}

// Shared with the gallery, which shows these places again at other moments.
void DrawVillage(Canvas& c, int lit, std::uint32_t seed) { VillageScene(c, lit, seed); }
void DrawBellTower(Canvas& c, float phase, std::uint32_t seed) { BellTowerScene(c, phase, seed); }
// The wood colour repeats the one in Shrine, so the gallery's gate matches the background; change
// both.
void DrawShrineGate(Canvas& c, float cx, float base, float scale, float open) {
    ShrineGate(c, cx, base, scale, Mix(pal::Ember, pal::Sepia, 0.45f), open);
}

}  // namespace art
