#pragma once
// A service's per-frame work. Services are not components, so a service that must act every frame
// (fades, movie clocks, input sampling) starts a hook: an object of its own, surviving scene loads,
// whose component calls back in the update phase until the hook is stopped or destroyed.

#include <functional>
#include <string>

#include "platform/core/Object.h"

namespace engine {

class GameObject;
class World;

class FrameHook {
public:
    FrameHook() = default;
    ~FrameHook() { Stop(); }
    FrameHook(const FrameHook&) = delete;
    FrameHook& operator=(const FrameHook&) = delete;

    // Does nothing when already running.
    void Start(World& world, std::string objectName, std::function<void()> onFrame);
    // The callback is not called again; the object goes at the end of the frame.
    void Stop();
    [[nodiscard]] bool running() const { return static_cast<bool>(object_); }

private:
    class Runner;
    Ref<GameObject> object_;
    Ref<Runner> runner_;
};

}  // namespace engine
