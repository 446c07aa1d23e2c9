/*
 * Builds the list of pictures to render, each entry holding a path, a size and a function that
 * paints it. The painters here work back to front with fixed coordinates, so each suits the size
 * it is listed with, and their random details come from fixed seeds. Landscape, Eye, Bust and
 * Diary are templates that AllPictures fills with moods, irises, people and locales. None of these
 * is drawn while the list is built; the lambdas run later and so carry copies of what they need.
 * AddPlaces, AddGallery and AddInterface append the rest.
 */
#include "Pictures.h"

#include <cmath>
#include <string_view>
#include <utility>

#include "Scenery.h"

namespace art {
namespace {

void Forest(Canvas& c) {
    c.VerticalGradient({pal::Ink, pal::Night, pal::Slate}, 0, 380);
    c.Glow(700, 110, 150, A(pal::Mist, 0.35f));
    c.FillCircle(700, 110, 30, A(pal::Moon, 0.85f));
    // The three rows share this generator, so a change to a far row can also move the nearer ones.
    Rng rng(0xF0E57);
    TreeRow(c, rng, 360, 140, 220, 46, Mix(pal::Slate, pal::Pine, 0.5f));
    c.FillRect(0, 300, 960, 380, A(pal::Mist, 0.08f));
    TreeRow(c, rng, 410, 200, 300, 70, pal::Pine);
    TreeRow(c, rng, 470, 300, 440, 150, Mix(pal::Ink, pal::Pine, 0.25f));
    c.FillRect(0, 470, 960, 540, pal::Ink);
    Lantern(c, 330, 330, 0.8f);
    Rain(c, 0x5EED1, 200, pal::Mist);
}

// TitleMood fills this by position. The three flags at the end have the same type, so a swapped
// pair still compiles. sky must hold at least one colour, as Landscape reads its last.
struct Mood {
    std::vector<Rgba> sky;
    Rgba orb;  // sun or moon
    float orbY;
    Rgba far, near;
    bool stars, rain, lantern;
};

void Landscape(Canvas& c, const Mood& m, std::uint32_t seed) {
    c.VerticalGradient(m.sky, 0, 430);
    // Starts one row above the gradient's end so that no gap shows, in the gradient's last colour.
    c.FillRect(0, 429, static_cast<float>(c.width()), static_cast<float>(c.height()), m.sky.back());
    if (m.stars) Stars(c, seed, 140, 260, pal::Moon);
    c.Glow(520, m.orbY, 190, A(m.orb, 0.45f));
    c.FillCircle(520, m.orbY, 44, m.orb);
    Hills(c, 380, 30, 0.006f, 1.0f, m.far);
    // Stars and Rain get the plain seed; the changed one gives the trees a sequence of their own.
    Rng rng(seed ^ 0xABCDu);
    for (int i = 0; i < 7; ++i) {
        const float x = 560 + 55.0f * static_cast<float>(i) + rng.Uniform(-12, 12);
        // Repeats the numbers 380, 30, 0.006 and 1.0 of the far Hills call to seat the trees on
        // that ridge, so change them together; the 12 sinks the foot a little. At x = 560 the
        // weighted sines come to -0.56, which puts the foot at 380 + 17 + 12 = 409.
        PineTree(c, x, 380 - 30 * (0.6f * std::sin(x * 0.006f + 1.0f) + 0.4f * std::sin(x * 0.0138f + 1.7f)) + 12,
                 rng.Uniform(90, 150), m.far);
    }
    Hills(c, 450, 22, 0.004f, 3.0f, m.near);
    PineTree(c, 140, 462, 300, m.near);
    if (m.lantern) Lantern(c, 420, 400, 0.6f);
    if (m.rain) Rain(c, seed, 240, pal::Mist);
    MenuShade(c);
}

// The title's backdrop for each ending: night (no ending yet), the dawn of the first ending, the
// red dusk of the second and the clear morning of the third.
Mood TitleMood(int ending) {
    // Any number other than 1 to 3 gets the night, so an unknown ending still has a picture.
    switch (ending) {
        case 1:
            return {{Hex(0x2b2d5a), Hex(0x9a5a7a), Hex(0xf0a86a)},
                    Hex(0xffd9a0),
                    330,
                    Hex(0x4a3a5a),
                    Hex(0x1f1a30),
                    false,
                    false,
                    true};
        // The one mood with rain, and the one with the lantern left out.
        case 2:
            return {{Hex(0x1a0a14), Hex(0x5a1a26), pal::Ember},
                    Hex(0xff8a5a),
                    300,
                    Hex(0x3a1420),
                    Hex(0x12080e),
                    false,
                    true,
                    false};
        case 3:
            return {{Hex(0x3f7fa8), Hex(0x7fb8c8), Hex(0xd8ecd8)},
                    Hex(0xfff6dc),
                    110,
                    Hex(0x3f6a6a),
                    Hex(0x1d3b45),
                    false,
                    false,
                    true};
        default:
            return {{pal::Ink, pal::Night, pal::Slate}, pal::Moon, 120, Hex(0x1a2a44), pal::Ink, true, false, true};
    }
}

void Eye(Canvas& c, Rgba iris, float open) {
    // open scales the upper lid alone: at 1 its middle is at y 50, at 0.55 at y 99.5, while the
    // lower lid stays at 248.
    const float cx = 320, cy = 160, hw = 250, hh = 110 * open;
    c.Glow(cx, cy, 158, A(iris, 0.22f));
    std::vector<Pt> almond;
    for (int i = 0; i <= 32; ++i) {
        const float t = static_cast<float>(i) / 32.0f;
        almond.push_back({cx - hw + 2 * hw * t, cy - hh * std::sin(kPi * t)});
    }
    // Back from right to left along the lower lid, so that the outline closes without crossing
    // itself.
    for (int i = 32; i >= 0; --i) {
        const float t = static_cast<float>(i) / 32.0f;
        almond.push_back({cx - hw + 2 * hw * t, cy + 110 * std::sin(kPi * t) * 0.8f});
    }
    c.FillPolygon(almond, A(pal::Ink, 0.9f));
    // The iris is clipped to the opening by drawing it, then covering what lies above the lid.
    Canvas iris_layer(c.width(), c.height());
    iris_layer.FillPolygon(almond, A(Mix(pal::Moon, pal::Mist, 0.4f), 0.85f));
    // The iris spans y 84 to 248, so a lid lowered to 99.5 cuts off its top.
    iris_layer.FillCircle(cx, cy + 6, 82, iris);
    iris_layer.FillCircle(cx, cy + 6, 56, Mix(iris, pal::Ink, 0.45f));
    iris_layer.FillCircle(cx, cy + 6, 30, pal::Ink);
    iris_layer.FillCircle(cx + 26, cy - 18, 12, A(pal::Moon, 0.9f));
    // Copies the layer pixel by pixel between the two lid curves. It takes pixel positions as
    // drawing units, which holds for a canvas with no scale set.
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            const Rgba p = iris_layer.At(x, y);
            const float t = (static_cast<float>(x) - (cx - hw)) / (2 * hw);
            if (t <= 0 || t >= 1) continue;
            const float top = cy - hh * std::sin(kPi * t) + 4, bottom = cy + 88 * std::sin(kPi * t) - 4;
            if (static_cast<float>(y) >= top && static_cast<float>(y) <= bottom) c.Blend(x, y, p, 1.0f);
        }
    // Lid line and lashes.
    for (int i = 0; i < 32; ++i) {
        const float t0 = static_cast<float>(i) / 32.0f, t1 = static_cast<float>(i + 1) / 32.0f;
        c.Line({cx - hw + 2 * hw * t0, cy - hh * std::sin(kPi * t0)},
               {cx - hw + 2 * hw * t1, cy - hh * std::sin(kPi * t1)}, 7, pal::Ink);
    }
    // Nine lashes, leaning outwards from the middle: at i = 3, t is 0.094 and the tip lies 24 to
    // the left of the root. The sine makes the middle ones longer.
    for (int i = 3; i < 30; i += 3) {
        const float t = static_cast<float>(i) / 32.0f;
        const Pt p{cx - hw + 2 * hw * t, cy - hh * std::sin(kPi * t)};
        c.Line(p, {p.x + (t - 0.5f) * 60, p.y - 26 - 10 * std::sin(kPi * t)}, 4, pal::Ink);
    }
}

struct Person {
    Rgba hair, coat, trim, eyes;
    bool longHair;
    bool old = false;  // grey bun, a shawl, lines at the eyes
};

enum class Face { Neutral, Smile, Sad, Surprised };

// A mouth as a curve through three points, bowed by `bow` (positive: the corners rise, a smile).
void Mouth(Canvas& c, float cx, float y, float half, float bow, Rgba col) {
    Pt last{cx - half, y - bow};
    for (int i = 1; i <= 8; ++i) {
        const float t = static_cast<float>(i) / 8.0f * 2 - 1;
        // t runs from -1 to 1, so the middle stays at y and the corners move by bow: the smile has
        // its middle at 418 and its corners at 410, the sad mouth 422 and 428.
        const Pt p{cx + half * t, y - bow * t * t};
        c.Line(last, p, 5, col);
        last = p;
    }
}

void Expression(Canvas& c, const Person& p, Face face) {
    const float cx = 240;
    const Rgba lips = Mix(pal::Ember, pal::Sepia, 0.5f);
    // Takes the values -1 and 1, which put the eyes at x 198 and 282. Offsets times s are
    // mirrored; those without it, such as the highlights, fall on the same side of both eyes.
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side), ex = cx + 42.0f * s;
        switch (face) {
            case Face::Surprised:
                c.FillEllipse(ex, 348, 19, 25, pal::Moon);
                c.FillEllipse(ex, 350, 12, 15, p.eyes);
                c.FillCircle(ex + 4, 344, 4, pal::Moon);
                c.Line({ex - 22, 302}, {ex + 20, 298}, 6, p.hair);
                break;
            case Face::Smile:
                // Eyes narrowed into arcs, brows relaxed.
                c.FillEllipse(ex, 352, 16, 14, p.eyes);
                // Skin over the eye's lower part: of 338 to 366 the arc above 353 is left.
                c.FillEllipse(ex, 362, 20, 9, pal::Skin);
                c.FillCircle(ex + 5, 346, 4, pal::Moon);
                c.Line({ex - 22, 320}, {ex + 20, 318}, 6, p.hair);
                c.FillEllipse(ex + 8 * s, 392, 16, 8, A(pal::Ember, 0.22f));
                break;
            case Face::Sad:
                c.FillEllipse(ex, 354, 15, 17, p.eyes);
                // Covers the eye's top, 337 to 346, and the next line draws the lowered lid along
                // that edge.
                c.FillRect(ex - 18, 334, ex + 18, 346, pal::Skin);
                c.Line({ex - 18, 346}, {ex + 18, 346}, 3, Mix(pal::Skin, pal::Sepia, 0.5f));
                c.FillCircle(ex + 5, 352, 3, pal::Moon);
                // Brows rise towards the middle.
                c.Line({ex - 22 * s, 322}, {ex + 18 * s, 310}, 6, p.hair);
                break;
            case Face::Neutral:
                c.FillEllipse(ex, 350, 16, 20, p.eyes);
                c.FillCircle(ex + 5, 343, 5, pal::Moon);
                c.Line({ex - 22, 318}, {ex + 20, 314 - 4.0f * s}, 6, p.hair);
                break;
        }
        if (p.old) c.Line({ex - 18 * s, 378}, {ex + 4 * s, 384}, 2, A(pal::Sepia, 0.45f));
    }
    switch (face) {
        case Face::Smile: Mouth(c, cx, 418, 24, 8, lips); break;
        case Face::Sad: Mouth(c, cx, 422, 18, -6, lips); break;
        case Face::Surprised: c.FillEllipse(cx, 422, 13, 17, Mix(pal::Ink, pal::Ember, 0.35f)); break;
        case Face::Neutral: c.Line({cx - 18, 418}, {cx + 18, 418}, 5, lips); break;
    }
}

