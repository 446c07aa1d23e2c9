#pragma once
// The arithmetic the screen fitters share. Products and quotients are 32-bit floats and are
// floored (or rounded half to even) to whole pixels, so a size comes out the same on every machine.

#include <string>

namespace veyra {

struct PixelSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

namespace ScreenFitMath {

// 16/9 as a 32-bit float: the default target of every fitter.
inline constexpr float kAspect = 16.0f / 9.0f;

// Height h, width floor(aspect × h).
[[nodiscard]] PixelSize FitByHeight(float h, float aspect);
// Width floor(w), height floor(width / aspect).
[[nodiscard]] PixelSize FitByWidth(float w, float aspect);
// Rounded to the nearest whole number, halves to even.
[[nodiscard]] int RoundHalfEven(float value);
// The shortest text that reads back as the same float ("1920", "1.7777778", "843.5").
[[nodiscard]] std::string FloatText(float value);

}  // namespace ScreenFitMath

}  // namespace veyra
