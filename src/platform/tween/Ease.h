#pragma once
// Easing curves for tweens: each maps the share of a tween's duration that has passed (0..1) to the
// share of the way from the start value to the end value.
//
// The whole game moves with one curve unless a tween asks for another: kDefaultEase, OutQuad — fast
// out of the start, settling gently into the end, which is what fades and slides on a reading
// screen should feel like. Keep the set small; a new curve is a design decision, not a convenience.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {

enum class Ease : std::uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
};

// The game's one default easing; every tween uses it unless SetEase says otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Inline because the tween step calls it for every live tween every frame.
[[nodiscard]] inline float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float halfPi = std::numbers::pi_v<float> / 2;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2 * t * t;
            const float u = 2 - 2 * t;
            return 1 - u * u / 2;
        }
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            const float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            const float u = 2 - 2 * t;
            return 1 - u * u * u / 2;
        }
        case Ease::InSine: return 1 - std::cos(t * halfPi);
        case Ease::OutSine: return std::sin(t * halfPi);
        case Ease::InOutSine: return (1 - std::cos(t * 2 * halfPi)) / 2;
    }
    return t;  // a value cast from outside the enum moves linearly rather than not at all
}

}  // namespace engine
