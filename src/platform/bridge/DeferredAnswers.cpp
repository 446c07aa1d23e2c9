/*
 * Starts one forgotten coroutine per posted answer, which waits out the delay and then calls the
 * answer. The coroutine holds the shared counter and a cancellation token, not the owner. Tasks
 * start at once, so pending() has already risen when Post returns.
 */
#include "platform/bridge/DeferredAnswers.h"

#include <cmath>
#include <exception>
#include <memory>
#include <stdexcept>

#include "platform/async/FrameWait.h"
#include "platform/async/Task.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {

namespace {

// Keeps the pending count right however the coroutine ends: answered, cancelled, or destroyed
// unresumed with its world.
class PendingScope {
public:
    explicit PendingScope(std::shared_ptr<int> counter) : counter_(std::move(counter)) { ++*counter_; }
    ~PendingScope() { --*counter_; }
    PendingScope(const PendingScope&) = delete;
    PendingScope& operator=(const PendingScope&) = delete;

private:
    std::shared_ptr<int> counter_;
};

Task<> RunLater(AnswerDelay delay, std::function<void()> answer, std::shared_ptr<int> counter,
                CancellationToken token) {
    const PendingScope scope(std::move(counter));
    // Zero or a negative count becomes 1, so the answer cannot run inside Post.
    const int frames = delay.frames < 1 ? 1 : delay.frames;
    for (int i = 0; i < frames; ++i) co_await NextFrame(token);
    // Rounded to whole milliseconds: 0.25 s gives 250, 0.0004 s gives 0.
    if (delay.seconds > 0)
        co_await Delay(static_cast<int>(std::lround(delay.seconds * 1000.0)), DelayType::Realtime, token);
    try {
        // The scope is still alive here, so pending() counts this answer while it runs.
        answer();
    } catch (const std::exception& e) {
        Log::Error(std::string("A delivered answer failed: ") + e.what());
    }
}

}  // namespace

void DeferredAnswers::Post(AnswerDelay delay, std::function<void()> answer) {
    if (!World::Current()) throw std::logic_error("no world is running to deliver the answer");
    RunLater(delay, std::move(answer), pending_, cancel_.Token()).Forget();
}

}  // namespace engine
