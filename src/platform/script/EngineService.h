#pragma once
// A service of the visual-novel engine (variable store, state, UI, audio …). The engine builds all of
// them when it initialises, in a fixed order, initialises them one after the other, resets them when
// a playthrough's state is reset, and destroys them, in reverse order, when it is torn down.

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"

namespace engine {

class EngineService {
public:
    virtual ~EngineService() = default;
    EngineService(const EngineService&) = delete;
    EngineService& operator=(const EngineService&) = delete;

    // Runs once, after every service was constructed, so a service may look others up here. The
    // token is cancelled when the engine is destroyed before the initialisation finished; the
    // service object stays alive until this operation has ended.
    [[nodiscard]] virtual Task<> InitializeServiceAsync(CancellationToken token) {
        (void)token;
        co_return;
    }
    // Back to the state of a new game (the state service calls it on a state reset).
    virtual void ResetService() {}
    // Runs before the service is deleted, while every other service still exists.
    virtual void DestroyService() {}

protected:
    EngineService() = default;
};

}  // namespace engine
