#pragma once
// The frame waits a Task coroutine can co_await. Each is resumed inside World::Tick by the current
// world's Scheduler (creating one without a world, or while it ends, throws std::logic_error):
//
//   NextFrame()           the update phase (frame phase 4, after every Update) of the next frame.
//   EndOfFrame()          the end-of-frame phase (frame phase 8, after present) of this frame; awaited
//                         during phase 8 itself, or between frames, the next phase 8 to run.
//   Delay(ms, type)       the first update phase, in a later frame, at which ms have passed:
//                         DeltaTime           scaled game time, summed from deltaTime() over the
//                                             frames after the one it started in (frozen at time
//                                             scale 0);
//                         UnscaledDeltaTime   the same with unscaledDeltaTime();
//                         Realtime            realtimeSinceStartup() against a deadline.
//                         0 ms or less: the next frame, never at once.
//   WaitUntil(predicate)  the first update phase, in a later frame, at which the predicate holds. It
//   WaitWhile(predicate)  is tested once per frame from the next frame on, even when it already
//                         holds: when a wait ends never depends on the order of calls within a frame.
//                         A predicate that throws ends the wait with its exception.
//   WaitUntilWoken(predicate, secondsUntilTime)
//                         WaitUntil for a condition that only something from outside the frames
//                         (input, a call from the game) or the clock can make true; the second
//                         function says in how many seconds of unscaled time the clock alone could
//                         (infinity: never). Tested every frame like WaitUntil, but it lets a front
//                         end sleep past frames while it waits (World::SecondsUntilNextEvent).
//
// Every wait takes a CancellationToken. Cancelled while waiting, the coroutine resumes at the next
// scheduler phase (4 or 8) and the co_await throws OperationCanceledException; awaited with a token
// already cancelled, it throws at once without suspending.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

#include "platform/async/CancellationToken.h"
#include "platform/async/Scheduler.h"
#include "platform/async/Task.h"

namespace engine {

enum class DelayType : std::uint8_t { DeltaTime, UnscaledDeltaTime, Realtime };

// The awaiter behind every frame wait. It lives in the awaiting coroutine's frame for the length of
// the wait and is linked into the scheduler's queues, so it can neither move nor be copied.
class FrameWait : private detail::SchedulerWait {
public:
    FrameWait(const FrameWait&) = delete;
    FrameWait& operator=(const FrameWait&) = delete;

    [[nodiscard]] bool await_ready() const noexcept { return token_.IsCancellationRequested(); }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> awaiting) {
        static_assert(detail::IsTaskPromise<P>,
                      "engine::FrameWait: only engine::Task coroutines may co_await frame waits");
        Suspend(awaiting);
    }
    void await_resume();

protected:
    enum class Kind : std::uint8_t { NextFrame, EndOfFrame, Delay, Condition };

    FrameWait(Kind kind, CancellationToken token, const char* name, DelayType delayType = DelayType::DeltaTime,
              double seconds = 0);

    // Set by a condition whose predicate threw; rethrown into the awaiting coroutine.
    std::exception_ptr error_;

private:
    friend FrameWait NextFrame(CancellationToken token);
    friend FrameWait EndOfFrame(CancellationToken token);
    friend FrameWait Delay(int milliseconds, DelayType type, CancellationToken token);
    template <typename F>
    friend class ConditionWait;
    template <typename F, typename D>
    friend class WokenConditionWait;

    struct CancelHook : detail::CancellationCallback {
        explicit CancelHook(FrameWait& owner);
        FrameWait& owner;
    };

    void Suspend(std::coroutine_handle<> awaiting);
    static bool PollDelay(detail::SchedulerWait& wait, const Time& time);
    static double DueDelay(const detail::SchedulerWait& wait, const Time& time);

