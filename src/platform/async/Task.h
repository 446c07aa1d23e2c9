#pragma once
// Task<T> (and Task<> for no value): the game's coroutine type.
//
// When things happen:
//   - Hot: calling a coroutine runs its body at once, inside the call, up to its first real
//     suspension; the Task comes back only then (or when the body already finished).
//   - A Task is a shared handle: copies refer to the same operation. Any number of coroutines may
//     co_await it; when it completes they resume one after the other, in the order they started
//     waiting, before whatever resumed the task (the scheduler, see Scheduler.h) goes on. Each sees
//     the value or the exception. Awaiting a completed task does not suspend.
//   - Nested awaits never deepen the stack: a finishing task hands its waiters to one resume loop
//     instead of resuming them from inside its own frame. (Returning the next coroutine from
//     await_suspend is not enough here: GCC makes that a real tail call only with optimisation and
//     without AddressSanitizer, and a chain of tasks finishing together would overflow the stack of
//     a debug build.)
//   - Forget() lets go of a handle on purpose. A task whose last handle goes away while it runs keeps
//     running exactly as if it had been forgotten: what it started must finish.
//   - A failure nobody sees (no waiter, no Result() or Exception() read, no handle left) goes to the
//     unobserved-error handler, which logs it with Log::Error by default. A task that ends with
//     OperationCanceledException is cancelled, not failed: that is logged at Debug only.
//   - The coroutine frame is freed the moment the body finishes; the outcome lives on in a small
//     shared state until the last handle goes. When the world ends while a task waits on a frame
//     wait, the scheduler destroys the waiting frame without resuming it; the task then reads as
//     cancelled, and coroutines awaiting it are destroyed the same way.
//
// Only Task coroutines may await tasks and frame waits: the teardown above relies on every waiting
// frame belonging to no one but its own run.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/async/CancellationToken.h"
#include "platform/async/IntrusiveList.h"
#include "platform/async/RefPtr.h"

namespace engine {

template <typename T = void>
class Task;

// Receives failures of tasks nobody observed. Returns the handler it replaces; an empty handler puts
// the default (Log::Error with what()) back.
using UnobservedTaskErrorHandler = std::function<void(std::exception_ptr)>;
UnobservedTaskErrorHandler SetUnobservedTaskErrorHandler(UnobservedTaskErrorHandler handler);

namespace detail {

std::size_t& LiveTaskFrames();
std::size_t& LiveTaskStates();
// Resumes a coroutine, then every waiter that its run (and theirs) made ready, depth first: as if
// each finishing task had resumed its waiters itself, but from one loop, so the stack stays flat.
void ResumeTask(std::coroutine_handle<> handle) noexcept;
// Hands a failure to the unobserved-error handler (or, for a cancellation, to a Debug line).
void ReportUnobserved(std::exception_ptr error, bool canceled) noexcept;
[[noreturn]] void ThrowEmptyTask(const char* operation);
[[noreturn]] void ThrowTaskNotCompleted();

// Marks the promise types of Task coroutines, so awaiters can refuse anything else.
struct TaskPromiseTag {};
template <typename P>
inline constexpr bool IsTaskPromise = std::is_base_of_v<TaskPromiseTag, P>;

enum class TaskStatus : std::uint8_t { Running, Succeeded, Faulted, Canceled };

// One coroutine waiting for a task; lives in that coroutine's awaiter.
struct TaskWaiter : ListNode {
    std::coroutine_handle<> handle;
    bool observes = true;  // false for WhenDone(): resuming it tells nobody about a failure
};

// The outcome of one task, shared by its handles and, while it runs, its coroutine frame.
class TaskStateBase {
public:
    TaskStateBase() { ++LiveTaskStates(); }
    virtual ~TaskStateBase() { --LiveTaskStates(); }
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;

    void AddRef() { ++refs_; }
    void Release() {
        if (--refs_ == 0) delete this;
    }
    void AddHandle() {
        ++handles_;
        AddRef();
    }
    void DropHandle() {
        if (--handles_ == 0) ReportIfUnobserved();
        Release();
    }

    [[nodiscard]] TaskStatus status() const { return status_; }
    [[nodiscard]] bool IsDone() const { return status_ != TaskStatus::Running; }
    [[nodiscard]] int handles() const { return handles_; }
    [[nodiscard]] const std::exception_ptr& error() const { return error_; }
    void MarkObserved() { observed_ = true; }

