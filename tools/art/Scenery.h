#pragma once
// The demo's palette and the scenery every picture is built from (trees, hills, weather, lights).

#include <cstdint>
#include <vector>

#include "Canvas.h"

namespace art {

// A rainy night forest lit by one lantern: every picture draws from these.
namespace pal {
inline const Rgba Ink = Hex(0x0b1020);
inline const Rgba Night = Hex(0x16213e);
inline const Rgba Slate = Hex(0x23345a);
inline const Rgba Teal = Hex(0x2f6f7a);
inline const Rgba Pine = Hex(0x1d3b45);
inline const Rgba Mist = Hex(0x8fb3c9);
inline const Rgba Moon = Hex(0xe6eef2);
inline const Rgba Amber = Hex(0xf2b45a);
inline const Rgba Ember = Hex(0xd9624a);
inline const Rgba Plum = Hex(0x5b3a6b);
inline const Rgba Parchment = Hex(0xe8dcc0);
inline const Rgba Sepia = Hex(0x4a3b2a);
inline const Rgba Skin = Hex(0xe6c4a2);
}  // namespace pal

inline constexpr float kPi = 3.14159265f;

[[nodiscard]] inline Rgba A(Rgba c, float alpha) { return {c.r, c.g, c.b, alpha}; }

void PineTree(Canvas& c, float x, float base, float h, Rgba col);
void TreeRow(Canvas& c, Rng& rng, float base, float hMin, float hMax, float spacing, Rgba col);
void Hills(Canvas& c, float base, float amp, float freq, float phase, Rgba col);
void Rain(Canvas& c, std::uint32_t seed, int drops, Rgba col);
void Stars(Canvas& c, std::uint32_t seed, int count, float maxY, Rgba col);
void Lantern(Canvas& c, float x, float y, float scale);
// Darkens the right part, where the title menu's buttons sit, so white labels keep their contrast.
void MenuShade(Canvas& c);

// A calm water surface from `top` down: banded from `near` to `far`, with ripple lines.
void Water(Canvas& c, float top, Rgba far, Rgba near, std::uint32_t seed);
// A vertical streak of reflected light on water (moon, lanterns, windows).
void Reflection(Canvas& c, float x, float top, float length, float width, Rgba col, std::uint32_t seed);
// A moon in a phase: 0 new, 0.5 full, 1 new again; waxing lights the right side first.
void MoonPhase(Canvas& c, float cx, float cy, float r, float phase, Rgba lit, Rgba dark);
// A small paper lantern floating (festival): warm body, glow, a dark cap.
void SkyLantern(Canvas& c, float x, float y, float size, float glow);
// A cottage: walls, roof and `lit` of its windows glowing.
void House(Canvas& c, float x, float base, float w, float h, Rgba wall, Rgba roof, int windows, int lit);
// A flame of height h standing on (x, base); `life` from 0 (out) to 1.
void Flame(Canvas& c, float x, float base, float h, float life);
// Layered cloud bank along `y`.
void Clouds(Canvas& c, float y, float height, Rgba col, std::uint32_t seed, int puffs);

}  // namespace art
