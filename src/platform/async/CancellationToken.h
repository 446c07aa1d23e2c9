#pragma once
// Cooperative cancellation. A CancellationTokenSource hands out tokens; game code checks them, and
// every frame wait (NextFrame, Delay, WaitUntil, ...) takes one. When the source is cancelled:
//   - callbacks registered on its tokens run at once, inside Cancel(), in registration order;
//   - a frame wait interrupted this way resumes its coroutine at the next scheduler phase of the
//     frame loop (frame phase 4 or 8, whichever comes first) with OperationCanceledException.
// A default-constructed token never cancels. Tokens keep the shared state alive, so a source may be
// destroyed while its tokens live; destroying a source does not cancel it.

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "platform/async/IntrusiveList.h"
#include "platform/async/RefPtr.h"

namespace engine {

// The one exception that means "stopped on request" rather than "failed": a detached task that ends
// with it is not reported as an error.
class OperationCanceledException : public std::exception {
public:
    OperationCanceledException();
    explicit OperationCanceledException(std::string message);
    [[nodiscard]] const char* what() const noexcept override;

private:
    std::shared_ptr<const std::string> message_;  // shared: copying an exception must not throw
};

namespace detail {

// A callback slot that lives wherever its owner does (an awaiter in a coroutine frame, or the heap
// node behind a CancellationRegistration).
class CancellationCallback : public ListNode {
public:
    using Invoke = void (*)(CancellationCallback&);
    explicit CancellationCallback(Invoke invoke) : invoke_(invoke) {}

private:
    friend class CancellationState;
    Invoke invoke_;
};

// Shared by a source and its tokens; counted by hand because everything runs on one thread.
class CancellationState {
public:
    CancellationState() = default;
    CancellationState(const CancellationState&) = delete;
    CancellationState& operator=(const CancellationState&) = delete;

    void AddRef() { ++refs_; }
    void Release() {
        if (--refs_ == 0) delete this;
    }

    [[nodiscard]] bool IsCanceled() const { return canceled_; }
    // Links the callback; when cancellation already happened, runs it at once instead and returns false.
    bool Link(CancellationCallback& callback);
    void Cancel();

private:
    ~CancellationState() = default;

    int refs_ = 0;
    bool canceled_ = false;
    IntrusiveList callbacks_;
};

}  // namespace detail

// Unregisters its callback when destroyed (or reset), so a callback never outlives what it captured.
class CancellationRegistration {
public:
    CancellationRegistration();
    ~CancellationRegistration();
    CancellationRegistration(CancellationRegistration&&) noexcept;
    CancellationRegistration& operator=(CancellationRegistration&&) noexcept;
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;

    // True while the callback is registered and has not run yet.
    [[nodiscard]] bool IsActive() const;
    void Reset();

private:
    friend class CancellationToken;
    struct Node;
    detail::RefPtr<detail::CancellationState> state_;
    std::unique_ptr<Node> node_;
};

class CancellationToken {
public:
    // Never cancels.
    CancellationToken() = default;

    [[nodiscard]] bool IsCancellationRequested() const { return state_ && state_->IsCanceled(); }
    // False for a default token: waits skip registering with it.
    [[nodiscard]] bool CanBeCanceled() const { return static_cast<bool>(state_); }
    // Throws OperationCanceledException once cancellation was requested.
    void ThrowIfCancellationRequested() const;

    // Runs the callback inside Cancel(); at once when cancellation already happened. A callback that
    // throws is logged and the others still run. Keep the registration as long as the callback may run.
    [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

    // For engine awaitables: links a callback slot that lives in the awaiter, without allocating.
    // Returns false (after running the callback) when cancellation already happened, or when this
    // token can never cancel (the callback does not run then).
    bool Link(detail::CancellationCallback& callback) const;

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(detail::RefPtr<detail::CancellationState> state) : state_(std::move(state)) {}

    detail::RefPtr<detail::CancellationState> state_;
};

}  // namespace engine
