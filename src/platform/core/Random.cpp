#include "platform/core/Random.h"

#include <cmath>
#include <utility>

#include "platform/core/UniformInt.h"

namespace engine {

namespace {

// 2^24 steps: every step is a float apart from its neighbour in [0, 1], and 1 itself is drawn.
constexpr std::uint64_t kSteps = std::uint64_t{1} << 24;

}  // namespace

float Random::Range(float min, float max) {
    if (std::isnan(min) || std::isnan(max)) return std::nanf("");
    if (min > max) std::swap(min, max);
    const auto step = UniformInt<std::uint64_t>(engine_, 0, kSteps);
    const double t = static_cast<double>(step) / static_cast<double>(kSteps);
    const auto value =
        static_cast<float>(static_cast<double>(min) + (static_cast<double>(max) - static_cast<double>(min)) * t);
    // Rounding of a wide range must not step past the bounds.
    return value < min ? min : (value > max ? max : value);
}

int Random::RangeInclusive(int min, int max) {
    if (min > max) std::swap(min, max);
    return UniformInt(engine_, min, max);
}

}  // namespace engine
