/*
 * Checks what becomes of a forgotten coroutine when the object that started it goes away. The
 * coroutine passes a token of the owner's Lifetime to its wait, or checks it afterwards, and
 * Forget() gets the same token, so that a cancellation through it is expected and not logged. The
 * tests end the owner at different moments, run more frames than the coroutine would need, then
 * read the trace for steps that ran and the log for reports.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "AsyncFixture.h"
#include "platform/async/CancellationTokenSource.h"
#include "platform/async/FrameWait.h"
#include "platform/async/Lifetime.h"
#include "platform/async/Task.h"

namespace engine::testing {
namespace {

using Lines = std::vector<std::string>;
using LifetimeTest = AsyncTest;

constexpr const char* kCanceledLine = "A task was canceled and nobody observed it";

// An owner that starts a coroutine on its own lifetime, as a component does.
struct Owner {
    explicit Owner(Trace& t) : trace(t) {}
    Trace& trace;
    Lifetime lifetime;
    int shown = 0;

    Task<> ShowLater() {
        co_await Delay(100, DelayType::DeltaTime, lifetime.Token());
        ++shown;
        trace.Mark("shown");
    }
    Task<> SaveThenClose(Task<> save) {
        // The token is copied before the wait because the owner may be destroyed by the time save
        // ends, and then neither lifetime nor trace may be touched. The save does not know this
        // token, so the check after the wait is what stops the coroutine.
        const CancellationToken alive = lifetime.Token();
        co_await save;
        alive.ThrowIfCancellationRequested();
        trace.Mark("closed");
    }
};

Task<> AFewFrames(int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
}

// The token is a reference and is read only before the first suspension: the temporary that a
// caller passes as {} is gone when the coroutine resumes.
Task<> FailsAfterAFrame(const CancellationToken& token) {
    co_await NextFrame(token);
    throw std::runtime_error("the settings file is gone");
}

TEST_F(LifetimeTest, ACoroutineItsOwnerStartedEndsWithTheOwnerAndSilently) {
    enum class Wait { OnTheToken, OnAnotherTask };
    for (const Wait wait : {Wait::OnTheToken, Wait::OnAnotherTask}) {
        SCOPED_TRACE(static_cast<int>(wait));
        trace.lines.clear();
        log().Clear();
        auto owner = std::make_unique<Owner>(trace);
        const CancellationToken token = owner->lifetime.Token();
        if (wait == Wait::OnTheToken)
            owner->ShowLater().Forget(token);
        else
            owner->SaveThenClose(AFewFrames(3)).Forget(token);
        // After one frame the 100 ms delay has five to go and the other task two, so both still
        // wait when the owner goes. The ten frames that follow are more than either needs.
        Tick();
        owner.reset();  // the owner goes while its coroutine waits
        EXPECT_TRUE(token.IsCancellationRequested());
        Tick(10);
        EXPECT_EQ(trace.lines, Lines{}) << "nothing ran after the owner had gone";
        EXPECT_FALSE(log().Contains(kCanceledLine)) << "the owner's going is not news";
    }
}

TEST_F(LifetimeTest, AnOwnedCoroutineThatLivesRunsToItsEnd) {
    Owner owner(trace);
    owner.ShowLater().Forget(owner.lifetime.Token());
    owner.SaveThenClose(AFewFrames(2)).Forget(owner.lifetime.Token());
    Tick(10);
    EXPECT_EQ(owner.shown, 1);
    EXPECT_EQ(trace.lines.size(), 2u);
}

// Only the owner's going is silent: another cancellation and a failure are told as Forget() tells them.
TEST_F(LifetimeTest, OtherEndingsOfAnOwnedCoroutineAreReportedAsBefore) {
    // The failed task logs an error, which the fixture would otherwise hold against the test.
    expectErrors = true;
    Lifetime lifetime;
    CancellationTokenSource other;
    FailsAfterAFrame({}).Forget(lifetime.Token());
    FailsAfterAFrame(other.Token()).Forget(lifetime.Token());
    other.Cancel();
    Tick(3);
    EXPECT_TRUE(log().ContainsExact("A task failed and nobody observed it: the settings file is gone"));
    EXPECT_TRUE(log().Contains(kCanceledLine));
}

TEST_F(LifetimeTest, EndingEarlyIsIdempotentAndAnAlreadyEndedTaskIsLetGoAtOnce) {
    Lifetime lifetime;
    EXPECT_FALSE(lifetime.Ended());
    lifetime.End();
    lifetime.End();
    EXPECT_TRUE(lifetime.Ended());
    // Awaited with the token already cancelled: it ends cancelled inside the call.
    Owner owner(trace);
    owner.lifetime.End();
    owner.ShowLater().Forget(owner.lifetime.Token());
    Tick(10);
    EXPECT_EQ(owner.shown, 0);
    EXPECT_FALSE(log().Contains(kCanceledLine));
}

}  // namespace
}  // namespace engine::testing
