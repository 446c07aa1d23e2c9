#include "platform/async/Task.h"

#include <stdexcept>
#include <string>

#include "platform/core/Log.h"

namespace engine {

namespace {

std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception not derived from std::exception";
    }
}

// Exception boundary: an asynchronous operation ends with an exception, and when nobody awaits it
// this line is where it is reported (docs/engine.md, "Reporting a failure").
void LogUnobserved(std::exception_ptr error) { Log::Error("A task failed and nobody observed it: " + Describe(error)); }

UnobservedTaskErrorHandler& Handler() {
    static UnobservedTaskErrorHandler handler = LogUnobserved;
    return handler;
}

}  // namespace

UnobservedTaskErrorHandler SetUnobservedTaskErrorHandler(UnobservedTaskErrorHandler handler) {
    UnobservedTaskErrorHandler previous = std::move(Handler());
    Handler() = handler ? std::move(handler) : UnobservedTaskErrorHandler(LogUnobserved);
    return previous;
}

namespace detail {

std::size_t& LiveTaskFrames() {
    static std::size_t count = 0;
    return count;
}

std::size_t& LiveTaskStates() {
    static std::size_t count = 0;
    return count;
}

void ReportUnobserved(std::exception_ptr error, bool canceled) noexcept {
    try {
        if (canceled) {
            Log::Debug("A task was canceled and nobody observed it: " + Describe(error));
            return;
        }
        // Copied: the handler may replace itself while it runs.
        UnobservedTaskErrorHandler handler = Handler();
        handler(std::move(error));
    } catch (const std::exception& e) {
        Log::Error(std::string("The unobserved task error handler threw: ") + e.what());
    } catch (...) {
        Log::Error("The unobserved task error handler threw an unknown exception");
    }
}

void ThrowEmptyTask(const char* operation) {
    throw std::logic_error(std::string("engine::Task: ") + operation +
                           " on an empty task (moved from, forgotten or default-constructed)");
}

void ThrowTaskNotCompleted() {
    throw std::logic_error("engine::Task: Result() read while the task is still running; co_await it instead");
}

void TaskStateBase::Fail(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceledException&) {
        status_ = TaskStatus::Canceled;
    } catch (...) {
        status_ = TaskStatus::Faulted;
    }
    error_ = std::move(error);
}

namespace {

// Waiters made ready by finishing tasks, front first. Finishing puts a task's waiters at the front,
// so what a waiter's own run readies goes before that waiter's siblings: the order nested resumes
// would have had.
struct ReadyWaiters {
    IntrusiveList list;
    bool draining = false;
};

ReadyWaiters& Ready() {
    static ReadyWaiters ready;
    return ready;
}

void Drain(ReadyWaiters& ready) {
    ready.draining = true;
    while (ListNode* node = ready.list.PopFront()) static_cast<TaskWaiter*>(node)->handle.resume();
    ready.draining = false;
}

// Frames that must end without resuming because what they waited for never will. Also a loop, so a
// long chain torn down at once does not recurse.
struct DoomedWaiters {
    IntrusiveList list;
    bool destroying = false;
};

DoomedWaiters& Doomed() {
    static DoomedWaiters doomed;
    return doomed;
}

}  // namespace

void ResumeTask(std::coroutine_handle<> handle) noexcept {
    ReadyWaiters& ready = Ready();
    if (ready.draining) {
        handle.resume();
        return;
    }
    ready.draining = true;
    handle.resume();
    Drain(ready);
}

void TaskStateBase::Complete() noexcept {
    for (ListNode* node = waiters_.Front(); node; node = waiters_.Next(*node))
        if (static_cast<TaskWaiter*>(node)->observes) observed_ = true;
    ReportIfUnobserved();
    if (waiters_.Empty()) return;
    ReadyWaiters& ready = Ready();
    ready.list.TakeAllAtFront(waiters_);
    // Finished outside any resume loop (nothing in the engine does that today): become the loop.
    if (!ready.draining) Drain(ready);
}

void TaskStateBase::Abandon() noexcept {
    status_ = TaskStatus::Canceled;
    try {
        error_ = std::make_exception_ptr(
            OperationCanceledException("The task was destroyed before it finished: its world ended while it waited."));
    } catch (...) {
        error_ = std::current_exception();
    }
    // The world is gone: nobody is left to tell, so this ending is never reported.
    observed_ = true;
    // Those waiting on it would wait forever; they end the same way, without resuming.
    DoomedWaiters& doomed = Doomed();
    while (ListNode* node = waiters_.PopFront()) doomed.list.PushBack(*node);
    if (doomed.destroying) return;
    doomed.destroying = true;
    while (ListNode* node = doomed.list.PopFront()) static_cast<TaskWaiter*>(node)->handle.destroy();
    doomed.destroying = false;
}

void TaskStateBase::ReportIfUnobserved() noexcept {
    if (handles_ > 0 || observed_) return;
    if (status_ != TaskStatus::Faulted && status_ != TaskStatus::Canceled) return;
    observed_ = true;
    ReportUnobserved(error_, status_ == TaskStatus::Canceled);
}

}  // namespace detail

}  // namespace engine