// Paints for a 480×960 canvas from back to front: back hair, coat, neck, shawl, head, face,
// fringe. The order does the masking, so a part moved earlier can vanish behind the next.
void Bust(Canvas& c, const Person& p, Face face = Face::Neutral) {
    const float cx = 240;
    if (p.longHair) c.RoundRect(cx - 140, 220, cx + 140, 680, 120, p.hair);
    if (p.old) c.FillCircle(cx, 190, 62, p.hair);
    // Shoulders and coat.
    c.FillPolygon({{cx - 210, 960}, {cx - 190, 660}, {cx - 90, 560}, {cx + 90, 560}, {cx + 190, 660}, {cx + 210, 960}},
                  p.coat);
    c.FillPolygon({{cx - 90, 560}, {cx, 720}, {cx + 90, 560}, {cx + 50, 560}, {cx, 650}, {cx - 50, 560}}, p.trim);
    c.FillPolygon({{cx - 38, 440}, {cx + 38, 440}, {cx + 38, 565}, {cx, 640}, {cx - 38, 565}},
                  Mix(pal::Skin, pal::Sepia, 0.25f));
    if (p.old) {
        // The keeper's shawl over the shoulders, knotted at the front, with a small lantern pin.
        c.FillPolygon({{cx - 215, 760},
                       {cx - 180, 630},
                       {cx - 70, 560},
                       {cx, 640},
                       {cx + 70, 560},
                       {cx + 180, 630},
                       {cx + 215, 760},
                       {cx, 820}},
                      Mix(pal::Amber, pal::Sepia, 0.55f));
        c.FillCircle(cx, 720, 22, Mix(pal::Amber, pal::Sepia, 0.3f));
        c.RoundRect(cx - 9, 700, cx + 9, 736, 3, pal::Amber);
    }
    // Head, with the far side in shadow.
    c.FillEllipse(cx, 340, 112, 138, pal::Skin);
    // Shades the pixels whose centres lie both in the head's ellipse (hx, hy) and in a narrower
    // one 55 to the right (sx, sy). At y 340, x 300 gives sx 0.10 and is shaded, while x 240 gives
    // -1.01 and stays light. The first test keeps the shadow from spilling past the cheek.
    for (int y = 200; y < 480; ++y)
        for (int x = static_cast<int>(cx); x < static_cast<int>(cx) + 114; ++x) {
            const float hx = (static_cast<float>(x) + 0.5f - cx) / 112, hy = (static_cast<float>(y) + 0.5f - 340) / 138;
            const float sx = (static_cast<float>(x) + 0.5f - cx - 55) / 54,
                        sy = (static_cast<float>(y) + 0.5f - 352) / 118;
            if (hx * hx + hy * hy < 1 && sx * sx + sy * sy < 1) c.Blend(x, y, A(pal::Sepia, 0.16f));
        }
    // After the shadow, which would tint the eyes, and before the hair, which may fall over the
    // brows.
    Expression(c, p, face);
    // Hair over the forehead.
    if (p.old) {
        c.FillPolygon({{cx - 116, 320},
                       {cx - 104, 240},
                       {cx - 40, 204},
                       {cx + 50, 206},
                       {cx + 112, 244},
                       {cx + 118, 320},
                       {cx + 70, 262},
                       {cx, 250},
                       {cx - 70, 262}},
                      p.hair);
        c.Line({cx - 60, 236}, {cx + 30, 226}, 3, A(pal::Moon, 0.5f));
    } else if (p.longHair) {
        c.FillPolygon({{cx - 120, 330},
                       {cx - 110, 230},
                       {cx - 40, 195},
                       {cx + 60, 200},
                       {cx + 120, 250},
                       {cx + 124, 340},
                       {cx + 80, 270},
                       {cx + 10, 300},
                       {cx - 60, 260}},
                      p.hair);
    } else {
        std::vector<Pt> tufts{{cx - 118, 350}};
        // A fan of five tips at radius 150 and four notches at 120, from just below the left side
        // over the top to the right. i = 4 gives a quarter turn and the point (240, 172.5).
        for (int i = 0; i <= 8; ++i) {
            const float a = kPi * (1.05f - static_cast<float>(i) / 8.0f * 1.1f);
            const float r = (i % 2 == 0) ? 150.0f : 120.0f;
            tufts.push_back({cx + r * std::cos(a), 330 - r * std::sin(a) * 1.05f});
        }
        tufts.push_back({cx + 118, 350});
        tufts.push_back({cx + 70, 270});
        tufts.push_back({cx - 10, 290});
        tufts.push_back({cx - 80, 265});
        c.FillPolygon(tufts, p.hair);
    }
}

