#include "platform/core/Random.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>

namespace engine {

namespace {

// 2^24 steps: every step is a float apart from its neighbour in [0, 1], and 1 itself is drawn.
constexpr std::uint64_t kSteps = std::uint64_t{1} << 24;

}  // namespace

std::int64_t UniformInteger(std::mt19937_64& generator, std::int64_t min, std::int64_t max) {
    if (min > max) std::swap(min, max);
    static_assert(std::mt19937_64::min() == 0 && std::mt19937_64::max() == UINT64_MAX);
    const std::uint64_t span = static_cast<std::uint64_t>(max) - static_cast<std::uint64_t>(min);
    if (span == UINT64_MAX) return static_cast<std::int64_t>(static_cast<std::uint64_t>(min) + generator());
    const std::uint64_t range = span + 1;
    __extension__ typedef unsigned __int128 Wide;
    Wide product = Wide{generator()} * range;
    auto low = static_cast<std::uint64_t>(product);
    if (low < range) {
        // Redraw the few values that would make some results likelier than others.
        const std::uint64_t threshold = (0 - range) % range;
        while (low < threshold) {
            product = Wide{generator()} * range;
            low = static_cast<std::uint64_t>(product);
        }
    }
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(min) + static_cast<std::uint64_t>(product >> 64));
}

float Random::Range(float min, float max) {
    if (std::isnan(min) || std::isnan(max)) return std::nanf("");
    if (min > max) std::swap(min, max);
    const auto step = static_cast<std::uint64_t>(UniformInteger(engine_, 0, static_cast<std::int64_t>(kSteps)));
    const double t = static_cast<double>(step) / static_cast<double>(kSteps);
    const auto value = static_cast<float>(static_cast<double>(min) + (static_cast<double>(max) - static_cast<double>(min)) * t);
    // Rounding of a wide range must not step past the bounds.
    return value < min ? min : (value > max ? max : value);
}

int Random::RangeInclusive(int min, int max) {
    if (min > max) std::swap(min, max);
    return static_cast<int>(UniformInteger(engine_, min, max));
}

}  // namespace engine