    void AddWaiter(TaskWaiter& waiter) { waiters_.PushBack(waiter); }
    void Fail(std::exception_ptr error);
    void Succeed() { status_ = TaskStatus::Succeeded; }
    // After the frame is gone: makes the waiters ready, in the order they started waiting.
    void Complete() noexcept;
    // The frame was destroyed before the body finished (the world ended while it waited).
    void Abandon() noexcept;

private:
    void ReportIfUnobserved() noexcept;

    int refs_ = 0;
    int handles_ = 0;
    TaskStatus status_ = TaskStatus::Running;
    bool observed_ = false;
    std::exception_ptr error_;
    IntrusiveList waiters_;
};

template <typename T>
class TaskState final : public TaskStateBase {
public:
    std::optional<T> value;
};

template <>
class TaskState<void> final : public TaskStateBase {};

struct FinalAwaiter {
    [[nodiscard]] bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> self) noexcept {
        // Locals die before anyone sees the outcome, so a waiter never observes a half-finished frame.
        detail::RefPtr<TaskStateBase> state(self.promise().state());
        self.destroy();
        state->Complete();
    }
    void await_resume() const noexcept {}
};

template <typename T>
class TaskPromiseBase : public TaskPromiseTag {
public:
    TaskPromiseBase() : state_(new TaskState<T>) {
        state_->AddRef();
        ++LiveTaskFrames();
    }
    ~TaskPromiseBase() {
        --LiveTaskFrames();
        if (!state_->IsDone()) state_->Abandon();
        state_->Release();
    }
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;

    Task<T> get_return_object();
    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() { state_->Fail(std::current_exception()); }

    [[nodiscard]] TaskState<T>* state() const { return state_; }

protected:
    TaskState<T>* state_;
};

template <typename T>
class TaskPromise final : public TaskPromiseBase<T> {
public:
    template <typename U = T>
    requires std::is_constructible_v<T, U&&>
    void return_value(U&& value) {
        this->state_->value.emplace(std::forward<U>(value));
        this->state_->Succeed();
    }
};

template <>
class TaskPromise<void> final : public TaskPromiseBase<void> {
public:
    void return_void() { state_->Succeed(); }
};

enum class AwaitMode : std::uint8_t { Copy, Move, Done };

template <typename T, AwaitMode Mode>
class TaskAwaiter {
public:
    explicit TaskAwaiter(TaskState<T>* state) : state_(state) { waiter_.observes = Mode != AwaitMode::Done; }
    TaskAwaiter(const TaskAwaiter&) = delete;
    TaskAwaiter& operator=(const TaskAwaiter&) = delete;

    [[nodiscard]] bool await_ready() const {
        if (!state_) ThrowEmptyTask("co_await");
        return state_->IsDone();
    }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> awaiting) {
        static_assert(IsTaskPromise<P>,
                      "engine::Task: only engine::Task coroutines may co_await engine tasks and frame waits");
        waiter_.handle = awaiting;
        state_->AddWaiter(waiter_);
    }
    decltype(auto) await_resume() const {
        if constexpr (Mode == AwaitMode::Done) {
            return;
        } else {
            state_->MarkObserved();
            if (state_->error()) std::rethrow_exception(state_->error());
            if constexpr (std::is_void_v<T>) {
                return;
            } else if constexpr (Mode == AwaitMode::Copy) {
                return std::as_const(*state_->value);
            } else {
                return TakeValue(*state_);
            }
        }
    }

    // Moving out robs other handles of the value, so it happens only when no other handle can read it.
    static T TakeValue(TaskState<T>& state) requires(!std::is_void_v<T>) {
        if constexpr (std::is_copy_constructible_v<T>) {
            if (state.handles() > 1) return *state.value;
        }
        return std::move(*state.value);
    }

private:
    detail::RefPtr<TaskState<T>> state_;
    TaskWaiter waiter_;
};

}  // namespace detail

template <typename T>
class [[nodiscard]] Task {
    static_assert(!std::is_reference_v<T>, "Task<T&> is not supported: return a pointer or a value");

public:
    using promise_type = detail::TaskPromise<T>;

