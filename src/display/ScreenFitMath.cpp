/*
 * Turns float sizes into whole pixels, and floats into log text. Both fits floor the given side
 * first and derive the other from the floored value, so they do not undo each other: height 843
 * gives width 1498, but width 1498 gives height 842.
 */
#include "display/ScreenFitMath.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace veyra::ScreenFitMath {

namespace {

int Floor(float value) {
    const float f = std::floor(value);
    // The negated test sends NaN to 0 together with values too low for int; casting either would
    // be undefined.
    if (!(f > static_cast<float>(std::numeric_limits<int>::min()))) return 0;
    // As a float the largest int becomes 2147483648, one too many for int, so the test must be >=
    // and not >.
    if (f >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(f);
}

}  // namespace

PixelSize FitByHeight(float h, float aspect) {
    const int height = Floor(h);
    return {Floor(aspect * static_cast<float>(height)), height};
}

PixelSize FitByWidth(float w, float aspect) {
    const int width = Floor(w);
    return {width, Floor(static_cast<float>(width) / aspect)};
}

int RoundHalfEven(float value) {
    // nearbyint rounds in the current mode, which is to nearest-even unless someone changed it.
    const float r = std::nearbyint(value);
    if (!(r > static_cast<float>(std::numeric_limits<int>::min()))) return 0;
    if (r >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}

std::string FloatText(float value) {
    char buffer[32];
    // to_chars writes no terminator, so the string is cut at end; it also ignores the locale, so
    // the decimal point stays a point.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

}  // namespace veyra::ScreenFitMath
