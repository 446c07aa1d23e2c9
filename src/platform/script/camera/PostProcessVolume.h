#pragma once
// Post-processing as plain state, for a front end to draw and for effects to drive:
//   PostProcessVolume  on a camera's object: which profile applies, whether everywhere (isGlobal);
//                      the component's own enabled flag switches it on and off
//   PostProcessProfile an asset shared through shared_ptr, as profiles are; may carry bloom
//   PostProcessLayer   on the same object: whether the camera renders post-processing at all
// Nothing here draws or runs per frame.

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Component.h"

namespace engine {

struct BloomSettings {
    bool enabled = true;
    float intensity = 0;
};

class PostProcessProfile {
public:
    std::string name;
    std::optional<BloomSettings> bloom;

    // The bloom settings, or nullptr when the profile has no bloom effect.
    [[nodiscard]] BloomSettings* TryGetBloom() { return bloom ? &*bloom : nullptr; }
};

class PostProcessVolume final : public Component {
public:
    bool isGlobal = false;
    std::shared_ptr<PostProcessProfile> profile;
};

class PostProcessLayer final : public Component {};

}  // namespace engine
