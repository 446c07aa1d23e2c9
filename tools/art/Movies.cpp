/*
 * Paints short animations as functions of time: a scene function gets the seconds since the start
 * and draws the whole frame anew, back to front, keeping nothing from the frame before. Scenery
 * stays put because its random seeds are fixed, while a seed that steps with time makes rain and
 * reflections flicker. MovieFrame turns a frame number into seconds, scales the 960-unit drawing
 * space to the movie's width, calls the scene and strips the alpha.
 */
#include "Movies.h"

#include <algorithm>
#include <cmath>

#include "Pictures.h"
#include "Scenery.h"

namespace art {
namespace {

float F(double v) { return static_cast<float>(v); }
// Eases from 0 to 1 with zero slope at both ends, for example Smooth(0.25) = 0.0625 * 2.5 = 0.156.
// The clamp lets callers pass values outside the range, such as (t - 0.3) / 0.4, to start and end
// a change at chosen moments.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

void Caption(Canvas& c, float cy, const char* text, float scale, Rgba col) {
    c.Text(480 - Canvas::TextWidth(text, scale) / 2, cy, text, scale, col);
}

// The first ending's roll: the night over the lake turns to dawn, the lantern on the shore goes out
// as the sun comes up, and the title rises.
void Ed(Canvas& c, double time) {
    const float t = F(time / 6.0);
    const Rgba top = Mix(pal::Ink, Hex(0x2b2d5a), Smooth(t * 1.5f));
    const Rgba mid = Mix(pal::Night, Hex(0x9a5a7a), Smooth(t * 1.3f));
    const Rgba low = Mix(pal::Slate, Hex(0xf0a86a), Smooth(t * 1.2f));
    c.VerticalGradient({top, mid, low}, 0, 330);
    Stars(c, 0xED01, static_cast<int>(80 * (1 - Smooth(t * 1.6f))), 220.0f, pal::Moon);
    // y grows downwards, so the sun climbs from 420 to 290; Hills and Water come later and cover
    // its lower part.
    const float sunY = 420 - 130 * Smooth(t);
    c.Glow(480, sunY, 220, A(Hex(0xffd9a0), 0.15f + 0.45f * t));
    c.FillCircle(480, sunY, 56, Mix(Hex(0xff9a6a), Hex(0xffe6b8), t));
    Hills(c, 320, 26, 0.006f, 1.2f, Mix(pal::Ink, Hex(0x4a3a5a), t));
    Water(c, 330, Mix(pal::Slate, Hex(0xc7888a), t), Mix(pal::Ink, Hex(0x2b2440), t), 0xED02);
    Reflection(c, 480, 334, 190, 40, A(Hex(0xffe0b0), 0.2f + 0.7f * t), 0xED03 + static_cast<std::uint32_t>(time * 5));
    c.FillPolygon({{0, 430}, {300, 470}, {360, 540}, {0, 540}}, Hex(0x1f1a30));
    PineTree(c, 90, 470, 300, Hex(0x1f1a30));
    // The lantern: bright in the night, out by the time the sun is up.
    const float life = 1 - Smooth((t - 0.3f) / 0.4f);
    c.Line({250, 340}, {250, 470}, 3, pal::Ink);
    // life is 1 until 1.8 s and 0 from 4.2 s; the burnt-out lantern keeps its dark body but no
    // glow.
    if (life > 0) c.Glow(250, 400, 70, A(pal::Amber, 0.55f * life));
    c.RoundRect(243, 390, 257, 410, 3, Mix(Hex(0x3a1a1a), pal::Amber, life));
    const float title = Smooth((t - 0.55f) / 0.25f);
    if (title > 0) Caption(c, 120, "VEYRA", 9, A(pal::Parchment, title));
}

// The false ending: the lantern burns out in the red dusk and everything goes dark.
void FakeEd(Canvas& c, double time) {
    const float t = F(time / 4.0);
    const float life = 1 - Smooth(t / 0.7f);
    c.VerticalGradient({Hex(0x1a0a14), Mix(Hex(0x2a0e18), Hex(0x5a1a26), life), Mix(Hex(0x3a1420), pal::Ember, life)},
                       0, 400);
    c.FillRect(0, 399, 960, 540, Mix(Hex(0x3a1420), pal::Ember, life));
    Hills(c, 420, 26, 0.005f, 2.4f, Hex(0x3a1420));
    c.FillRect(0, 440, 960, 540, Hex(0x12080e));
    c.Glow(480, 300, 300 * life + 40, A(pal::Amber, 0.5f * life + 0.05f));
    c.Line({480, 140}, {480, 540}, 10, pal::Ink);
    c.Line({440, 150}, {520, 150}, 8, pal::Ink);
    c.RoundRect(446, 190, 514, 300, 8, Mix(Hex(0x3a1a1a), pal::Amber, life * 0.8f));
    c.FillRect(440, 180, 520, 194, pal::Ink);
    c.FillRect(440, 296, 520, 310, pal::Ink);
    Flame(c, 480, 290, 70 * (0.9f + 0.1f * std::sin(F(time) * 23)), life);
    // Embers drift up, each on its own path.
    Rng rng(0xFA6E);
    // The generator starts from the same seed in each frame and an ember takes five numbers from
    // it, so an extra draw here would move the embers after it.
    for (int i = 0; i < 40; ++i) {
        const float x0 = rng.Uniform(300, 660), speed = rng.Uniform(40, 110), phase = rng.Uniform(0, 6);
        // The rise wraps after 380 units, from y 430 up to 50: speed 100 and phase 2 at 3 s give
        // 300 + 120 = 420, which wraps to 40, so y is 390.
        const float y = 430 - std::fmod(F(time) * speed + phase * 60, 380.0f);
        const float x = x0 + 18 * std::sin(F(time) * 1.5f + phase);
        c.FillCircle(x, y, rng.Uniform(1.5f, 3.0f), A(pal::Amber, (0.3f + 0.6f * life) * rng.Uniform(0.5f, 1.0f)));
    }
    Rain(c, 0xFA70 + static_cast<std::uint32_t>(time * 15), 120, Hex(0xc08080));
    // Darkness starts at 2.88 s, just after the lantern dies at 2.8 s, and is full at 3.88 s,
    // before the last frame at 3.93 s.
    const float dark = Smooth((t - 0.72f) / 0.25f);
    if (dark > 0) c.FillRect(0, 0, 960, 540, A(pal::Ink, dark));
}

// The concert on the lake: a singer under swaying lanterns, beams sweeping, lanterns rising on the
// beat. The two concerts differ in their colours.
void Concert(Canvas& c, double time, Rgba sky, Rgba beam, Rgba lantern, std::uint32_t seed) {
    const float tm = F(time);
    c.VerticalGradient({pal::Ink, sky, Mix(sky, pal::Ink, 0.3f)}, 0, 380);
    c.FillRect(0, 379, 960, 540, Mix(sky, pal::Ink, 0.3f));
    Stars(c, seed, 70, 260, pal::Moon);
    // Beams from the stage, sweeping.
    for (int i = 0; i < 3; ++i) {
        const float a = 0.5f * std::sin(tm * 0.8f + static_cast<float>(i) * 2.1f);
        const Pt foot{300 + 180 * static_cast<float>(i), 400};
        const Pt tip{foot.x + 600 * std::sin(a), foot.y - 600 * std::cos(a)};
        // side is at right angles to the beam, which makes the far end 120 wide whatever the
        // angle; angle 0 points straight up.
        const Pt side{60 * std::cos(a), 60 * std::sin(a)};
        c.FillPolygon({foot, {tip.x - side.x, tip.y - side.y}, {tip.x + side.x, tip.y + side.y}}, A(beam, 0.16f));
    }
    // Lanterns rising, a new one on each beat.
    Rng rng(seed + 1);
    for (int i = 0; i < 16; ++i) {
        const float start = static_cast<float>(i) * 0.5f, x = rng.Uniform(80, 880), speed = rng.Uniform(35, 60);
        if (tm < start) continue;
        const float y = 380 - (tm - start) * speed;
        if (y > -40) SkyLantern(c, x + 10 * std::sin(tm + static_cast<float>(i)), y, 12, 0.8f);
    }
    // The stage on the water and its string of lanterns.
    Water(c, 380, Mix(sky, pal::Ink, 0.4f), pal::Ink, seed + 2);
    c.FillRect(220, 400, 740, 430, Mix(pal::Sepia, pal::Ink, 0.3f));
    c.FillRect(220, 430, 740, 440, pal::Ink);
    for (int i = 0; i <= 8; ++i) {
        const float x = 240 + 60 * static_cast<float>(i);
        const float sag = 30 * std::sin(kPi * static_cast<float>(i) / 8) + 4 * std::sin(tm * 2 + static_cast<float>(i));
        c.FillCircle(x, 230 + sag, 9, lantern);
        c.Glow(x, 230 + sag, 30, A(lantern, 0.4f));
    }
    // The singer: long hair, a dress, swaying with the song.
    const float sway = 6 * std::sin(tm * kPi * 2 * 92 / 60 / 2);
    c.Glow(480, 320, 170, A(beam, 0.35f + 0.1f * std::sin(tm * 6)));
    const Rgba ink = Mix(pal::Ink, pal::Plum, 0.2f);
    c.FillPolygon({{430 + sway, 402}, {462 + sway, 250}, {498 + sway, 250}, {530 + sway, 402}}, ink);
    c.FillEllipse(480 + sway * 1.2f, 220, 26, 32, ink);
    c.FillPolygon({{454 + sway, 208}, {506 + sway, 208}, {516 + sway, 300}, {444 + sway, 300}}, ink);
    // The hand's light on the next line repeats this sine; the two must match or the light leaves
    // the arm.
    c.Line({498 + sway, 262}, {540 + sway, 214 - 8 * std::sin(tm * 3)}, 8, ink);
    c.FillCircle(542 + sway, 212 - 8 * std::sin(tm * 3), 6, A(beam, 0.9f));
    Reflection(c, 480, 442, 90, 50, A(lantern, 0.5f), seed + 3 + static_cast<std::uint32_t>(time * 8));
}

}  // namespace

// The lengths 6 and 4 are also the divisors of time in Ed and FakeEd; change both together, or the
// scene ends early or is cut off.
std::vector<Movie> AllMovies() {
    return {
        {"ED", 6, 15, 640, 360, Ed},
        {"FakeED", 4, 15, 640, 360, FakeEd},
        {"VocalConcert_CN", 5, 15, 640, 360,
         [](Canvas& c, double t) { Concert(c, t, Hex(0x5a1a26), pal::Amber, Hex(0xe8503a), 0xC0C0); }},
        {"VocalConcert_JA", 5, 15, 640, 360,
         [](Canvas& c, double t) { Concert(c, t, Hex(0x2b2d5a), Hex(0xf0b8d0), pal::Amber, 0x7070); }},
    };
}

std::vector<std::uint8_t> MovieFrame(const Movie& movie, int frame) {
    Canvas canvas(movie.width, movie.height, pal::Ink);
    // One factor for both axes, 640 / 960 = 0.67, so a movie's size has to keep the 16:9 shape of
    // the 960×540 drawing.
    canvas.SetScale(static_cast<float>(movie.width) / 960.0f);
    // The cast comes before the division: frame 7 at 15 a second is 0.467 s, where integers would
    // give 0.
    movie.draw(canvas, static_cast<double>(frame) / movie.fps);
    const auto rgba = canvas.Rgba8();
    std::vector<std::uint8_t> rgb;
    rgb.reserve(rgba.size() / 4 * 3);
    for (std::size_t i = 0; i < rgba.size(); i += 4) rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    return rgb;
}

}  // namespace art
