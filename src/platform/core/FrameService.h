#pragma once
// A service of a layer above core that the world drives inside its frame: the coroutine scheduler
// (platform/async) and the tweens (platform/tween). The world knows only this shape. The layer that
// owns a service defines the world's accessor for it (World::scheduler() in async, World::tweens()
// in tween) and makes the service on first use, so core builds and links without them.

namespace engine {

class FrameService {
public:
    FrameService() = default;
    virtual ~FrameService() = default;
    FrameService(const FrameService&) = delete;
    FrameService& operator=(const FrameService&) = delete;

    // Frame phases 4 and 5: after every component's Update, before LateUpdate.
    virtual void AfterUpdate() = 0;
    // Frame phase 8: after present, before destruction.
    virtual void AfterPresent() {}
    // At the world's end, after its objects are gone and before any service is freed.
    virtual void Shutdown() {}
    // Seconds of unscaled time until the service has work in a frame: 0 the next frame, infinity
    // none by the clock (World::SecondsUntilNextEvent).
    [[nodiscard]] virtual double SecondsUntilDue() const { return 0; }
};

}  // namespace engine
