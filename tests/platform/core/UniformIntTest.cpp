// The game's random whole numbers come out the same on every standard library: held here to the
// draws of the native builds' library, so seeded runs and recorded journeys keep their numbers.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "platform/core/UniformInt.h"

namespace engine {
namespace {

#if defined(__GLIBCXX__)
// Draws 2000 values from UniformInt and from the standard distribution, each on its own generator
// with the same seed. The state carries over, so consuming a different count of numbers shows up
// too, as mismatches in later draws. A failed ASSERT leaves only this helper; the caller goes on
// with its next range.
template <typename Int>
void ExpectSameDraws(Int min, Int max) {
    std::mt19937_64 ours(42), theirs(42);
    std::uniform_int_distribution<Int> standard(min, max);
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(UniformInt(ours, min, max), standard(theirs)) << min << ".." << max << " draw " << i;
}

TEST(UniformIntTest, DrawsWhatLibstdcxxDraws) {
    // From a single value up to all 2^32 ints, where max - min no longer fits in an int.
    const std::vector<std::pair<int, int>> ints = {{0, 0},
                                                   {0, 1},
                                                   {1, 6},
                                                   {-5, 5},
                                                   {0, 99},
                                                   {-1000000, 1000000},
                                                   {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}};
    for (const auto& [min, max] : ints) ExpectSameDraws(min, max);
    ExpectSameDraws<std::uint64_t>(0, std::uint64_t{1} << 24);
    // The full range holds 2^64 values, a count that would wrap to 0 in 64 bits.
    ExpectSameDraws<std::uint64_t>(0, std::numeric_limits<std::uint64_t>::max());
    ExpectSameDraws<std::int64_t>(std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
    ExpectSameDraws<std::int64_t>(-3, std::numeric_limits<std::int64_t>::max() / 3);
}
#endif

// Needs no reference library, so it also runs where the comparison above is compiled out.
TEST(UniformIntTest, StaysInRangeAndReachesBothEnds) {
    std::mt19937_64 engine(7);
    bool low = false, high = false;
    for (int i = 0; i < 5000; ++i) {
        const int v = UniformInt(engine, -2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 3);
        low |= v == -2;
        high |= v == 3;
    }
    EXPECT_TRUE(low && high);
}

}  // namespace
}  // namespace engine