// A page of the diary the endings export. English is written in the bitmap font; the other locales
// draw glyph-like strokes (the font has no CJK), each from its own seed so the copies differ.
void Diary(Canvas& c, std::string_view locale) {
    c.VerticalGradient({Hex(0x2a2018), Hex(0x1a140f)});
    c.RoundRect(94, 34, 874, 514, 10, A(pal::Ink, 0.5f));
    c.RoundRect(80, 24, 860, 504, 10, pal::Parchment);
    c.FillRect(468, 24, 472, 504, A(pal::Sepia, 0.25f));
    // Twelve rules, 34 apart; the text rows below step by the same 34, so change them together.
    for (float y = 110; y < 490; y += 34) {
        c.FillRect(110, y, 450, y + 1.5f, A(pal::Teal, 0.35f));
        c.FillRect(490, y, 830, y + 1.5f, A(pal::Teal, 0.35f));
    }
    const Rgba ink = A(pal::Sepia, 0.95f);
    if (locale == "en") {
        c.Text(110, 60, "DAY 4", 5, ink);
        const char* lines[] = {"THE RAIN HAS NOT", "STOPPED. MORWEN", "WAITED FOR THE", "LANTERN BY THE", "PINES.", "",
                               "I STAYED."};
        float y = 86;
        // y is raised before the drawing, so the first row lands at 86 + 34 = 120.
        for (const char* line : lines) c.Text(112, (y += 34), line, 3, ink);
    } else {
        c.Text(110, 60, "4", 5, ink);
        Rng rng(locale == "ja" ? 0x7A7Au : locale == "zh-HK" ? 0x4B4Bu : 0xC4C4u);
        for (int row = 0; row < 10; ++row) {
            const int glyphs = row == 4 ? 5 : row == 9 ? 3 : 11;
            for (int g = 0; g < glyphs; ++g) {
                const float x = 114 + static_cast<float>(g) * 30, y = 118 + static_cast<float>(row) * 34;
                for (int s = 0; s < 3; ++s) {
                    const bool across = rng.Next() % 2 == 0;
                    // Both branches below take one more number, so a stroke uses four whichever
                    // way it runs.
                    const float a = rng.Uniform(0, 18), b = rng.Uniform(4, 22);
                    if (across)
                        c.Line({x + a * 0.3f, y + b}, {x + 22, y + b + rng.Uniform(-3, 3)}, 2.4f, ink);
                    else
                        c.Line({x + b, y + a * 0.3f}, {x + b + rng.Uniform(-4, 4), y + 24}, 2.4f, ink);
                }
                // For ja about one glyph in three gets a dot of paper colour over its strokes. The
                // locale is tested first, so the others draw no number here.
                if (locale == "ja" && rng.Next() % 3 == 0) c.FillCircle(x + 12, y + 12, 4, A(pal::Parchment, 0.9f));
            }
        }
    }
    // A sketch on the facing page: the lantern in the pines.
    for (int i = 0; i < 5; ++i)
        PineTree(c, 540 + 60.0f * static_cast<float>(i), 430, 170 + 25.0f * static_cast<float>(i % 3),
                 A(pal::Pine, 0.55f));
    c.Glow(690, 300, 110, A(pal::Amber, 0.5f));
    c.RoundRect(678, 284, 702, 316, 4, pal::Amber);
    c.Line({690, 240}, {690, 430}, 4, ink);
    c.FillCircle(780, 150, 18, A(pal::Teal, 0.6f));
}

}  // namespace

