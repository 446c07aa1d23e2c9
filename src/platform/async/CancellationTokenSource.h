#pragma once
// The side that decides to cancel. Cancel() runs the tokens' callbacks at once, inside the call; the
// frame waits it interrupts resume at the next scheduler phase (see CancellationToken.h).

#include <initializer_list>
#include <vector>

#include "platform/async/CancellationToken.h"

namespace engine {

class CancellationTokenSource {
public:
    CancellationTokenSource();
    // A linked source: cancelled by its own Cancel() or as soon as any of the given tokens is
    // (at once when one already is). Destroying it drops the links.
    explicit CancellationTokenSource(std::initializer_list<CancellationToken> linkedTokens);
    explicit CancellationTokenSource(const std::vector<CancellationToken>& linkedTokens);
    ~CancellationTokenSource();
    CancellationTokenSource(CancellationTokenSource&&) noexcept;
    CancellationTokenSource& operator=(CancellationTokenSource&&) noexcept;
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;

    // Idempotent. A moved-from source does nothing.
    void Cancel();
    [[nodiscard]] bool IsCancellationRequested() const;
    // A moved-from source hands out default tokens, which never cancel.
    [[nodiscard]] CancellationToken Token() const;

private:
    void LinkTo(const CancellationToken& token);

    detail::RefPtr<detail::CancellationState> state_;
    std::vector<CancellationRegistration> links_;
};

}  // namespace engine
