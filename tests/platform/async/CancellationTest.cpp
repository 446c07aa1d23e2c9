/*
 * Checks cancellation from the bottom up. Tokens, registrations and linked sources are first
 * driven directly, without a world; after that a cancelled token has to break a pending frame wait
 * and travel as OperationCanceledException into the awaiting coroutine. WaitFor starts one wait of
 * a chosen kind and Outer awaits it, writing to the shared trace how it ended. Comparing whole
 * traces pins both the frame and the place within it where a coroutine resumes.
 */
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AsyncFixture.h"
#include "platform/async/CancellationTokenSource.h"
#include "platform/async/FrameWait.h"
#include "platform/async/Task.h"

namespace engine::testing {
namespace {

using Lines = std::vector<std::string>;
using CancellationTest = AsyncTest;

TEST(CancellationToken, ADefaultTokenNeverCancels) {
    const CancellationToken token;
    bool ran = false;
    CancellationRegistration registration = token.Register([&] { ran = true; });
    EXPECT_FALSE(token.CanBeCanceled());
    EXPECT_FALSE(token.IsCancellationRequested());
    EXPECT_FALSE(registration.IsActive());
    EXPECT_NO_THROW(token.ThrowIfCancellationRequested());
    EXPECT_FALSE(ran);
}

TEST(CancellationToken, CallbacksRunOnceInRegistrationOrderUnlessUnregistered) {
    CancellationTokenSource source;
    const CancellationToken token = source.Token();
    Lines ran;
    CancellationRegistration first = token.Register([&] { ran.emplace_back("first"); });
    CancellationRegistration dropped = token.Register([&] { ran.emplace_back("dropped"); });
    CancellationRegistration second = token.Register([&] { ran.emplace_back("second"); });
    dropped.Reset();

    source.Cancel();
    // The request is already made, so this second call must run nothing: each name appears just
    // once in the expected list.
    source.Cancel();
    CancellationRegistration late = token.Register([&] { ran.emplace_back("late"); });  // runs at once

    EXPECT_EQ(ran, (Lines{"first", "second", "late"}));
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_FALSE(first.IsActive());
    EXPECT_THROW(token.ThrowIfCancellationRequested(), OperationCanceledException);
}

TEST(CancellationToken, CallbacksMayUnregisterOthersOrEndTheSourceWhileItCancels) {
    LogCapture log;
    auto source = std::make_unique<CancellationTokenSource>();
    const CancellationToken token = source->Token();
    Lines ran;
    CancellationRegistration third;
    CancellationRegistration first = token.Register([&] {
        ran.emplace_back("first");
        third.Reset();
        // Destroys the source while its own Cancel is still on the stack. The callbacks left must
        // run all the same, and the exception thrown next must end up in the log instead of
        // stopping them or reaching the caller of Cancel.
        source.reset();
        throw std::runtime_error("a callback broke");
    });
    CancellationRegistration second = token.Register([&] { ran.emplace_back("second"); });
    third = token.Register([&] { ran.emplace_back("third"); });

    source->Cancel();

    EXPECT_EQ(ran, (Lines{"first", "second"}));
    EXPECT_TRUE(token.IsCancellationRequested()) << "the token outlives its source";
    EXPECT_EQ(log.Messages(LogLevel::Error), (Lines{"A cancellation callback threw: a callback broke"}));
}

TEST(CancellationToken, ALinkedSourceFollowsItsParents) {
    CancellationTokenSource parent;
    CancellationTokenSource other;
    CancellationTokenSource linked{parent.Token(), other.Token()};
    linked.Cancel();
    EXPECT_FALSE(parent.IsCancellationRequested()) << "cancelling a child leaves its parents alone";

    CancellationTokenSource child{parent.Token()};
    auto droppedChild = std::make_unique<CancellationTokenSource>(std::vector<CancellationToken>{parent.Token()});
    const CancellationToken droppedToken = droppedChild->Token();
    // The source goes before the parent cancels, while its token stays readable. A link left
    // behind would show up as a cancelled droppedToken.
    droppedChild.reset();
    parent.Cancel();
    EXPECT_TRUE(child.IsCancellationRequested());
    EXPECT_FALSE(droppedToken.IsCancellationRequested()) << "a destroyed source drops its links";

    CancellationTokenSource lateChild{parent.Token()};
    EXPECT_TRUE(lateChild.IsCancellationRequested()) << "linked to a cancelled token: cancelled at once";
}

enum class WaitKind { NextFrame, EndOfFrame, ScaledDelay, UnscaledDelay, RealtimeDelay, Until, While };

// Apart from the two frame waits, nothing here can end by itself in the few frames the tests run:
// the delays last 10 s and the predicates never let go.
Task<> WaitFor(WaitKind kind, CancellationToken token) {
    switch (kind) {
        case WaitKind::NextFrame: co_await NextFrame(token); break;
        case WaitKind::EndOfFrame: co_await EndOfFrame(token); break;
        case WaitKind::ScaledDelay: co_await Delay(10'000, DelayType::DeltaTime, token); break;
        case WaitKind::UnscaledDelay: co_await Delay(10'000, DelayType::UnscaledDeltaTime, token); break;
        case WaitKind::RealtimeDelay: co_await Delay(10'000, DelayType::Realtime, token); break;
        case WaitKind::Until: co_await WaitUntil([] { return false; }, token); break;
        case WaitKind::While: co_await WaitWhile([] { return true; }, token); break;
    }
}

Task<> Outer(Trace& trace, Task<> inner) {
    try {
        co_await inner;
        trace.Mark("inner finished");
    } catch (const OperationCanceledException& e) {
        trace.Mark(std::string("outer caught: ") + e.what());
        // Rethrown so that the outer task ends as cancelled too; swallowing the exception would
        // make it succeed.
        throw;
    }
}

TEST_F(CancellationTest, CancellingInterruptsAWaitAndTheCancellationReachesTheAwaiter) {
    const WaitKind kinds[] = {WaitKind::NextFrame,     WaitKind::EndOfFrame,    WaitKind::ScaledDelay,
                              WaitKind::UnscaledDelay, WaitKind::RealtimeDelay, WaitKind::Until,
                              WaitKind::While};
    for (const WaitKind kind : kinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        RestartWorld();
        trace.lines.clear();
        CancellationTokenSource source;
        Task<> outer;
        // Started in frame 1's Update and cancelled in a later Update (an end-of-frame wait in the same
        // one, before it ends): the wait resumes in that frame's update phase, right after the Update.
        const std::uint64_t cancelIn = kind == WaitKind::EndOfFrame ? 1 : 2;
        world().CreateObject("Driver").AddComponent<Recorder>(trace, [&] {
            // Starting comes before the cancel check, so when cancelIn is 1 the wait is already
            // pending as the source cancels, not refused at its start.
            if (frame() == 1) outer = Outer(trace, WaitFor(kind, source.Token()));
            if (frame() == cancelIn) source.Cancel();
        });
        Tick(3);
        Lines expected;
        for (std::uint64_t f = 1; f <= 3; ++f) {
            const std::string at = " @" + std::to_string(f);
            expected.push_back("Update" + at);
            // With NextFrame, cancelIn is 2 and frame 2 reads Update, outer caught, LateUpdate.
            // That wait was due in this same phase anyway, so the cancellation requested in Update
            // has to win over the normal resume, or the trace would say "inner finished".
            if (f == cancelIn) expected.push_back("outer caught: The operation was canceled." + at);
            expected.push_back("LateUpdate" + at);
        }
        EXPECT_EQ(trace.lines, expected);
        EXPECT_TRUE(outer.IsCanceled());
        EXPECT_THROW(outer.Result(), OperationCanceledException);
    }
}

TEST_F(CancellationTest, CancellingDuringTheUpdatePhaseResumesAtTheEndOfThatFrame) {
    RecordPresent();
    CancellationTokenSource source;
    Task<> waiting = Outer(trace, WaitFor(WaitKind::RealtimeDelay, source.Token()));
    // The source is a parameter, not a capture: captures live in the closure, and this temporary
    // closure is gone before the coroutine first resumes.
    Task<> canceller = [](CancellationTokenSource& s) -> Task<> {
        co_await NextFrame();
        s.Cancel();
    }(source);
    Tick();
    // The cancel comes from a coroutine resumed in the update phase, so the cancelled wait is
    // picked up at the end of frame 1, after present, and not put off to frame 2.
    EXPECT_EQ(trace.lines, (Lines{"present @1", "outer caught: The operation was canceled. @1"}));
    EXPECT_TRUE(waiting.IsCanceled());
}

TEST_F(CancellationTest, AnAlreadyCancelledTokenThrowsWithoutWaiting) {
    CancellationTokenSource source;
    source.Cancel();
    Task<> waiting = Outer(trace, WaitFor(WaitKind::ScaledDelay, source.Token()));
    EXPECT_TRUE(waiting.IsCanceled());
    EXPECT_EQ(trace.lines, (Lines{"outer caught: The operation was canceled. @0"}));
}

Task<> KeptWaitThenAnother(Trace& trace, CancellationToken token) {
    // Held in a local so that the wait object outlives its own await; a temporary would be gone
    // once the co_await expression ended.
    FrameWait kept = Delay(0, DelayType::DeltaTime, token);
    co_await kept;
    trace.Mark("delay done");
    co_await Delay(100);  // `kept` still lives: the cancellation must not reach it now
    trace.Mark("next delay done");
}

TEST_F(CancellationTest, AWaitThatEndedNormallyStopsListeningToItsToken) {
    CancellationTokenSource source;
    Task<> waiting = KeptWaitThenAnother(trace, source.Token());
    Tick();
    source.Cancel();
    Tick(6);
    // The zero delay ends in frame 1. The 100 ms delay begins there and takes six frames of 1/60
    // s, which makes frame 7.
    EXPECT_EQ(trace.lines, (Lines{"delay done @1", "next delay done @7"}));
    EXPECT_TRUE(waiting.IsSucceeded());
}

}  // namespace
}  // namespace engine::testing
