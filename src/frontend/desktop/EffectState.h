#pragma once
// The screen effects the window draws over the composed frame, read from the engine's state each
// frame. Neutral values draw nothing. Bloom comes from the UI camera's post-processing volume; the
// other members are drawn by the renderer and filled in as the engine's state for them lands (the
// reader is the one place that maps state to the picture).

#include <cstdint>

namespace engine {
class World;
}

namespace veyra::desktop {

struct EffectState {
    float bloom = 0;      // intensity of the glow added over bright parts (0: none)
    float exposure = 1;   // brightness multiplier (1: none; above 1 brightens towards white)
    float flash = 0;      // white laid over the frame (0 … 1)
    float rgbShift = 0;   // red and blue moved apart by this fraction of the frame's width
    friend bool operator==(const EffectState&, const EffectState&) = default;
};

[[nodiscard]] EffectState ReadEffects(engine::World& world);
[[nodiscard]] std::uint64_t DigestOf(const EffectState& effects);

}  // namespace veyra::desktop
