#pragma once
// The lifetime of an owner (a component, a panel) as a cancellation token: a member of the owner,
// cancelled when the owner is destroyed (or earlier, by End), so every coroutine the owner started
// on its token ends with it. A frame wait on the token never resumes normally once the owner has
// gone (see FrameWait.h). After awaiting anything else, a coroutine stops the same way with
// token.ThrowIfCancellationRequested() on a copy of the token it took while the owner lived (the
// owner, and its Lifetime, may be gone by then). Start such a coroutine with Task::Forget(owner
// token): its ending by the owner's going is expected and not logged.

#include "platform/async/CancellationToken.h"
#include "platform/async/CancellationTokenSource.h"

namespace engine {

class Lifetime {
public:
    Lifetime() = default;
    ~Lifetime() { source_.Cancel(); }
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    [[nodiscard]] CancellationToken Token() const { return source_.Token(); }
    // Ends it before the owner's destruction (from OnDestroy, say); idempotent.
    void End() { source_.Cancel(); }
    [[nodiscard]] bool Ended() const { return source_.IsCancellationRequested(); }

private:
    CancellationTokenSource source_;
};

}  // namespace engine
