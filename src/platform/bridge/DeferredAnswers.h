#pragma once
// Runs answers of a simulated phone service on a later frame, the way the phone's Java side posts
// its callbacks to the game's main thread: never inside the call that asked, at the earliest in the
// coroutine phase of the next frame. Answers still waiting when their owner goes are dropped (the
// owner's destruction cancels them), so an answer never reaches a service that no longer exists.

#include <functional>
#include <memory>

#include "platform/async/Lifetime.h"

namespace engine {

// How long a simulated service takes to answer. Frames and seconds add up: the seconds (real time)
// start counting after the frames. Anything below one frame still answers on the next frame.
struct AnswerDelay {
    int frames = 1;
    double seconds = 0;
};

class DeferredAnswers {
public:
    DeferredAnswers() = default;
    DeferredAnswers(const DeferredAnswers&) = delete;
    DeferredAnswers& operator=(const DeferredAnswers&) = delete;

    // Throws std::logic_error when no world is running to deliver it.
    void Post(AnswerDelay delay, std::function<void()> answer);

    // Answers posted but not yet run (nor dropped).
    [[nodiscard]] int pending() const { return *pending_; }

private:
    Lifetime cancel_;
    // Shared with the waiting coroutines, which may outlive this object by one scheduler phase.
    std::shared_ptr<int> pending_ = std::make_shared<int>(0);
};

}  // namespace engine