    Scheduler& scheduler_;
    CancellationToken token_;
    CancelHook cancelHook_;
    Kind kind_;
    DelayType delayType_;
    double seconds_;
    double elapsed_ = 0;   // DeltaTime and UnscaledDeltaTime
    double deadline_ = 0;  // Realtime
};

// WaitUntil / WaitWhile: keeps the predicate in the awaiter, so waiting does not allocate.
template <typename F>
class ConditionWait final : public FrameWait {
public:
    ConditionWait(F predicate, bool until, CancellationToken token)
        : FrameWait(Kind::Condition, std::move(token), until ? "WaitUntil" : "WaitWhile"),
          predicate_(std::move(predicate)),
          until_(until) {
        poll = &ConditionWait::Poll;
    }

private:
    static bool Poll(detail::SchedulerWait& wait, const Time&) {
        auto& self = static_cast<ConditionWait&>(static_cast<FrameWait&>(wait));
        try {
            return static_cast<bool>(self.predicate_()) == self.until_;
        } catch (...) {
            self.error_ = std::current_exception();
            return true;
        }
    }

    F predicate_;
    bool until_;
};

template <typename F, typename D>
class WokenConditionWait final : public FrameWait {
public:
    WokenConditionWait(F predicate, D secondsUntilTime, CancellationToken token)
        : FrameWait(Kind::Condition, std::move(token), "WaitUntilWoken"),
          predicate_(std::move(predicate)),
          secondsUntilTime_(std::move(secondsUntilTime)) {
        poll = &WokenConditionWait::Poll;
        due = &WokenConditionWait::Due;
    }

private:
    static WokenConditionWait& Self(detail::SchedulerWait& wait) {
        return static_cast<WokenConditionWait&>(static_cast<FrameWait&>(wait));
    }
    static bool Poll(detail::SchedulerWait& wait, const Time&) {
        auto& self = Self(wait);
        try {
            return static_cast<bool>(self.predicate_());
        } catch (...) {
            self.error_ = std::current_exception();
            return true;
        }
    }
    static double Due(const detail::SchedulerWait& wait, const Time&) {
        auto& self = Self(const_cast<detail::SchedulerWait&>(wait));
        try {
            return static_cast<double>(self.secondsUntilTime_());
        } catch (...) {
            return 0;  // the next poll reports it
        }
    }

    F predicate_;
    D secondsUntilTime_;
};

[[nodiscard]] FrameWait NextFrame(CancellationToken token = {});
[[nodiscard]] FrameWait EndOfFrame(CancellationToken token = {});
// Whole milliseconds: rounding a fractional time is the caller's choice.
[[nodiscard]] FrameWait Delay(int milliseconds, DelayType type = DelayType::DeltaTime, CancellationToken token = {});

template <typename F>
requires std::is_invocable_r_v < bool, std::decay_t<F>
& > [[nodiscard]] ConditionWait<std::decay_t<F>> WaitUntil(F&& predicate, CancellationToken token = {}) {
    return ConditionWait<std::decay_t<F>>(std::forward<F>(predicate), true, std::move(token));
}

template <typename F, typename D>
requires std::is_invocable_r_v < bool, std::decay_t<F>
& > &&std::is_invocable_r_v<double, std::decay_t<D>&> [[nodiscard]] WokenConditionWait<std::decay_t<F>, std::decay_t<D>>
    WaitUntilWoken(F&& predicate, D&& secondsUntilTime, CancellationToken token = {}) {
    return WokenConditionWait<std::decay_t<F>, std::decay_t<D>>(std::forward<F>(predicate),
                                                                std::forward<D>(secondsUntilTime), std::move(token));
}

template <typename F>
requires std::is_invocable_r_v < bool, std::decay_t<F>
& > [[nodiscard]] ConditionWait<std::decay_t<F>> WaitWhile(F&& predicate, CancellationToken token = {}) {
    return ConditionWait<std::decay_t<F>>(std::forward<F>(predicate), false, std::move(token));
}

}  // namespace engine
