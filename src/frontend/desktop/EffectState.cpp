/*
 * Collects the screen effects from the live world and condenses them to one number. ReadEffects
 * starts from neutral values and fills in the channel shifts before it looks at the cameras, so
 * its early returns give up only the bloom. Exposure and flash are not written here and keep their
 * defaults. DigestOf hashes all five values.
 */
#include "frontend/desktop/EffectState.h"

#include <algorithm>
#include <bit>

#include "platform/core/World.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/camera/CameraManager.h"
#include "platform/script/camera/PostProcessVolume.h"
#include "platform/ui/Image.h"
#include "platform/ui/Material.h"

namespace veyra::desktop {

bool IsScreenEffect(const engine::Graphic& graphic) {
    return graphic.material && graphic.material->shaderName() == kRgbShiftShader;
}

EffectState ReadEffects(engine::World& world, const std::vector<const engine::Graphic*>* screenEffects) {
    EffectState effects;
    const auto shift = [&](const engine::Graphic& graphic) {
        effects.redOffset = graphic.material->GetFloat("_R_Offset_X");
        effects.blueOffset = graphic.material->GetFloat("_B_Offset_X");
    };
    if (screenEffects) {
        // Each graphic must already satisfy IsScreenEffect, because its material is read without a
        // check. With several, the last one wins.
        for (const engine::Graphic* graphic : *screenEffects) shift(*graphic);
    } else {
        for (engine::Image* image : world.FindObjectsOfType<engine::Image>())
            if (image->isActiveAndEnabled() && IsScreenEffect(*image)) shift(*image);
    }
    auto* cameras = engine::ScriptEngine::GetService<engine::CameraManager>();
    if (!cameras) return effects;
    engine::PostProcessVolume* volume = cameras->Volume();
    engine::PostProcessLayer* layer = cameras->Layer();
    if (!volume || !volume->isActiveAndEnabled() || !volume->profile) return effects;
    // A missing layer does not block the bloom; only a disabled one does.
    if (layer && !layer->isActiveAndEnabled()) return effects;
    // With zero as the first argument, std::max turns a negative or NaN intensity into 0.
    if (const auto* bloom = volume->profile->TryGetBloom(); bloom && bloom->enabled)
        effects.bloom = std::max(0.0f, bloom->intensity);
    return effects;
}

std::uint64_t DigestOf(const EffectState& e) {
    std::uint64_t h = 0;
    // Works on the floats' bits, so the slightest change counts, and 0.0 differs from -0.0.
    for (const float v : {e.bloom, e.exposure, e.flash, e.redOffset, e.blueOffset})
        h = (h ^ std::bit_cast<std::uint32_t>(v)) * 0x100000001b3ull;
    return h;
}

}  // namespace veyra::desktop
