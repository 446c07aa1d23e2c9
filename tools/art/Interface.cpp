// The interface's pictures: buttons, panels, slider parts, toggles, the gallery's cells and the
// scratch-off mask. Flat shapes in the story's palette; each is drawn at the size the panels show it
// (or half of it), so a simple stretch keeps its corners round.

#include <algorithm>
#include <cmath>

#include "Pictures.h"
#include "Scenery.h"

namespace art {
namespace {

float W(const Canvas& c) { return static_cast<float>(c.width()); }
float H(const Canvas& c) { return static_cast<float>(c.height()); }

// A rounded plate with a lighter rim: the shape of every button and panel.
void Plate(Canvas& c, Rgba fill, Rgba rim, float radius, float rimWidth) {
    c.RoundRect(0, 0, W(c), H(c), radius, rim);
    c.RoundRect(rimWidth, rimWidth, W(c) - rimWidth, H(c) - rimWidth, std::max(1.0f, radius - rimWidth), fill);
    // A faint sheen on the upper half.
    c.RoundRect(rimWidth + 2, rimWidth + 2, W(c) - rimWidth - 2, H(c) * 0.5f, std::max(1.0f, radius - rimWidth - 2),
                A(pal::Moon, 0.05f));
}

void Button(Canvas& c) { Plate(c, A(Mix(pal::Night, pal::Slate, 0.5f), 0.92f), A(pal::Mist, 0.55f), 16, 2); }
// The choices: a little lighter, so they stand out of the dark scenes behind them.
void ButtonWide(Canvas& c) { Plate(c, A(Mix(pal::Night, pal::Slate, 0.8f), 0.94f), A(pal::Mist, 0.6f), 14, 1.5f); }
void ButtonSmall(Canvas& c) { Plate(c, A(Mix(pal::Night, pal::Slate, 0.5f), 0.92f), A(pal::Mist, 0.55f), 12, 2); }

// The dialogue box: dark glass, fading out at the top, a thin lantern-coloured line along its edge.
void DialoguePanel(Canvas& c) {
    for (int y = 0; y < c.height(); ++y) {
        const float t = static_cast<float>(y) / H(c);
        const float alpha = 0.45f + 0.35f * std::min(1.0f, t * 1.6f);
        for (int x = 0; x < c.width(); ++x) c.Blend(x, y, A(pal::Ink, alpha));
    }
    c.FillRect(40, 2, W(c) - 40, 3.5f, A(pal::Amber, 0.6f));
    c.FillRect(0, 0, W(c), 2, A(pal::Mist, 0.15f));
}

void NamePlate(Canvas& c) { Plate(c, A(Mix(pal::Plum, pal::Ink, 0.35f), 0.95f), A(pal::Amber, 0.7f), 14, 2); }

// Behind the settings: the pines in mist, faint (the panel shows it at a third of its strength).
void SettingsBackdrop(Canvas& c) {
    c.VerticalGradient({pal::Ink, pal::Night, pal::Slate});
    Rng rng(0x5E77);
    TreeRow(c, rng, 420, 160, 260, 70, Mix(pal::Slate, pal::Pine, 0.5f));
    c.FillRect(0, 340, W(c), 440, A(pal::Mist, 0.1f));
    TreeRow(c, rng, 500, 260, 380, 130, Mix(pal::Ink, pal::Pine, 0.3f));
    Lantern(c, 820, 360, 0.7f);
}

void SliderBackground(Canvas& c) {
    c.RoundRect(0, 0, W(c), H(c), H(c) / 2, A(pal::Ink, 0.85f));
    c.RoundRect(2, 2, W(c) - 2, H(c) - 2, H(c) / 2 - 2, A(pal::Slate, 0.9f));
}
void SliderFill(Canvas& c) {
    c.RoundRect(0, 0, W(c), H(c), H(c) / 2, pal::Teal);
    c.RoundRect(0, 0, W(c), H(c) * 0.45f, H(c) * 0.22f, A(pal::Mist, 0.3f));
}
void SliderHandle(Canvas& c) {
    c.Glow(W(c) / 2, H(c) / 2, W(c) / 2, A(pal::Amber, 0.5f));
    c.FillCircle(W(c) / 2, H(c) / 2, W(c) * 0.32f, pal::Amber);
    c.FillCircle(W(c) / 2, H(c) / 2, W(c) * 0.18f, Mix(pal::Amber, pal::Parchment, 0.6f));
}
void ToggleBox(Canvas& c) { Plate(c, A(pal::Ink, 0.9f), A(pal::Mist, 0.7f), 10, 3); }
void ToggleCheck(Canvas& c) {
    const float s = W(c);
    c.Line({s * 0.22f, s * 0.52f}, {s * 0.42f, s * 0.72f}, s * 0.12f, pal::Amber);
    c.Line({s * 0.42f, s * 0.72f}, {s * 0.8f, s * 0.28f}, s * 0.12f, pal::Amber);
}

// The gallery's cell before its picture is unlocked: a padlock over a misty forest.
void Locked(Canvas& c) {
    c.VerticalGradient({pal::Ink, pal::Night});
    Rng rng(0x10C);
    TreeRow(c, rng, H(c) * 0.85f, H(c) * 0.3f, H(c) * 0.5f, W(c) / 10, A(pal::Slate, 0.8f));
    c.FillRect(0, 0, W(c), H(c), A(pal::Ink, 0.35f));
    const float cx = W(c) / 2, cy = H(c) / 2 + 10;
    c.RoundRect(cx - 26, cy - 58, cx + 26, cy + 10, 24, pal::Mist);
    c.RoundRect(cx - 15, cy - 47, cx + 15, cy + 10, 14, Mix(pal::Ink, pal::Night, 0.5f));
    c.RoundRect(cx - 38, cy - 18, cx + 38, cy + 42, 8, pal::Mist);
    c.FillCircle(cx, cy + 8, 8, pal::Ink);
    c.FillRect(cx - 3, cy + 8, cx + 3, cy + 28, pal::Ink);
}

void Loading(Canvas& c) {
    c.VerticalGradient({pal::Ink, pal::Night});
    for (int i = 0; i < 3; ++i)
        c.FillCircle(W(c) / 2 + (static_cast<float>(i) - 1) * 30, H(c) / 2, 8,
                     A(pal::Mist, 0.4f + 0.25f * static_cast<float>(i)));
}

// The movie page's thumbnails: a film frame with the movie's own colour and mark.
void MovieThumb(Canvas& c, Rgba sky, Rgba mark, int kind) {
    c.VerticalGradient({pal::Ink, sky});
    switch (kind) {
        case 0:
            c.Glow(W(c) / 2, H(c) * 0.7f, H(c) * 0.6f, A(mark, 0.6f));
            c.FillCircle(W(c) / 2, H(c) * 0.7f, H(c) * 0.16f, mark);
            break;
        case 1: Flame(c, W(c) / 2, H(c) * 0.72f, H(c) * 0.4f, 0.6f); break;
        default:
            for (int i = 0; i < 5; ++i)
                c.FillCircle(W(c) * (0.2f + 0.15f * static_cast<float>(i)),
                             H(c) * (0.45f + 0.1f * std::sin(static_cast<float>(i + kind))), 6, mark);
            break;
    }
    Hills(c, H(c) * 0.8f, 8, 0.03f, static_cast<float>(kind), pal::Ink);
    for (float x = 8; x < W(c); x += 24) {
        c.FillRect(x, 4, x + 12, 12, A(pal::Moon, 0.5f));
        c.FillRect(x, H(c) - 12, x + 12, H(c) - 4, A(pal::Moon, 0.5f));
    }
}

void MovieLock(Canvas& c) {
    MovieThumb(c, pal::Slate, pal::Mist, 3);
    c.FillRect(0, 0, W(c), H(c), A(pal::Ink, 0.6f));
    const float cx = W(c) / 2, cy = H(c) / 2;
    c.RoundRect(cx - 18, cy - 40, cx + 18, cy + 6, 16, pal::Mist);
    c.RoundRect(cx - 10, cy - 32, cx + 10, cy + 6, 10, pal::Ink);
    c.RoundRect(cx - 28, cy - 12, cx + 28, cy + 30, 6, pal::Mist);
}

// The scratch-off: soot over the old sign. Opaque everywhere, so every pixel can be rubbed off.
void EraseMask(Canvas& c) {
    c.VerticalGradient({Hex(0x1c1a1a), Hex(0x141212)});
    Rng rng(0xE7A5);
    for (int i = 0; i < 260; ++i) {
        const float x = rng.Uniform(-20, W(c) + 20), y = rng.Uniform(-20, H(c) + 20);
        c.FillEllipse(x, y, rng.Uniform(8, 40), rng.Uniform(4, 16),
                      A(Mix(pal::Sepia, pal::Ink, 0.5f), rng.Uniform(0.15f, 0.4f)));
    }
    for (int i = 0; i < 30; ++i) {
        const float x = rng.Uniform(0, W(c)), y = rng.Uniform(0, H(c));
        c.Line({x, y}, {x + rng.Uniform(30, 90), y + rng.Uniform(-8, 8)}, rng.Uniform(2, 5), A(Hex(0x3a3030), 0.35f));
    }
}

// The sign the soot hides: a weathered plank with her name carved in it.
void EraseSign(Canvas& c) {
    c.FillRect(0, 0, W(c), H(c), Hex(0x3a2a1c));
    Rng rng(0x5167);
    for (float y = 0; y < H(c); y += 48) {
        c.FillRect(0, y, W(c), y + 46, Mix(Hex(0x7a5a3a), Hex(0x5a4028), rng.Uniform(0, 1)));
        for (int k = 0; k < 6; ++k) {
            const float x = rng.Uniform(0, W(c));
            c.Line({x, y + rng.Uniform(8, 38)}, {x + rng.Uniform(40, 140), y + rng.Uniform(8, 38)}, 1.5f,
                   A(Hex(0x3a2a1c), 0.5f));
        }
    }
    for (const float x : {24.0f, W(c) - 24}) {
        c.FillCircle(x, 24, 5, Hex(0x2a2420));
        c.FillCircle(x, H(c) - 24, 5, Hex(0x2a2420));
    }
    const char* name = "MORWEN";
    // Whole pixels, so the letters' cells meet without seams.
    const float scale = 11, x = std::round(W(c) / 2 - Canvas::TextWidth(name, scale) / 2 + scale / 2),
                y = std::round(H(c) / 2 - 3.5f * scale);
    c.Text(x + 3, y + 3, name, scale, A(pal::Parchment, 0.35f));  // the lit lower edge of each groove
    c.Text(x, y, name, scale, Hex(0x241810));
}

// The dissolve slider's picture: the lantern glowing in the dark, its light let go as the slider rises.
void DissolveLantern(Canvas& c) {
    c.VerticalGradient({pal::Ink, pal::Night});
    c.Glow(W(c) / 2, H(c) / 2, 220, A(pal::Amber, 0.6f));
    Lantern(c, W(c) / 2, H(c) / 2, 2.2f);
    Flame(c, W(c) / 2, H(c) / 2 + 16, 26, 1.0f);
}

// The lantern game's centrepiece: a round paper lantern, ribbed, glowing, on transparency.
void QteLantern(Canvas& c) {
    const float cx = W(c) / 2, cy = H(c) / 2 + 4;
    c.Glow(cx, cy, 62, A(pal::Amber, 0.5f));
    c.FillEllipse(cx, cy, 44, 38, Mix(pal::Ember, pal::Amber, 0.45f));
    c.FillEllipse(cx, cy, 30, 34, Mix(pal::Amber, pal::Parchment, 0.45f));
    for (int i = -2; i <= 2; ++i)
        c.FillEllipse(cx + 14.0f * static_cast<float>(i), cy, 1.5f, 36 - 4.0f * std::abs(static_cast<float>(i)),
                      A(pal::Sepia, 0.5f));
    c.RoundRect(cx - 22, cy - 46, cx + 22, cy - 36, 3, pal::Sepia);
    c.RoundRect(cx - 18, cy + 36, cx + 18, cy + 44, 3, pal::Sepia);
    c.Line({cx, cy - 62}, {cx, cy - 46}, 3, pal::Sepia);
}

// A word on a drifting lantern, to be tapped while it glows: a warm paper plate dark enough for the
// white word on it.
void QteTarget(Canvas& c) {
    c.RoundRect(0, 6, W(c), H(c), 18, A(pal::Amber, 0.9f));
    c.RoundRect(3, 9, W(c) - 3, H(c) - 3, 15, Mix(pal::Ember, pal::Ink, 0.5f));
    c.RoundRect(6, 12, W(c) - 6, H(c) * 0.45f, 12, A(pal::Amber, 0.12f));
    c.RoundRect(W(c) / 2 - 18, 0, W(c) / 2 + 18, 9, 3, pal::Sepia);
}

// The lantern game's verdicts.
void Verdict(Canvas& c, const char* word, Rgba fill) {
    Plate(c, A(Mix(fill, pal::Ink, 0.55f), 0.95f), fill, 12, 3);
    const float scale = std::min(3.0f, (W(c) - 12) / Canvas::TextWidth(word, 1));
    c.Text(std::round(W(c) / 2 - Canvas::TextWidth(word, scale) / 2 + scale / 2), std::round(H(c) / 2 - 3.5f * scale),
           word, scale, pal::Moon);
}

}  // namespace

void AddInterface(std::vector<Picture>& all) {
    all.push_back({"UI/Button", 300, 80, Button});
    all.push_back({"UI/ButtonWide", 400, 48, ButtonWide});
    all.push_back({"UI/ButtonSmall", 100, 60, ButtonSmall});
    all.push_back({"UI/DialoguePanel", 960, 160, DialoguePanel});
    all.push_back({"UI/NamePlate", 200, 32, NamePlate});
    all.push_back({"UI/Settings/Background", 960, 540, SettingsBackdrop});
    all.push_back({"UI/Slider/Background", 320, 24, SliderBackground});
    all.push_back({"UI/Slider/Fill", 320, 24, SliderFill});
    all.push_back({"UI/Slider/Handle", 48, 48, SliderHandle});
    all.push_back({"UI/Toggle/Background", 48, 48, ToggleBox});
    all.push_back({"UI/Toggle/Checkmark", 48, 48, ToggleCheck});
    all.push_back({"UI/Gallery/Locked", 384, 216, Locked});
    all.push_back({"UI/Gallery/Loading", 384, 216, Loading});
    all.push_back({"UI/Gallery/MovieLock", 384, 216, MovieLock});
    all.push_back({"UI/Gallery/Movie_ED", 384, 216, [](Canvas& c) { MovieThumb(c, Hex(0x9a5a7a), Hex(0xffd9a0), 0); }});
    all.push_back(
        {"UI/Gallery/Movie_FakeED", 384, 216, [](Canvas& c) { MovieThumb(c, Hex(0x5a1a26), pal::Ember, 1); }});
    all.push_back(
        {"UI/Gallery/Movie_VocalConcert_CN", 384, 216, [](Canvas& c) { MovieThumb(c, pal::Plum, pal::Amber, 2); }});
    all.push_back(
        {"UI/Gallery/Movie_VocalConcert_JA", 384, 216, [](Canvas& c) { MovieThumb(c, pal::Teal, pal::Moon, 4); }});
    all.push_back({"MiniGames/EraseMask", 512, 288, EraseMask});
    all.push_back({"MiniGames/EraseSign", 512, 288, EraseSign});
    all.push_back({"MiniGames/Lantern", 640, 360, DissolveLantern});
    all.push_back({"MiniGames/Oven", 128, 128, QteLantern});
    all.push_back({"MiniGames/Target", 180, 80, QteTarget});
    all.push_back({"MiniGames/Good", 96, 48, [](Canvas& c) { Verdict(c, "GOOD", pal::Teal); }});
    all.push_back({"MiniGames/Miss", 96, 48, [](Canvas& c) { Verdict(c, "MISS", pal::Slate); }});
    all.push_back({"MiniGames/Perfect", 96, 48, [](Canvas& c) { Verdict(c, "PERFECT", pal::Amber); }});
}

}  // namespace art
