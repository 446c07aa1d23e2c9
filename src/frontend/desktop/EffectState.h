#pragma once
// The screen effects the window draws over the composed frame, read from the engine's state each
// frame. Neutral values draw nothing. The reader is the one place that maps state to the picture:
//   bloom       the UI camera's post-processing volume (profile bloom, volume and layer enabled)
//   red/blue    an active image whose material is the shader "Veyra/RGBShift": its "_R_Offset_X" and
//               "_B_Offset_X" are texture offsets (fractions of the width); such an image is a
//               screen effect, never drawn as a picture
// A flash or a fade is an image over the frame and is drawn as one.

#include <cstdint>
#include <vector>

namespace engine {
class Graphic;
class World;
}  // namespace engine

namespace veyra::desktop {

struct EffectState {
    float bloom = 0;       // intensity of the glow added over bright parts (0: none)
    float exposure = 1;    // brightness multiplier (1: none; above 1 brightens towards white)
    float flash = 0;       // white laid over the frame (0 … 1)
    float redOffset = 0;   // the red channel is shown from this far right (fractions of the width),
    float blueOffset = 0;  // so it moves left by it; likewise blue
    friend bool operator==(const EffectState&, const EffectState&) = default;
};

// `screenEffects`, when given, are the live screen-effect graphics already found by a walk of the
// canvases (so the world is not searched again).
[[nodiscard]] EffectState ReadEffects(engine::World& world,
                                      const std::vector<const engine::Graphic*>* screenEffects = nullptr);
// Whether a graphic is a screen effect rather than a picture.
[[nodiscard]] bool IsScreenEffect(const engine::Graphic& graphic);
inline constexpr const char* kRgbShiftShader = "Veyra/RGBShift";
[[nodiscard]] std::uint64_t DigestOf(const EffectState& effects);

}  // namespace veyra::desktop
