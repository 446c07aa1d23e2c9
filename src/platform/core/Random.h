#pragma once
// The game's random source: one per world, seeded from WorldOptions::seed (the command line's
// --seed), so a run with the same seed and the same input draws the same numbers and plays the same.
// Game code draws through World::random() rather than a generator of its own.
//
// Ranges include both ends, and may be given either way round.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}

    void Seed(std::uint64_t seed) { engine_.seed(seed); }

    // A float in [min, max], both ends reachable; NaN bounds give NaN.
    [[nodiscard]] float Range(float min, float max);
    // A whole number in [min, max].
    [[nodiscard]] int RangeInclusive(int min, int max);
    // A float in [0, 1].
    [[nodiscard]] float Value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937_64 engine_;
};

}  // namespace engine
