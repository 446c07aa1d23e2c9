#include "frontend/desktop/EffectState.h"

#include <algorithm>
#include <bit>

#include "platform/script/ScriptEngine.h"
#include "platform/script/camera/CameraManager.h"
#include "platform/script/camera/PostProcessVolume.h"

namespace veyra::desktop {

EffectState ReadEffects(engine::World&) {
    EffectState effects;
    auto* cameras = engine::ScriptEngine::GetService<engine::CameraManager>();
    if (!cameras) return effects;
    engine::PostProcessVolume* volume = cameras->Volume();
    engine::PostProcessLayer* layer = cameras->Layer();
    if (!volume || !volume->isActiveAndEnabled() || !volume->profile) return effects;
    if (layer && !layer->isActiveAndEnabled()) return effects;
    if (const auto* bloom = volume->profile->TryGetBloom(); bloom && bloom->enabled)
        effects.bloom = std::max(0.0f, bloom->intensity);
    return effects;
}

std::uint64_t DigestOf(const EffectState& e) {
    std::uint64_t h = 0;
    for (const float v : {e.bloom, e.exposure, e.flash, e.rgbShift})
        h = (h ^ std::bit_cast<std::uint32_t>(v)) * 0x100000001b3ull;
    return h;
}

}  // namespace veyra::desktop