    // An empty handle: it refers to no task.
    Task() = default;
    Task(const Task& other) : state_(other.state_) {
        if (state_) state_->AddHandle();
    }
    Task(Task&& other) noexcept : state_(std::exchange(other.state_, nullptr)) {}
    Task& operator=(Task other) noexcept {
        std::swap(state_, other.state_);
        return *this;
    }
    ~Task() {
        if (state_) state_->DropHandle();
    }

    [[nodiscard]] bool IsValid() const { return state_ != nullptr; }
    // Finished in any way: with a value, an exception or a cancellation.
    [[nodiscard]] bool IsCompleted() const { return state_ && state_->IsDone(); }
    [[nodiscard]] bool IsSucceeded() const { return Is(detail::TaskStatus::Succeeded); }
    // Ended with an exception other than OperationCanceledException.
    [[nodiscard]] bool IsFaulted() const { return Is(detail::TaskStatus::Faulted); }
    [[nodiscard]] bool IsCanceled() const { return Is(detail::TaskStatus::Canceled); }

    // The value of a completed task; rethrows its exception. Throws std::logic_error while it runs.
    decltype(auto) Result() const& {
        CheckCompleted();
        state_->MarkObserved();
        if (state_->error()) std::rethrow_exception(state_->error());
        if constexpr (!std::is_void_v<T>) return std::as_const(*state_->value);
    }
    T Result() && {
        CheckCompleted();
        state_->MarkObserved();
        if (state_->error()) std::rethrow_exception(state_->error());
        if constexpr (!std::is_void_v<T>) return detail::TaskAwaiter<T, detail::AwaitMode::Move>::TakeValue(*state_);
    }
    // The exception a completed task ended with (null if none, or if it still runs). Reading it counts
    // as observing it.
    [[nodiscard]] std::exception_ptr Exception() const {
        if (!IsCompleted()) return nullptr;
        state_->MarkObserved();
        return state_->error();
    }

    // Lets go of this handle on purpose; the task runs on, and a failure nobody observes is reported.
    void Forget() { Task().swap(*this); }
    // The same for a task its owner started on the owner's token (a Lifetime's): when it ends
    // cancelled once that token is, the owner has gone and nobody is told; any other failure is
    // reported as Forget() reports it.
    void Forget(CancellationToken owner);

    // Resumes when the task completes, without rethrowing its exception or taking its value.
    [[nodiscard]] auto WhenDone() const { return detail::TaskAwaiter<T, detail::AwaitMode::Done>(state_); }

    auto operator co_await() const& { return detail::TaskAwaiter<T, detail::AwaitMode::Copy>(state_); }
    auto operator co_await() && { return detail::TaskAwaiter<T, detail::AwaitMode::Move>(state_); }

    void swap(Task& other) noexcept { std::swap(state_, other.state_); }

    // Coroutine frames of every Task type that exist right now; tests use it to catch leaks.
    [[nodiscard]] static std::size_t LiveFrames() { return detail::LiveTaskFrames(); }
    // Shared outcome states (a frame, or a handle to a finished task, keeps one alive).
    [[nodiscard]] static std::size_t LiveStates() { return detail::LiveTaskStates(); }

private:
    friend class detail::TaskPromiseBase<T>;
    explicit Task(detail::TaskState<T>* state) : state_(state) { state_->AddHandle(); }

    [[nodiscard]] bool Is(detail::TaskStatus status) const { return state_ && state_->status() == status; }
    void CheckCompleted() const {
        if (!state_) detail::ThrowEmptyTask("Result");
        if (!state_->IsDone()) detail::ThrowTaskNotCompleted();
    }

    detail::TaskState<T>* state_ = nullptr;
};

template <typename T>
Task<T> detail::TaskPromiseBase<T>::get_return_object() {
    return Task<T>(state_);
}

namespace detail {

template <typename T>
Task<> ForgetOwned(Task<T> task, CancellationToken owner) {
    co_await task.WhenDone();
    if (task.IsCanceled() && owner.IsCancellationRequested()) (void)task.Exception();
}

}  // namespace detail

template <typename T>
void Task<T>::Forget(CancellationToken owner) {
    if (!state_) return;
    if (state_->IsDone()) {
        if (IsCanceled() && owner.IsCancellationRequested()) (void)Exception();
        Forget();
        return;
    }
    detail::ForgetOwned(std::move(*this), std::move(owner)).Forget();
}

}  // namespace engine
