/*
 * Creates one shared cancellation state, hands it out through tokens and cancels it on request;
 * linking registers a callback on each cancellable parent token that cancels this same state.
 */
#include "platform/async/CancellationTokenSource.h"

#include <utility>

namespace engine {

CancellationTokenSource::CancellationTokenSource() : state_(new detail::CancellationState) {}

CancellationTokenSource::CancellationTokenSource(std::initializer_list<CancellationToken> linkedTokens)
    : CancellationTokenSource() {
    // The delegated constructor has already made state_, which LinkTo captures. A parent that is
    // already cancelled cancels it right here, inside Register.
    for (const auto& token : linkedTokens) LinkTo(token);
}

CancellationTokenSource::CancellationTokenSource(const std::vector<CancellationToken>& linkedTokens)
    : CancellationTokenSource() {
    for (const auto& token : linkedTokens) LinkTo(token);
}

CancellationTokenSource::~CancellationTokenSource() = default;
CancellationTokenSource::CancellationTokenSource(CancellationTokenSource&&) noexcept = default;
CancellationTokenSource& CancellationTokenSource::operator=(CancellationTokenSource&&) noexcept = default;

void CancellationTokenSource::LinkTo(const CancellationToken& token) {
    // A default token has no state to register with, so it would only add an empty registration to
    // links_.
    if (!token.CanBeCanceled()) return;
    // The callback holds the state, not the source: the source may move or die before the parent fires.
    links_.push_back(token.Register([state = state_] { state->Cancel(); }));
}

void CancellationTokenSource::Cancel() {
    if (state_) state_->Cancel();
}

bool CancellationTokenSource::IsCancellationRequested() const { return state_ && state_->IsCanceled(); }

CancellationToken CancellationTokenSource::Token() const { return CancellationToken(state_); }

}  // namespace engine
