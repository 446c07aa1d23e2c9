/*
 * Checks in which order a pool reuses items, that it refuses a double release, and which items it
 * destroys. Each test gives the pool hooks that write into a journal, then compares the journal or
 * the counts with what the calls should have caused. Items are numbered in order of creation, so a
 * number in the journal identifies one item.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/ObjectPool.h"

namespace engine {
namespace {

// Items are numbers handed out by create; the journal records every hook.
struct Journal {
    std::vector<std::string> lines;
    int next = 0;
    // The hooks capture this, so the journal must outlive the pool and must not move; the tests
    // declare it first for that reason.
    ObjectPool<int>::Hooks Hooks() {
        ObjectPool<int>::Hooks h;
        h.create = [this] {
            lines.push_back("create " + std::to_string(++next));
            return next;
        };
        h.onGet = [this](int& i) { lines.push_back("get " + std::to_string(i)); };
        h.onRelease = [this](int& i) { lines.push_back("release " + std::to_string(i)); };
        h.onDestroy = [this](int& i) { lines.push_back("destroy " + std::to_string(i)); };
        return h;
    }
};

TEST(ObjectPool, ReusesTheLongestReleasedItemFirstAndCreatesOnlyWhenEmpty) {
    Journal journal;
    ObjectPool<int> pool(journal.Hooks());
    const int a = pool.Get();
    const int b = pool.Get();
    const int c = pool.Get();
    pool.Release(b);
    pool.Release(a);
    pool.Release(c);
    // First in, first out: b was released before a, so it returns first, and c remains as the one
    // inactive item.
    EXPECT_EQ(pool.Get(), b);
    EXPECT_EQ(pool.Get(), a);
    EXPECT_EQ(pool.countAll(), 3u);
    EXPECT_EQ(pool.countInactive(), 1u);
    // A new item fires create and then get; a reused one fires get alone, as the last two entries
    // show.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"create 1", "get 1", "create 2", "get 2", "create 3", "get 3",
                                                       "release 2", "release 1", "release 3", "get 2", "get 1"}));
}

TEST(ObjectPool, ASecondReleaseIsRefusedSoNoItemIsHandedOutTwice) {
    Journal journal;
    ObjectPool<int> pool(journal.Hooks());
    const int a = pool.Get();
    LogCapture log;
    pool.Release(a);
    pool.Release(a);
    EXPECT_TRUE(log.Contains("released twice"));
    EXPECT_EQ(pool.countInactive(), 1u);
    EXPECT_EQ(pool.Get(), a);
    // The pool is empty again, so this has to create item 2. Had the second release been stored,
    // it would hand out a while a is still in use.
    EXPECT_NE(pool.Get(), a);
}

TEST(ObjectPool, ClearDestroysOnlyPooledItemsAndForgetDestroysNone) {
    Journal journal;
    {
        // The inner scope ends the pool before the journal is read, so destruction at its end is
        // recorded too.
        ObjectPool<int> pool(journal.Hooks());
        const int a = pool.Get();
        const int b = pool.Get();
        (void)pool.Get();
        pool.Release(a);
        pool.Release(b);
        pool.Clear();
        EXPECT_EQ(pool.countInactive(), 0u);
        EXPECT_EQ(pool.countAll(), 1u);  // the one still handed out
        const int d = pool.Get();
        pool.Release(d);
        // Drops item 4 without calling onDestroy, so the next Get creates item 5, which the pool's
        // end destroys. That is why 4 is missing from the expected list, as is 3, which was never
        // released.
        pool.Forget();
        const int e = pool.Get();
        pool.Release(e);
    }  // the pool's end destroys what it still holds
    std::vector<std::string> destroyed;
    for (const auto& line : journal.lines)
        if (line.rfind("destroy", 0) == 0) destroyed.push_back(line);
    EXPECT_EQ(destroyed, (std::vector<std::string>{"destroy 1", "destroy 2", "destroy 5"}));
}

}  // namespace
}  // namespace engine
