#include <gtest/gtest.h>

#include <memory>

#include "platform/core/ProcessExit.h"

namespace engine {
namespace {

struct Counted {
    explicit Counted(int& destroyed) : destroyed_(destroyed) {}
    ~Counted() { ++destroyed_; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;

private:
    int& destroyed_;
};

// A test program never says it ends with its run, so what it leaves is destroyed at once, also
// after a run said it was over (a lint or a headless run inside a test).
TEST(ProcessExit, LeftObjectsAreDestroyedUnlessTheProcessEndsWithTheRun) {
    int destroyed = 0;
    ProcessExit::Leave(std::make_unique<Counted>(destroyed));
    EXPECT_EQ(destroyed, 1);
    ProcessExit::RunIsOver();
    EXPECT_FALSE(ProcessExit::MayLeaveMemory());
    ProcessExit::Leave(std::make_unique<Counted>(destroyed));
    EXPECT_EQ(destroyed, 2);
    ProcessExit::Leave(std::unique_ptr<Counted>());
    EXPECT_EQ(destroyed, 2);
}

}  // namespace
}  // namespace engine
