#pragma once
// A whole number drawn evenly from [min, max] with a 64-bit engine, by one rule on every standard
// library: std::uniform_int_distribution's algorithm is the library's own (libc++ and libstdc++
// draw different numbers from the same engine), and a seeded run must play the same in the browser
// build as natively. This is the rule the native builds' libstdc++ uses (Lemire's multiply-and-
// reject on 128-bit products), so their sequences stay as they were.

#include <cstdint>
#include <random>
#include <type_traits>

namespace engine {

__extension__ using UniformIntProduct = unsigned __int128;

template <typename Int>
[[nodiscard]] Int UniformInt(std::mt19937_64& engine, Int min, Int max) {
    static_assert(std::is_integral_v<Int> && sizeof(Int) <= 8);
    using U = std::uint64_t;
    const U range = static_cast<U>(static_cast<U>(max) - static_cast<U>(min));
    if (range == ~U{0}) return static_cast<Int>(static_cast<U>(min) + engine());
    const U span = range + 1;
    UniformIntProduct product = static_cast<UniformIntProduct>(engine()) * span;
    auto low = static_cast<U>(product);
    if (low < span) {
        const U threshold = (0 - span) % span;
        while (low < threshold) {
            product = static_cast<UniformIntProduct>(engine()) * span;
            low = static_cast<U>(product);
        }
    }
    return static_cast<Int>(static_cast<U>(min) + static_cast<U>(product >> 64));
}

}  // namespace engine
