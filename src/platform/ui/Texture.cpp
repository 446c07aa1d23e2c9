/*
 * Converts colours between float channels and bytes; 0.5 becomes 127.5 and rounds to 128, while a
 * byte turned into a float and back returns unchanged.
 */
#include "platform/ui/Texture.h"

#include <cmath>

namespace engine {

namespace {

std::uint8_t ToByte(float v) {
    if (!(v > 0)) return 0;  // also NaN
    if (v >= 1) return 255;
    return static_cast<std::uint8_t>(std::lround(v * 255.0f));
}

}  // namespace

Color32 ToColor32(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Color ToColor(Color32 c) {
    return {static_cast<float>(c.r) / 255.0f, static_cast<float>(c.g) / 255.0f, static_cast<float>(c.b) / 255.0f,
            static_cast<float>(c.a) / 255.0f};
}

}  // namespace engine
