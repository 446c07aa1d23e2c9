/*
 * Gives each test its own world on a simulated clock, then ends it and compares live coroutine
 * frames and task states with the counts taken before that world existed.
 */
#include "AsyncFixture.h"

namespace engine::testing {

AsyncTest::AsyncTest() : framesBefore_(Task<>::LiveFrames()), statesBefore_(Task<>::LiveStates()) { RestartWorld(); }

void AsyncTest::RestartWorld() {
    // The old world goes first, so two never coexist and it never sees its clock jump back.
    world_.reset();
    realNow_ = 0;
    world_ = std::make_unique<World>(WorldOptions{.dataPath = {}, .realClock = [this] { return realNow_; }});
}

AsyncTest::~AsyncTest() { SetUnobservedTaskErrorHandler({}); }

void AsyncTest::Tick(int frames) {
    for (int i = 0; i < frames; ++i) {
        realNow_ += kFrame;
        world_->Tick(kFrame);
    }
}

void AsyncTest::TearDown() {
    EndWorld();
    EXPECT_EQ(Task<>::LiveFrames(), framesBefore_) << "coroutine frames outlived the world";
    EXPECT_EQ(Task<>::LiveStates(), statesBefore_) << "task states outlived the world and every handle";
    if (!expectErrors) {
        EXPECT_FALSE(log_.HasErrors()) << ::testing::PrintToString(log_.Messages(LogLevel::Error));
    }
}

}  // namespace engine::testing
