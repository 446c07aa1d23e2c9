/*
 * Tests how WhenAll joins several tasks into one: the order of the values, when the joined task
 * completes, and which error it reports if some of the tasks fail. Two helpers finish, fail or
 * cancel after a chosen number of frames, so each test controls which task ends first. All the
 * tasks already run when they are handed to WhenAll, and Tick moves them on together.
 */
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "AsyncFixture.h"
#include "platform/async/FrameWait.h"
#include "platform/async/Task.h"
#include "platform/async/WhenAll.h"

namespace engine::testing {
namespace {

using WhenAllTest = AsyncTest;

// With 0 frames the loop is skipped and the task is already complete when the call returns, which
// gives WhenAll a mix of finished and waiting tasks.
template <typename T>
Task<T> AfterFrames(int frames, T value) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    co_return value;
}

// An empty failure text means success, "cancel" throws the cancellation exception, and other text
// becomes the message of a runtime_error.
Task<> FramesThen(int frames, std::string failure) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    if (failure == "cancel") throw OperationCanceledException();
    if (!failure.empty()) throw std::runtime_error(failure);
}

TEST_F(WhenAllTest, GivesTheValuesInOrderOnceTheLastTaskHasFinished) {
    Task<std::vector<int>> all =
        WhenAll(std::vector<Task<int>>{AfterFrames(3, 1), AfterFrames(1, 2), AfterFrames(0, 3)});
    Tick(2);
    EXPECT_FALSE(all.IsCompleted());
    Tick();
    ASSERT_TRUE(all.IsSucceeded());
    // The tasks finish in the order 3, 2, 1, yet the values stand in the order the tasks were
    // passed.
    EXPECT_EQ(all.Result(), (std::vector<int>{1, 2, 3}));

    Task<std::vector<int>> none = WhenAll(std::vector<Task<int>>{});
    ASSERT_TRUE(none.IsSucceeded()) << "nothing to wait for: done at once";
    EXPECT_TRUE(none.Result().empty());
}

TEST_F(WhenAllTest, MixedValueTypesAndTasksWithoutValues) {
    Task<std::tuple<int, std::string>> pair = WhenAll(AfterFrames(2, 7), AfterFrames(1, std::string("seven")));
    Task<> voids = WhenAll(FramesThen(1, ""), FramesThen(2, ""));
    Tick();
    EXPECT_FALSE(pair.IsCompleted());
    EXPECT_FALSE(voids.IsCompleted());
    Tick();
    ASSERT_TRUE(pair.IsSucceeded());
    EXPECT_EQ(pair.Result(), std::make_tuple(7, std::string("seven")));
    EXPECT_TRUE(voids.IsSucceeded());
}

TEST_F(WhenAllTest, AFailureIsRethrownOnlyAfterEveryTaskHasFinished) {
    std::vector<Task<>> tasks{FramesThen(1, "the first broke"), FramesThen(3, "")};
    // A second handle to the same task, kept to check that the slow task really ran to its end
    // before the failure was passed on.
    Task<> slow = tasks[1];
    Task<> all = WhenAll(tasks);
    Tick(2);
    EXPECT_FALSE(all.IsCompleted()) << "still waiting for the slow one";
    Tick();
    EXPECT_TRUE(slow.IsSucceeded());
    ASSERT_TRUE(all.IsFaulted());
    EXPECT_THROW(
        {
            try {
                all.Result();
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "the first broke");
                throw;
            }
        },
        std::runtime_error);
}

TEST_F(WhenAllTest, ARealErrorWinsOverACancellationAndNoOtherErrorIsLost) {
    expectErrors = true;
    // On frame 1 the first task is cancelled and the third fails; "first error" follows on frame
    // 2. The joined task takes "first error", which is earlier in argument order though later in
    // time, and "second error" goes to the log as unobserved.
    Task<> all = WhenAll(FramesThen(1, "cancel"), FramesThen(2, "first error"), FramesThen(1, "second error"));
    Tick(2);
    ASSERT_TRUE(all.IsFaulted());
    EXPECT_THROW(all.Result(), std::runtime_error);
    EXPECT_EQ(log().Messages(LogLevel::Error),
              std::vector<std::string>{"A task failed and nobody observed it: second error"});

    // Without a real error among the tasks, a cancellation decides the outcome.
    Task<> cancelled = WhenAll(FramesThen(1, "cancel"), FramesThen(1, ""));
    Tick();
    EXPECT_TRUE(cancelled.IsCanceled());
}

}  // namespace
}  // namespace engine::testing
