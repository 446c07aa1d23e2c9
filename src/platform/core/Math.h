/*
 * Plain float value types for vectors, rectangles and colours, with small interpolation and
 * comparison helpers. The operators take and return values, so nothing is changed in place, and
 * the defaulted equality compares floats exactly; use Approximately where rounding may differ.
 */
#pragma once
// Small value types shared by the engine and the game.

#include <algorithm>
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;

    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    // Multiplies component by component, giving a vector, not a dot product.
    friend Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    friend bool operator==(Vec2, Vec2) = default;
};

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3, Vec3) = default;
};

// An axis-aligned rectangle: x, y is the lower-left corner (y grows upwards, as on screen in the engine).
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    [[nodiscard]] Vec2 min() const { return {x, y}; }
    [[nodiscard]] Vec2 max() const { return {x + width, y + height}; }
    [[nodiscard]] Vec2 center() const { return {x + width / 2, y + height / 2}; }
    // The lower and left edges are inside, the upper and right ones outside. With x = 0 and width
    // = 10, 0 is in and 10 is not, so rectangles side by side do not both claim a point on their
    // shared edge, and zero width or height contains nothing.
    [[nodiscard]] bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    friend bool operator==(Rect, Rect) = default;
};

// Defaults to opaque white.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    [[nodiscard]] Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    friend bool operator==(Color, Color) = default;
};

[[nodiscard]] inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// t is not limited: from 0 to 10, a t of 1.5 gives 15. Pass it through Clamp01 first to stay
// between the ends.
[[nodiscard]] inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// The tolerance grows with the larger magnitude but never drops below 1e-6, so values near zero
// can still match. Around 1000 it is about 0.001.
[[nodiscard]] inline bool Approximately(float a, float b) {
    return std::fabs(a - b) <= std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}

}  // namespace engine
