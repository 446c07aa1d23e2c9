/*
 * Exercises Task coroutines: when they start and resume, how a value or exception reaches whoever
 * awaits it, and what becomes of a coroutine that is dropped or cut off by the end of the world.
 * Small coroutines at the top do the waiting and mark the fixture's trace, which stamps each mark
 * with the frame number. The tests start them, move time with Tick or stop it with EndWorld, then
 * compare the trace, task states, log and live frame count. A body runs inside its call up to the
 * first real wait, so the order of calls before a Tick matters.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "AsyncFixture.h"
#include "platform/async/CancellationTokenSource.h"
#include "platform/async/FrameWait.h"
#include "platform/async/Task.h"
#include "platform/async/WhenAll.h"

namespace engine::testing {
namespace {

using Lines = std::vector<std::string>;
using TaskTest = AsyncTest;

Task<int> AddAfterAFrame(Trace& trace, int a, int b) {
    trace.Mark("add starts");
    co_await NextFrame();
    trace.Mark("add resumes");
    co_return a + b;
}

Task<int> Immediately(int value) { co_return value; }

// The co_return is never reached, but it is what makes this function a coroutine. Without it the
// throw would leave through the call itself and no Task would exist to keep the exception.
Task<int> FailsBeforeAnyWait() {
    throw std::runtime_error("failed at once");
    co_return 0;
}

Task<int> Leaf(int value, bool fail) {
    co_await NextFrame();
    if (fail) throw std::runtime_error("leaf failed");
    co_return value;
}

// The factor of ten shows that the value passed through this level: Leaf's 4 must reach Top as 40.
// There is no catch here, so a failure in Leaf passes straight on to whoever awaits Middle.
Task<int> Middle(int value, bool fail) {
    const int leaf = co_await Leaf(value, fail);
    co_return leaf * 10;
}

Task<std::string> Top(int value, bool fail) {
    try {
        co_return std::to_string(co_await Middle(value, fail));
    } catch (const std::runtime_error& e) {
        co_return std::string("caught: ") + e.what();
    }
}

// The task comes in by value, so the coroutine frame keeps its own handle for as long as it waits.
// It is awaited as an lvalue, which lets several of these wait on one shared task.
Task<> AwaitAndRecord(Trace& trace, Task<int> task, std::string name) {
    try {
        const int value = co_await task;
        trace.Mark(name + " got " + std::to_string(value));
    } catch (const std::exception& e) {
        trace.Mark(name + " caught " + e.what());
    }
}

Task<std::unique_ptr<int>> Box(int value) {
    co_await NextFrame();
    co_return std::make_unique<int>(value);
}

// Awaits a temporary Task, so the unique_ptr has to be moved out of the finished task; copying it
// would not compile.
Task<int> Unbox(int value) {
    const std::unique_ptr<int> box = co_await Box(value);
    co_return *box;
}

Task<std::string> Text(std::string text) {
    co_await NextFrame();
    co_return text;
}

// Each link keeps the previous one in its own frame. A loop over this function therefore builds a
// chain in which the outermost handle alone keeps all the inner tasks alive.
Task<int> PlusOne(Task<int> inner) { co_return co_await std::move(inner) + 1; }

Task<> FailAfterAFrame(std::string message) {
    co_await NextFrame();
    throw std::runtime_error(message);
}

Task<> CanceledAfterAFrame() {
    co_await NextFrame();
    throw OperationCanceledException();
}

// Records when the frame holding it is destroyed.
struct LocalProbe {
    Trace& trace;
    std::string name;
    ~LocalProbe() { trace.Mark(name + " locals destroyed"); }
};

// The probe exists before the wait starts, so its mark appears both when a cancellation unwinds
// the body and when the suspended frame is destroyed. The "resumed" mark is added only if the
// delay ends normally.
Task<int> WaitsLong(Trace& trace, std::string name, CancellationToken token) {
    LocalProbe probe{trace, name};
    co_await Delay(60'000, DelayType::Realtime, token);
    trace.Mark(name + " resumed");
    co_return 1;
}

Task<> WaitsOnChild(Trace& trace, Task<int> child) {
    LocalProbe probe{trace, "parent"};
    co_await child;
    trace.Mark("parent resumed");
}

// The loop has no exit of its own, so this body can end only by an exception from the wait or by
// destruction of its suspended frame.
Task<> WaitsEndOfFrameForever(Trace& trace) {
    LocalProbe probe{trace, "end-of-frame loop"};
    for (;;) co_await EndOfFrame();
}

Task<> FadeOut(Trace& trace) {
    try {
        co_await NextFrame();
        trace.Mark("fade resumed");
    } catch (const std::logic_error& e) {
        // Added to the lines directly and not through Mark, so the text carries no frame stamp and
        // a test can compare the message as it is.
        trace.lines.emplace_back(e.what());
    }
}

// A local whose destructor starts more work, as a scoped effect might.
struct FadesOutWhenDestroyed {
    Trace& trace;
    // A destructor cannot await, so the new task is let go with Forget. When the holder's frame is
    // destroyed by a shutdown, this call starts a coroutine in the middle of that shutdown.
    ~FadesOutWhenDestroyed() { FadeOut(trace).Forget(); }
};

Task<> HoldsAFade(Trace& trace) {
    FadesOutWhenDestroyed fade{trace};
    co_await NextFrame();
}

TEST_F(TaskTest, RunsAtOnceUpToItsFirstWait) {
    Task<int> sum = AddAfterAFrame(trace, 2, 3);
    trace.Mark("call returned");
    EXPECT_FALSE(sum.IsCompleted());

    Tick();
    // "add starts" comes before "call returned" because the body runs inside the call until
    // NextFrame suspends it. The rest runs in the first Tick, hence @1.
    EXPECT_EQ(trace.lines, (Lines{"add starts @0", "call returned @0", "add resumes @1"}));
    ASSERT_TRUE(sum.IsSucceeded());
    EXPECT_EQ(sum.Result(), 5);
}

TEST_F(TaskTest, ABodyThatNeverWaitsFinishesInsideTheCall) {
    const std::size_t framesBefore = Task<>::LiveFrames();
    Task<int> value = Immediately(7);
    Task<int> failed = FailsBeforeAnyWait();  // the exception is kept for whoever asks, not thrown here

    EXPECT_EQ(Task<>::LiveFrames(), framesBefore) << "finished frames are freed at once";
    ASSERT_TRUE(value.IsSucceeded());
    EXPECT_EQ(value.Result(), 7);
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_THROW((void)failed.Result(), std::runtime_error);
}

TEST_F(TaskTest, ValuesAndExceptionsTravelThroughNestedAwaits) {
    struct Case {
        bool fail;
        std::string expected;
    };
    // With 4 and no failure, Leaf gives 4, Middle 40 and Top "40". With a failure, Middle is
    // skipped and Top turns the exception into text, so the outer task succeeds in both cases. One
    // Tick completes all three levels.
    for (const Case& c : {Case{false, "40"}, Case{true, "caught: leaf failed"}}) {
        SCOPED_TRACE(c.expected);
        Task<std::string> top = Top(4, c.fail);
        EXPECT_FALSE(top.IsCompleted());
        Tick();
        ASSERT_TRUE(top.IsSucceeded());
        EXPECT_EQ(top.Result(), c.expected);
    }
}

TEST_F(TaskTest, EveryWaiterResumesInTheOrderItStartedWaitingAndSeesTheOutcome) {
    struct Case {
        bool fail;
        std::string outcome;
    };
    for (const Case& c : {Case{false, "got 5"}, Case{true, "caught leaf failed"}}) {
        SCOPED_TRACE(c.outcome);
        trace.lines.clear();
        Task<int> shared = Leaf(5, c.fail);
        Task<> first = AwaitAndRecord(trace, shared, "first");
        Task<> second = AwaitAndRecord(trace, shared, "second");
        Task<> third = AwaitAndRecord(trace, shared, "third");
        Tick();
        Task<> late = AwaitAndRecord(trace, shared, "late");  // already complete: no suspension

        const std::string at = " @" + std::to_string(frame());
        // All four lines carry the same frame number: the first three waiters resume in that Tick,
        // in the order they began to wait, and "late" runs to its end inside its own call.
        EXPECT_EQ(trace.lines, (Lines{"first " + c.outcome + at, "second " + c.outcome + at, "third " + c.outcome + at,
                                      "late " + c.outcome + at}));
        EXPECT_TRUE(first.IsCompleted() && second.IsCompleted() && third.IsCompleted() && late.IsCompleted());
    }
}

TEST_F(TaskTest, ReadingTheResultTooEarlyOrOfNothingIsALogicError) {
    Task<int> running = Leaf(1, false);
    EXPECT_THROW((void)running.Result(), std::logic_error);

    Task<int> empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_FALSE(empty.IsCompleted());
    EXPECT_THROW((void)empty.Result(), std::logic_error);

    // The await of an empty task throws inside the coroutine, where AwaitAndRecord catches it. The
    // line is therefore there without a Tick.
    Task<> awaitsNothing = AwaitAndRecord(trace, Task<int>{}, "empty");
    EXPECT_EQ(trace.lines.size(), 1u);
    EXPECT_NE(trace.lines[0].find("empty caught engine::Task: co_await on an empty task"), std::string::npos)
        << trace.lines[0];
}

TEST_F(TaskTest, MoveOnlyValuesAreHandedOverAndSharedValuesAreNotStolen) {
    Task<int> unboxed = Unbox(9);
    Task<std::unique_ptr<int>> box = Box(3);
    Task<std::string> text = Text("kept for everyone");
    Task<std::string> otherHandle = text;
    Tick();

    EXPECT_EQ(unboxed.Result(), 9);
    // A unique_ptr can leave the task only by a move, so the result is read through an rvalue
    // handle.
    const std::unique_ptr<int> taken = std::move(box).Result();
    ASSERT_TRUE(taken);
    EXPECT_EQ(*taken, 3);
    // Taking through one handle must leave the value for the other.
    EXPECT_EQ(std::move(text).Result(), "kept for everyone");
    EXPECT_EQ(otherHandle.Result(), "kept for everyone");
}

TEST_F(TaskTest, ALongChainNeverDeepensTheStackWhenItFinishesOrWhenTheWorldEnds) {
    // Resuming (or destroying) each link from inside the previous one would overflow the stack long
    // before the end of the chain.
    constexpr int kLinks = 100'000;
    // The finishing pass has to come first, since the other one ends the world that Tick needs.
    // Leaf gives 0 and each link adds 1, so the finished chain yields exactly kLinks.
    for (const bool finish : {true, false}) {
        SCOPED_TRACE(finish ? "finishing" : "world ending");
        Task<int> chain = Leaf(0, false);
        for (int i = 0; i < kLinks; ++i) chain = PlusOne(std::move(chain));
        if (finish) {
            Tick();
            ASSERT_TRUE(chain.IsSucceeded());
            EXPECT_EQ(chain.Result(), kLinks);
        } else {
            EndWorld();
            EXPECT_TRUE(chain.IsCanceled());
            EXPECT_EQ(Task<>::LiveFrames(), 0u);
        }
    }
}

TEST_F(TaskTest, AFailureNobodyObservesIsLoggedOnceWithItsMessage) {
    expectErrors = true;
    enum class LetGo { Forget, DropWhileRunning, DropAfterItFailed, ReadResultThenDrop, AwaitIt };
    struct Case {
        LetGo how;
        std::size_t errors;
    };
    // Forget and both kinds of drop leave the failure unread, so each must log one error. Reading
    // the result, or handing the task to WhenAll and reading that, counts as observing it and logs
    // nothing.
    for (const Case& c : {Case{LetGo::Forget, 1}, Case{LetGo::DropWhileRunning, 1}, Case{LetGo::DropAfterItFailed, 1},
                          Case{LetGo::ReadResultThenDrop, 0}, Case{LetGo::AwaitIt, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.how));
        log().Clear();
        {
            Task<> task = FailAfterAFrame("the save file is gone");
            Task<> observer;
            switch (c.how) {
                case LetGo::Forget: task.Forget(); break;
                case LetGo::DropWhileRunning: task = Task<>(); break;
                case LetGo::AwaitIt: observer = WhenAll(std::vector<Task<>>{std::move(task)}); break;
                // Covers DropAfterItFailed and ReadResultThenDrop: both keep the handle through
                // the Tick and differ only in whether the result is read afterwards.
                default: break;
            }
            Tick();
            if (c.how == LetGo::ReadResultThenDrop) {
                EXPECT_THROW(task.Result(), std::runtime_error);
            }
            if (c.how == LetGo::AwaitIt) {
                EXPECT_THROW(observer.Result(), std::runtime_error);
            }
        }
        // Checked outside the inner block because a handle still held there is dropped at its
        // closing brace, and that drop is what reports an unread failure.
        EXPECT_EQ(log().Messages(LogLevel::Error).size(), c.errors);
        if (c.errors > 0) {
            EXPECT_TRUE(log().ContainsExact("A task failed and nobody observed it: the save file is gone"))
                << ::testing::PrintToString(log().Messages());
        }
    }
}

TEST_F(TaskTest, AnUnobservedCancellationIsNotAnError) {
    CancellationTokenSource source;
    Task<int> waiting = WaitsLong(trace, "waiter", source.Token());
    waiting.Forget();
    CanceledAfterAFrame().Forget();
    source.Cancel();
    Tick(2);

    // The cancelled wait does not end inside Cancel: the waiter unwinds on frame 1, without a
    // "resumed" mark.
    EXPECT_EQ(trace.lines, (Lines{"waiter locals destroyed @1"}));
    for (const LogLine& line : log().Lines()) EXPECT_EQ(line.level, LogLevel::Debug) << line.message;
}

TEST_F(TaskTest, TheUnobservedErrorHandlerCanBeReplaced) {
    expectErrors = true;
    std::vector<std::string> seen;
    SetUnobservedTaskErrorHandler([&seen](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            seen.emplace_back(e.what());
        }
        // Throws on each call, after the message was stored. The second failure must still reach
        // the handler, and both throws must end up in the log instead of escaping from Tick.
        throw std::runtime_error("the handler itself broke");
    });
    FailAfterAFrame("first").Forget();
    FailAfterAFrame("second").Forget();
    Tick();

    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(log().Messages(LogLevel::Error),
              (std::vector<std::string>{"The unobserved task error handler threw: the handler itself broke",
                                        "The unobserved task error handler threw: the handler itself broke"}));
}

TEST_F(TaskTest, EndingTheWorldDestroysWaitingCoroutinesWithoutResumingThem) {
    CancellationTokenSource source;
    CancellationTokenSource cancelledJustBefore;
    Task<int> child = WaitsLong(trace, "child", source.Token());
    Task<> parent = WaitsOnChild(trace, child);
    WaitsLong(trace, "detached", {}).Forget();
    Task<int> woken = WaitsLong(trace, "woken", cancelledJustBefore.Token());
    Task<> endOfFrame = WaitsEndOfFrameForever(trace);
    // The second task is finished before WhenAll sees it, so only the "in all" wait keeps the
    // combined task pending.
    Task<std::vector<int>> all = WhenAll(std::vector<Task<int>>{WaitsLong(trace, "in all", {}), Immediately(2)});
    Tick(2);
    cancelledJustBefore.Cancel();  // queued to resume at the next phase, which never comes
    ASSERT_GT(world().scheduler().WaitingCount(), 0u);
    trace.lines.clear();

    EndWorld();
    for (const std::string& line : trace.lines) EXPECT_EQ(line.find("resumed"), std::string::npos) << line;
    // Six probes are alive when the world ends: child, parent, detached, woken, the end-of-frame
    // loop and the one inside WhenAll. Each must leave one destruction mark and no "resumed" mark.
    EXPECT_EQ(trace.lines.size(), 6u) << ::testing::PrintToString(trace.lines);
    EXPECT_EQ(Task<>::LiveFrames(), 0u);
    for (const Task<int>* t : {&child, &woken}) {
        EXPECT_TRUE(t->IsCanceled());
        EXPECT_THROW((void)t->Result(), OperationCanceledException);
    }
    EXPECT_TRUE(parent.IsCanceled());
    EXPECT_TRUE(endOfFrame.IsCanceled());
    EXPECT_TRUE(all.IsCanceled());
    // The token source outlives the wait that was registered with it, so a late Cancel must not
    // reach a destroyed frame. The unchanged count of six shows that nothing ran.
    source.Cancel();  // its wait is gone with the world; nothing may run now
    EXPECT_EQ(trace.lines.size(), 6u);
}

TEST_F(TaskTest, AWaitStartedWhileTheWorldEndsFailsInsteadOfWaitingForever) {
    Task<> holder = HoldsAFade(trace);
    // Destroying HoldsAFade's frame runs its local's destructor, which calls FadeOut. NextFrame
    // then throws a logic_error instead of registering a wait, FadeOut records the text, and no
    // wait is left behind.
    world().scheduler().Shutdown();
    EXPECT_EQ(trace.lines, (Lines{"engine::NextFrame: the world is ending; no frame will come to resume this wait"}));
    EXPECT_TRUE(holder.IsCanceled());
    EXPECT_EQ(world().scheduler().WaitingCount(), 0u);
}

}  // namespace
}  // namespace engine::testing
