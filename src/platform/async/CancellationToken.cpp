#include "platform/async/CancellationToken.h"

#include <utility>

#include "platform/core/Log.h"

namespace engine {

OperationCanceledException::OperationCanceledException() : OperationCanceledException("The operation was canceled.") {}

OperationCanceledException::OperationCanceledException(std::string message)
    : message_(std::make_shared<const std::string>(std::move(message))) {}

const char* OperationCanceledException::what() const noexcept { return message_->c_str(); }

namespace detail {

bool CancellationState::Link(CancellationCallback& callback) {
    if (canceled_) {
        callback.invoke_(callback);
        return false;
    }
    callbacks_.PushBack(callback);
    return true;
}

void CancellationState::Cancel() {
    if (canceled_) return;
    canceled_ = true;
    // A callback may drop the last token or the source itself; the state must outlive this loop.
    RefPtr<CancellationState> keepAlive(this);
    // Each callback leaves the list before it runs, so it may unregister itself or any other.
    while (ListNode* node = callbacks_.PopFront()) {
        auto& callback = static_cast<CancellationCallback&>(*node);
        callback.invoke_(callback);
    }
}

}  // namespace detail

struct CancellationRegistration::Node : detail::CancellationCallback {
    explicit Node(std::function<void()> fn) : CancellationCallback(&Node::Run), callback(std::move(fn)) {}

    static void Run(detail::CancellationCallback& base) {
        // Moved out first: the callback may destroy the registration that owns this node. An
        // exception boundary: a callback that throws is logged and the next ones still run.
        std::function<void()> fn = std::move(static_cast<Node&>(base).callback);
        try {
            if (fn) fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("A cancellation callback threw: ") + e.what());
        } catch (...) {
            Log::Error("A cancellation callback threw an unknown exception");
        }
    }

    std::function<void()> callback;
};

CancellationRegistration::CancellationRegistration() = default;
CancellationRegistration::~CancellationRegistration() { Reset(); }

CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : state_(std::move(other.state_)), node_(std::move(other.node_)) {}

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
    if (this != &other) {
        Reset();
        state_ = std::move(other.state_);
        node_ = std::move(other.node_);
    }
    return *this;
}

bool CancellationRegistration::IsActive() const { return node_ && node_->IsLinked(); }

void CancellationRegistration::Reset() {
    // The node unlinks from the state's list, so the state must still be alive here.
    node_.reset();
    state_ = {};
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    CancellationRegistration registration;
    if (!state_ || !callback) return registration;
    auto node = std::make_unique<CancellationRegistration::Node>(std::move(callback));
    if (state_->Link(*node)) {
        registration.state_ = state_;
        registration.node_ = std::move(node);
    }
    return registration;
}

bool CancellationToken::Link(detail::CancellationCallback& callback) const { return state_ && state_->Link(callback); }

}  // namespace engine
