/*
 * Pins the game's random source: equal seeds give equal sequences, a World hands its seed option
 * on to its own source, and a range accepts its bounds in either order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Random.h"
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
    // By now a has made 50 draws; seeding it again must discard that state and start over from the
    // first value.
    a.Seed(42);
    EXPECT_EQ(first, Draws(a, 50));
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
    // With three possible integers, 2000 draws practically cannot miss one end, and the fixed seed
    // makes the outcome repeatable.
    for (int i = 0; i < 2000; ++i) {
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
