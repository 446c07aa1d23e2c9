/*
 * Checks when the frame waits resume: in which frame, in which phase of it, and by which clock.
 * Small coroutines take a wait and then mark a trace or store the frame number, while the tests
 * run frames by hand and compare the result with exact numbers. A coroutine runs up to its first
 * wait inside the call that starts it, so a wait begun before the first Tick counts frame 1 as its
 * next. Table tests take a new world for each case, so frame numbers start again. The last tests
 * ask the world how long a caller could sleep before a wait is due.
 */
#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "AsyncFixture.h"
#include "platform/async/FrameWait.h"
#include "platform/async/Task.h"

namespace engine::testing {
namespace {

using Lines = std::vector<std::string>;
using FrameWaitTest = AsyncTest;

// Started from the Update of frame 1, its steps fall in the update phase of frame 2, at the ends
// of frames 2 and 3, and in the update phase of frame 4.
Task<> FrameSteps(Trace& trace) {
    trace.Mark("steps start");
    co_await NextFrame();
    trace.Mark("after next frame");
    co_await EndOfFrame();
    trace.Mark("after end of frame");
    co_await EndOfFrame();  // awaited during phase 8: the next frame's
    trace.Mark("after end of frame again");
    co_await NextFrame();
    trace.Mark("after next frame again");
}

Task<> OutsideSteps(Trace& trace) {
    co_await NextFrame();
    trace.Mark("outside after next frame");
    co_await EndOfFrame();
    trace.Mark("outside after end of frame");
}

TEST_F(FrameWaitTest, NextFrameAndEndOfFrameResumeAtTheirPhases) {
    RecordPresent();
    Task<> steps;
    world().CreateObject("Driver").AddComponent<Recorder>(trace, [&] {
        // This starts inside Update, before frame 1 resumes its waiting coroutines. Its NextFrame
        // must still skip frame 1, while the wait of outside, begun before the first Tick, ends in
        // it.
        if (frame() == 1) steps = FrameSteps(trace);
    });
    Task<> outside = OutsideSteps(trace);  // between frames: the next frame counts
    Tick(4);

    // One frame per row.
    // clang-format off
    EXPECT_EQ(trace.lines, (Lines{
        "Update @1", "steps start @1", "outside after next frame @1", "LateUpdate @1", "present @1",
            "outside after end of frame @1",
        "Update @2", "after next frame @2", "LateUpdate @2", "present @2", "after end of frame @2",
        "Update @3", "LateUpdate @3", "present @3", "after end of frame again @3",
        "Update @4", "after next frame again @4", "LateUpdate @4", "present @4",
    }));
    // clang-format on
    EXPECT_TRUE(steps.IsSucceeded());
    EXPECT_TRUE(outside.IsSucceeded());
}

// Bounded, so a scheduler that resumed a wait in the pass that registered it fails instead of hanging.
Task<> CountFrames(int& count, bool endOfFrame) {
    for (int i = 0; i < 1000; ++i) {
        if (endOfFrame)
            co_await EndOfFrame();
        else
            co_await NextFrame();
        ++count;
    }
}

TEST_F(FrameWaitTest, AWaitRegisteredDuringAPhaseWaitsForTheNextPass) {
    int nextFrames = 0;
    int endsOfFrame = 0;
    Task<> a = CountFrames(nextFrames, false);
    Task<> b = CountFrames(endsOfFrame, true);
    // Both coroutines wait from before frame 1, so five frames give exactly five resumptions each.
    // Each loop takes its next wait while the pass that resumed it is still running; a count above
    // 5 would mean that the same pass picked the new wait up.
    Tick(5);
    EXPECT_EQ(nextFrames, 5);
    EXPECT_EQ(endsOfFrame, 5);
}

// doneAt stays empty while the delay runs, which the calling loop uses to know when to stop.
Task<> DelayThenRecord(std::optional<std::uint64_t>& doneAt, int ms, DelayType type) {
    co_await Delay(ms, type);
    doneAt = World::Current()->time().frameCount();
}

TEST_F(FrameWaitTest, DelaysCountTheirOwnClock) {
    struct Case {
        const char* name;
        int ms;
        DelayType type;
        double timeScale;
        double realJumpSeconds;  // real time that passes before the first frame
        std::optional<std::uint64_t> doneAt;
    };
    // A frame is 1/60 s, so 100 ms take 6 frames, and 12 at half speed, where each frame adds only
    // 1/120 s. The real time delay of 1000 ms sees the 5 s jump and ends in frame 1, while game
    // time grows by the frame's length alone and still needs its 6 frames. An empty doneAt means
    // the delay was still waiting when the loop gave up. Zero and negative lengths end on the next
    // frame.
    const Case cases[] = {
        {"scaled 100 ms", 100, DelayType::DeltaTime, 1.0, 0, 6},
        {"scaled 1 s", 1000, DelayType::DeltaTime, 1.0, 0, 60},
        {"scaled at half speed", 100, DelayType::DeltaTime, 0.5, 0, 12},
        {"scaled at time scale 0", 100, DelayType::DeltaTime, 0.0, 0, std::nullopt},
        {"unscaled at time scale 0", 100, DelayType::UnscaledDeltaTime, 0.0, 0, 6},
        {"real time at time scale 0", 100, DelayType::Realtime, 0.0, 0, 6},
        {"real time after a stall", 1000, DelayType::Realtime, 1.0, 5.0, 1},
        {"scaled after a stall", 100, DelayType::DeltaTime, 1.0, 5.0, 6},
        {"zero", 0, DelayType::DeltaTime, 1.0, 0, 1},
        {"negative", -20, DelayType::Realtime, 1.0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartWorld();
        world().time().SetTimeScale(c.timeScale);
        std::optional<std::uint64_t> doneAt;
        Task<> task = DelayThenRecord(doneAt, c.ms, c.type);
        EXPECT_FALSE(task.IsCompleted()) << "a delay never completes inside the call";
        // The jump has to come after the delay has begun: time that passed earlier is not part of
        // the wait.
        AdvanceRealTime(c.realJumpSeconds);
        // The limit is twice the longest expected wait of 60 frames, so the case that never
        // finishes ends the loop too.
        for (int i = 0; i < 120 && !doneAt; ++i) Tick();
        EXPECT_EQ(doneAt, c.doneAt);
    }
}

TEST_F(FrameWaitTest, AScaledDelayStandsStillWhileTheGameIsPausedAndARealTimeDelayRunsOn) {
    std::optional<std::uint64_t> scaledAt;
    std::optional<std::uint64_t> realAt;
    Task<> scaled = DelayThenRecord(scaledAt, 200, DelayType::DeltaTime);
    Task<> real = DelayThenRecord(realAt, 200, DelayType::Realtime);
    Tick(3);  // 50 ms of game time pass
    world().time().SetTimeScale(0);
    Tick(30);
    // 200 ms of real time are 12 frames: 3 before the pause and 9 within it.
    EXPECT_EQ(realAt, 12u);
    EXPECT_FALSE(scaledAt);
    world().time().SetTimeScale(1);
    Tick(30);
    // The pause covers frames 4 to 33, and the remaining 150 ms take 9 more frames: 33 + 9 = 42.
    EXPECT_EQ(scaledAt, 42u) << "the 150 ms left run once the game goes on";
}

// The predicate counts its own calls, which tells a condition tested once per frame from one
// tested inside the call or twice in a pass. It holds references, so flag and tests must live as
// long as the wait can still be tested.
Task<> AwaitCondition(Trace& trace, bool until, const bool& flag, int& tests) {
    auto predicate = [&flag, &tests] {
        ++tests;
        return flag;
    };
    if (until)
        co_await WaitUntil(predicate);
    else
        co_await WaitWhile(predicate);
    trace.Mark("condition met");
}

TEST_F(FrameWaitTest, ConditionsAreTestedOncePerFrameFromTheNextFrameOn) {
    struct Case {
        const char* name;
        bool until;
        bool initial;
        std::uint64_t flipInUpdateOf;  // 0: never flips
        std::uint64_t metAt;
        int tests;
    };
    // A flip in the Update of frame 3 is seen in that same frame, because conditions are tested
    // after the Update calls: frames 1, 2 and 3 make three tests. A condition that holds from the
    // start is met by its first test, in frame 1.
    const Case cases[] = {
        {"until, already true", true, true, 0, 1, 1},
        {"until, becomes true", true, false, 3, 3, 3},
        {"while, already false", false, false, 0, 1, 1},
        {"while, becomes false", false, true, 3, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartWorld();
        // The trace belongs to the fixture, not to the world, so the lines of the case before,
        // with the same frame numbers, would be found by the search below.
        trace.lines.clear();
        bool flag = c.initial;
        int tests = 0;
        world().CreateObject("Switch").AddComponent<Recorder>(trace, [&] {
            if (frame() == c.flipInUpdateOf) flag = !flag;
        });
        Task<> task = AwaitCondition(trace, c.until, flag, tests);
        EXPECT_EQ(tests, 0) << "the first test is on the next frame";
        Tick(5);
        const std::string met = "condition met @" + std::to_string(c.metAt);
        // Met in the update phase: after that frame's Update, before its LateUpdate.
        const auto it = std::find(trace.lines.begin(), trace.lines.end(), met);
        // This has to end the test on a miss, since the next two checks read the neighbours of the
        // line found.
        ASSERT_NE(it, trace.lines.end()) << ::testing::PrintToString(trace.lines);
        EXPECT_EQ(*(it - 1), "Update @" + std::to_string(c.metAt));
        EXPECT_EQ(*(it + 1), "LateUpdate @" + std::to_string(c.metAt));
        EXPECT_EQ(tests, c.tests);
    }
}

// The predicate throws while the frame loop is testing it, yet the exception must come out of the
// co_await, where the coroutine can catch it. The returned text tells the two ways out apart.
Task<std::string> ConditionThatThrows() {
    try {
        co_await WaitUntil([]() -> bool { throw std::runtime_error("no such flag"); });
    } catch (const std::runtime_error& e) {
        co_return e.what();
    }
    co_return "no exception";
}

TEST_F(FrameWaitTest, APredicateThatThrowsEndsTheWaitWithItsException) {
    Task<std::string> task = ConditionThatThrows();
    Tick();
    ASSERT_TRUE(task.IsSucceeded());
    EXPECT_EQ(task.Result(), "no such flag");
}

Task<> AwaitNextFrame() { co_await NextFrame(); }

// A plain TEST, because the AsyncTest fixture would bring a world with it.
TEST(FrameWaitWithoutWorld, FailsLoudlyWithAClearMessage) {
    ASSERT_EQ(World::Current(), nullptr);
    try {
        (void)Delay(10);
        ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(),
                     "engine::Delay: no engine::World exists; frame waits are resumed by the world's frame loop, so "
                     "create the World first");
    }
    // Delay above throws from the call itself, before anything is awaited. Inside a coroutine the
    // exception is kept in the task instead: the call returns normally, the task is already
    // faulted, and Result() throws it again.
    Task<> task = AwaitNextFrame();
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), std::logic_error);
}

// Both lambdas read the caller's variables through references, so a test can change the flag or
// the hint while the coroutine waits. The flag alone ends the wait; the hint only says how soon
// the clock could end it.
Task<> WaitForever(bool& flag, double& secondsUntilTime, CancellationToken token) {
    co_await WaitUntilWoken([&] { return flag; }, [&] { return secondsUntilTime; }, token);
}
Task<> WaitNothing() { co_return; }
Task<> WaitNextFrame() { co_await NextFrame(); }
Task<> WaitForFlag(bool& flag) {
    co_await WaitUntil([&] { return flag; });
}
Task<> WaitDelay(int ms, DelayType type) { co_await Delay(ms, type); }

// What the world says about the next timed thing, for each kind of wait (a front end sleeps that long).
TEST_F(FrameWaitTest, TheNextEventIsTheSoonestWaitThatTheClockCanEnd) {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::function<Task<>()> start;
        double expected;  // right after the frame in which the wait began
    };
    bool flag = false;
    double hint = kNever;
    // Infinity means that no clock can end the wait, 0 that the very next frame is needed. The
    // lambdas start coroutines but are not coroutines themselves, so a waiting coroutine refers to
    // flag and hint, which outlive the loop, and not to a lambda's captures.
    const std::vector<Case> cases = {
        {"nothing waits", [] { return WaitNothing(); }, kNever},
        {"next frame", [] { return WaitNextFrame(); }, 0},
        {"a condition tested every frame", [&] { return WaitForFlag(flag); }, 0},
        {"a 1 s delay of game time", [] { return WaitDelay(1000, DelayType::DeltaTime); }, 1.0},
        {"a 2 s delay of unscaled time", [] { return WaitDelay(2000, DelayType::UnscaledDeltaTime); }, 2.0},
        {"a condition only an outside event ends", [&] { return WaitForever(flag, hint, {}); }, kNever},
    };
    for (const Case& c : cases) {
        RestartWorld();
        Task<> task = c.start();
        // Asked before the first Tick, so a delay still has its full length. One frame later 1/60
        // s is gone and 1.0 has become about 0.9833.
        EXPECT_EQ(world().SecondsUntilNextEvent(), c.expected) << c.what;
        Tick();
        // Only the finite delays are compared again: the wait for the next frame has ended by now,
        // so its 0 no longer holds.
        if (c.expected > 0 && c.expected != kNever) {
            EXPECT_NEAR(world().SecondsUntilNextEvent(), c.expected - kFrame, 1e-9) << c.what;
        }
        // Ends the waits that depend on the flag, then puts it back so that the next case does not
        // start with its condition already met.
        flag = true;
        Tick();
        flag = false;
    }
}