std::vector<Picture> AllPictures() {
    std::vector<Picture> all;
    all.push_back({"Backgrounds/Forest", 960, 540, Forest});
    all.push_back({"Backgrounds/Title", 960, 540, [](Canvas& c) { Landscape(c, TitleMood(0), 0x7171u); }});
    for (int i = 0; i < 4; ++i)
        all.push_back({"Title/bg" + std::to_string(i), 960, 540,
                       [i](Canvas& c) { Landscape(c, TitleMood(i), 0xB600u + static_cast<std::uint32_t>(i)); }});
    const Rgba irises[] = {pal::Mist, pal::Amber, pal::Ember, Hex(0x6fc2a0)};
    const float openness[] = {1.0f, 0.85f, 1.0f, 0.55f};
    for (int i = 0; i < 4; ++i)
        all.push_back({"Title/eye" + std::to_string(i), 640, 320,
                       [i, irises, openness](Canvas& c) { Eye(c, irises[i], openness[i]); }});
    const std::pair<const char*, Person> people[] = {
        {"Kai", {Hex(0x2a2f45), pal::Teal, pal::Mist, Hex(0x2a3a5a), false}},
        {"Morwen", {Hex(0x3b2440), Hex(0x3b2c4f), pal::Amber, pal::Plum, true}},
        {"Sela", {Hex(0xb8bcc4), Mix(pal::Slate, pal::Sepia, 0.5f), pal::Parchment, Hex(0x4a5a4a), false, true}},
    };
    const std::pair<const char*, Face> faces[] = {
        {"", Face::Neutral}, {"_Smile", Face::Smile}, {"_Sad", Face::Sad}, {"_Surprised", Face::Surprised}};
    // Three people by four faces make twelve pictures, named like Characters/Kai_Smile. Person and
    // Face are copied because the arrays are gone when the lambda runs.
    for (const auto& who : people)
        for (const auto& look : faces) {
            const Person person = who.second;
            const Face face = look.second;
            all.push_back({std::string("Characters/") + who.first + look.first, 480, 960,
                           [person, face](Canvas& c) { Bust(c, person, face); }});
        }
    all.push_back({"Backgrounds/MainBackground/diary4", 960, 540, [](Canvas& c) { Diary(c, "zh-CN"); }});
    // Copying the pointer is enough here, as string literals last for the whole run.
    for (const char* locale : {"en", "ja", "zh-HK"})
        all.push_back({std::string("Localization/") + locale + "/Backgrounds/MainBackground/diary4", 960, 540,
                       [locale](Canvas& c) { Diary(c, locale); }});
    AddPlaces(all);
    AddGallery(all);
    AddInterface(all);
    return all;
}

// Forest is private to this file through the unnamed namespace; this lets the gallery draw it.
void DrawForest(Canvas& c) { Forest(c); }

}  // namespace art
