// The state that static names reach lives and dies with its world.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/core/WorldContext.h"

namespace engine {
namespace {

// Filled by the destructors of the states below. It is shared by the tests of this file, so a test
// that compares it clears it first.
std::vector<std::string> journal;

struct Counter {
    int value = 0;
    ~Counter() { journal.push_back("counter " + std::to_string(value)); }
};

struct Older {
    ~Older() { journal.push_back("older"); }
};

// Asking for Newer runs its constructor, which asks for Older, so Older is complete first although
// it was requested second. Ending in reverse order then gives "newer", "older".
struct Newer {
    // Made after Older, so it goes first and may still reach Older.
    Newer() { (void)WorldContext::Current().Get<Older>(); }
    ~Newer() {
        (void)WorldContext::Current().Get<Older>();
        journal.push_back("newer");
    }
};

TEST(WorldContextTest, EachWorldStartsFreshAndItsStateGoesWithIt) {
    journal.clear();
    {
        World first;
        WorldContext::Current().Get<Counter>().value = 3;
        EXPECT_EQ(&WorldContext::Current(), &first.context());
        {
            // While inner lives, Current() leads to its context, so the same Get call yields a
            // fresh Counter at 0 instead of the 3 stored in first.
            World inner;
            EXPECT_EQ(WorldContext::Current().Get<Counter>().value, 0) << "a newer world has its own";
            WorldContext::Current().Get<Counter>().value = 7;
        }
        EXPECT_EQ(journal, std::vector<std::string>{"counter 7"});
        EXPECT_EQ(first.context().Get<Counter>().value, 3) << "the older world's state is untouched";
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"counter 7", "counter 3"}));

    World next;
    EXPECT_EQ(WorldContext::Current().Get<Counter>().value, 0) << "what an ended world held is gone";
}

TEST(WorldContextTest, StatesEndNewestFirstAndMayStillReachOlderOnes) {
    journal.clear();
    {
        World world;
        (void)world.context().Get<Newer>();
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"newer", "older"}));
}

TEST(WorldContextTest, WithoutAWorldTheDetachedContextServes) {
    // The detached context is reached only with no world alive, so a world left over from another
    // test would spoil the comparison. Asking twice shows that it is one lasting context, not a
    // new one for each call.
    ASSERT_EQ(World::Current(), nullptr);
    WorldContext& detached = WorldContext::Current();
    EXPECT_EQ(&WorldContext::Current(), &detached);
    World world;
    EXPECT_NE(&WorldContext::Current(), &detached);
}

}  // namespace
}  // namespace engine
