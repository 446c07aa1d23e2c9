/*
 * Checks that seeded draws can be repeated: equal seeds must give equal sequences, through Random
 * itself and through the source a World owns, and UniformInt must turn the same generator output
 * into the same integers everywhere. The integer test pins literal results and, under libstdc++,
 * also compares with that library's own distribution. The last test covers ranges given backwards
 * or holding a single value.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/UniformInt.h"
#include "platform/core/World.h"

namespace engine {
namespace {

std::vector<float> Draws(Random& random, int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) out.push_back(random.Range(-3.0f, 7.5f));
    return out;
}

TEST(GameRandom, TheSameSeedRepeatsTheRunAndAnotherSeedDoesNot) {
    Random a(42);
    Random b(42);
    Random c(43);
    const auto first = Draws(a, 50);
    EXPECT_EQ(first, Draws(b, 50));
    EXPECT_NE(first, Draws(c, 50));
    // Seeding a used source again must drop all progress, so the sequence restarts at its first
    // value.
    a.Seed(42);
    EXPECT_EQ(first, Draws(a, 50));
}

// One seed plays one run on every platform: the draws are the project's own, not the standard
// library's (whose distributions differ between implementations), and they match the ones the
// runs recorded so far were made with.
TEST(GameRandom, UniformIntegersAreTheSameOnEveryStandardLibrary) {
    std::mt19937_64 generator(7);
    std::vector<std::int64_t> dice;
    for (int i = 0; i < 12; ++i) dice.push_back(UniformInt<std::int64_t>(generator, 1, 6));
    EXPECT_EQ(dice, (std::vector<std::int64_t>{5, 6, 1, 6, 1, 1, 5, 6, 2, 5, 5, 4}));
    // This and the next call go on with the generator the dice used, so the last value depends on
    // how many numbers each earlier draw consumed.
    EXPECT_EQ(UniformInt<std::int64_t>(generator, 5, 5), 5);
    EXPECT_EQ(UniformInt<std::int64_t>(generator, INT64_MIN, INT64_MAX), -3532021761837706754);
#ifdef __GLIBCXX__
    struct Range {
        std::int64_t min, max;
    };
    for (const Range r : {Range{0, 9}, Range{-5, 5}, Range{0, (std::int64_t{1} << 40) + 3}, Range{-1000000, 999},
                          Range{INT64_MIN / 2, INT64_MAX / 3}}) {
        // One generator for each implementation, equally seeded: if one consumed more numbers for
        // a draw than the other, the later draws would drift apart.
        std::mt19937_64 ours(11), theirs(11);
        std::uniform_int_distribution<std::int64_t> standard(r.min, r.max);
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(UniformInt<std::int64_t>(ours, r.min, r.max), standard(theirs)) << r.min << ".." << r.max;
    }
#endif
}

TEST(GameRandom, TheWorldsSourceIsSeededFromItsOptions) {
    std::vector<int> runs[2];
    for (auto& run : runs) {
        World world({.dataPath = {}, .realClock = {}, .seed = 7});
        for (int i = 0; i < 20; ++i) run.push_back(world.random().RangeInclusive(0, 1000));
    }
    EXPECT_EQ(runs[0], runs[1]);
}

TEST(GameRandom, RangesIncludeBothEndsEitherWayRound) {
    Random random(1);
    bool low = false;
    bool high = false;
    for (int i = 0; i < 2000; ++i) {
        // The bounds are swapped on purpose: 4, 2 must mean 2 to 4.
        const int n = random.RangeInclusive(4, 2);
        ASSERT_GE(n, 2);
        ASSERT_LE(n, 4);
        low |= n == 2;
        high |= n == 4;
        const float f = random.Range(1.5f, -1.5f);
        ASSERT_GE(f, -1.5f);
        ASSERT_LE(f, 1.5f);
    }
    EXPECT_TRUE(low && high);
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
    EXPECT_EQ(random.RangeInclusive(-3, -3), -3);
}

}  // namespace
}  // namespace engine
