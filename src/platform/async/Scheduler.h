#pragma once
// Resumes coroutines at the points of the frame where they asked to continue. Owned by the World;
// driven by World::Tick, and the only place the frame loop resumes coroutines from.
//
//   RunUpdatePhase      frame phase 4, after every component's Update: first the waits a
//                       cancellation woke, then, in the order they started waiting, next-frame
//                       waits, delays and conditions registered in an earlier frame. Delays are
//                       advanced and conditions tested here, once per frame.
//   RunEndOfFramePhase  frame phase 8, after present: first the waits a cancellation woke, then
//                       end-of-frame waits registered before this phase began.
//
// A wait registered while a phase runs is never resumed by that same pass, so a coroutine that
// waits again as soon as it resumes cannot spin the frame forever. Shutdown() (at the latest when
// the world destroys the scheduler) destroys every coroutine still waiting here without resuming
// it; from then on no frame will come, so creating a frame wait throws.

#include <coroutine>
#include <cstddef>
#include <cstdint>

#include "platform/async/IntrusiveList.h"
#include "platform/core/Time.h"

namespace engine {

namespace detail {

// One suspended coroutine in a scheduler queue; lives in its awaiter.
struct SchedulerWait : ListNode {
    using Poll = bool (*)(SchedulerWait&, const Time&);
    // Seconds of unscaled time until the wait can be ready by the clock alone; 0 or less: the next
    // frame; infinity: only something from outside the frame (input, a call) can end it.
    using Due = double (*)(const SchedulerWait&, const Time&);

    std::coroutine_handle<> handle;
    // Tested once per update phase; null means "ready as soon as the frame comes".
    Poll poll = nullptr;
    // Null means "due the next frame" (next-frame waits, conditions tested every frame).
    Due due = nullptr;
    // The frame it was registered in (or last polled in): it is due only in a later one.
    std::uint64_t frame = 0;
    bool woken = false;  // interrupted by cancellation
};

}  // namespace detail

class Scheduler {
public:
    explicit Scheduler(const Time& time);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Frame phase 4: next-frame waits, expired delays, satisfied conditions.
    void RunUpdatePhase();
    // Frame phase 8: end-of-frame waits.
    void RunEndOfFramePhase();

    // Ends every waiting coroutine without resuming it. Idempotent; the destructor calls it.
    void Shutdown();
    [[nodiscard]] bool IsShutDown() const { return shutDown_; }

    // Seconds of unscaled time until the first wait is due (0: the next frame, infinity: none is due
    // by the clock). Walks the waits; meant for a front end deciding how long it may sleep.
    [[nodiscard]] double SecondsUntilDue() const;

    // Coroutines waiting here right now (walks the queues; for tests and diagnostics).
    [[nodiscard]] std::size_t WaitingCount() const;
    [[nodiscard]] const Time& time() const { return time_; }

    // --- for the frame waits (FrameWait.h) ---------------------------------------------------
    void WaitForUpdate(detail::SchedulerWait& wait);
    void WaitForEndOfFrame(detail::SchedulerWait& wait);
    // Takes the wait out of its queue; it resumes at the start of the next phase, marked woken.
    void Wake(detail::SchedulerWait& wait);

private:
    void ResumeWoken();

    const Time& time_;
    detail::IntrusiveList update_;  // in registration order, so frame stamps never decrease
    detail::IntrusiveList endOfFrame_;
    detail::IntrusiveList woken_;
    bool shutDown_ = false;
};

}  // namespace engine