// A front end that sleeps runs one long frame: the delay ends in it, the outside condition when it holds.
TEST_F(FrameWaitTest, ALongFrameEndsTheDelayItCoversAndAHintedConditionWaitsForItsEvent) {
    bool flag = false;
    double hint = std::numeric_limits<double>::infinity();
    Task<> delay = WaitDelay(1000, DelayType::DeltaTime);
    Task<> woken = WaitForever(flag, hint, {});
    Tick();
    // This goes to the world directly, because the fixture's Tick takes a number of frames and not
    // a length. About 0.9833 s of the delay are left, and this one frame covers them.
    world().Tick(world().SecondsUntilNextEvent());
    EXPECT_TRUE(delay.IsSucceeded());
    EXPECT_FALSE(woken.IsCompleted());
    EXPECT_EQ(world().SecondsUntilNextEvent(), std::numeric_limits<double>::infinity());
    hint = 0.25;  // the clock could end it now (auto-play): the front end must not sleep past it
    // The new hint counts without a frame in between, so the world must ask the wait for it on
    // this call rather than keep the earlier answer.
    EXPECT_EQ(world().SecondsUntilNextEvent(), 0.25);
    flag = true;
    Tick();
    EXPECT_TRUE(woken.IsSucceeded());
}

}  // namespace
}  // namespace engine::testing
