/*
 * Builds the awaiter behind the frame waits and carries it through one co_await. Construction
 * finds the current world's scheduler or throws; suspending queues the wait there and then hooks
 * it to the token. After that either the scheduler resumes it, polling a delay once per update
 * phase, or the token's callback moves it to the woken queue. A resumed wait ends in await_resume,
 * which returns or throws.
 */
#include "platform/async/FrameWait.h"

#include <limits>
#include <stdexcept>
#include <string>

#include "platform/core/World.h"

namespace engine {

namespace {

// Frame times are sums of doubles; a delay of 1000 ms at 60 frames a second must end on frame 60,
// not 61, whichever way the last bit rounds.
constexpr double kTimeTolerance = 1e-9;

Scheduler& CurrentScheduler(const char* name) {
    World* world = World::Current();
    if (!world) {
        throw std::logic_error(std::string("engine::") + name +
                               ": no engine::World exists; frame waits are resumed by the world's frame loop, "
                               "so create the World first");
    }
    Scheduler& scheduler = world->scheduler();
    // A destructor running while the world ends may start a coroutine; its wait could never end.
    if (scheduler.IsShutDown()) {
        throw std::logic_error(std::string("engine::") + name +
                               ": the world is ending; no frame will come to resume this wait");
    }
    return scheduler;
}

}  // namespace

FrameWait::CancelHook::CancelHook(FrameWait& waitOwner)
    : CancellationCallback([](detail::CancellationCallback& self) {
          FrameWait& wait = static_cast<CancelHook&>(self).owner;
          // Pushing the node onto the woken queue also unlinks it from its old one, so the wait is
          // not resumed twice.
          wait.scheduler_.Wake(wait);
      }),
      owner(waitOwner) {}

FrameWait::FrameWait(Kind kind, CancellationToken token, const char* name, DelayType delayType, double seconds)
    : scheduler_(CurrentScheduler(name)),
      token_(std::move(token)),
      cancelHook_(*this),
      kind_(kind),
      delayType_(delayType),
      seconds_(seconds) {
    if (kind == Kind::Delay) {
        poll = &FrameWait::PollDelay;
        due = &FrameWait::DueDelay;
    }
}

void FrameWait::Suspend(std::coroutine_handle<> awaiting) {
    handle = awaiting;
    error_ = nullptr;
    elapsed_ = 0;
    // Counted from the co_await, not from the call to Delay, so a wait created early still lasts
    // its full time.
    if (kind_ == Kind::Delay && delayType_ == DelayType::Realtime)
        deadline_ = scheduler_.time().realtimeSinceStartup() + seconds_;
    // Queue before linking the token: queuing clears woken, so an earlier wake would be lost.
    if (kind_ == Kind::EndOfFrame)
        scheduler_.WaitForEndOfFrame(*this);
    else
        scheduler_.WaitForUpdate(*this);
    // Not cancelled yet (await_ready said so), so this only links.
    if (token_.CanBeCanceled()) token_.Link(cancelHook_);
}

// Also runs when await_ready was true and nothing was queued; woken is then false and the token
// check throws. Cancellation is tested first, so it wins over a predicate's exception.
void FrameWait::await_resume() {
    cancelHook_.Unlink();
    if (woken || token_.IsCancellationRequested()) throw OperationCanceledException();
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
}

bool FrameWait::PollDelay(detail::SchedulerWait& wait, const Time& time) {
    auto& self = static_cast<FrameWait&>(wait);
    switch (self.delayType_) {
        case DelayType::DeltaTime:
            // With 50 ms and frames of 0.02 s the sums are 0.02, 0.04 and 0.06, so the third poll
            // ends the wait.
            self.elapsed_ += time.deltaTime();
            return self.elapsed_ + kTimeTolerance >= self.seconds_;
        case DelayType::UnscaledDeltaTime:
            self.elapsed_ += time.unscaledDeltaTime();
            return self.elapsed_ + kTimeTolerance >= self.seconds_;
        case DelayType::Realtime: return time.realtimeSinceStartup() + kTimeTolerance >= self.deadline_;
    }
    return true;
}

double FrameWait::DueDelay(const detail::SchedulerWait& wait, const Time& time) {
    const auto& self = static_cast<const FrameWait&>(wait);
    switch (self.delayType_) {
        case DelayType::DeltaTime:
            // Frozen while the clock is stopped: then only a change of scale (from outside) moves it.
            if (time.timeScale() <= 0) return std::numeric_limits<double>::infinity();
            // Scaled time left, turned into unscaled seconds: 0.6 s left at scale 0.5 takes 1.2 s.
            return (self.seconds_ - self.elapsed_) / time.timeScale();
        case DelayType::UnscaledDeltaTime: return self.seconds_ - self.elapsed_;
        case DelayType::Realtime: return self.deadline_ - time.realtimeSinceStartup();
    }
    return 0;
}

// Returned as a prvalue, so the immovable wait is built directly in the caller's storage.
FrameWait NextFrame(CancellationToken token) {
    return FrameWait(FrameWait::Kind::NextFrame, std::move(token), "NextFrame");
}

FrameWait EndOfFrame(CancellationToken token) {
    return FrameWait(FrameWait::Kind::EndOfFrame, std::move(token), "EndOfFrame");
}

FrameWait Delay(int milliseconds, DelayType type, CancellationToken token) {
    const double seconds = milliseconds > 0 ? milliseconds / 1000.0 : 0.0;
    return FrameWait(FrameWait::Kind::Delay, std::move(token), "Delay", type, seconds);
}

}  // namespace engine
