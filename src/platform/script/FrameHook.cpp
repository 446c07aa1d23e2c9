/*
 * Gives a callback a component of its own to run from, on a world object that Start creates and
 * Stop destroys, with Ref handles to both kept in between.
 */
#include "platform/script/FrameHook.h"

#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace engine {

class FrameHook::Runner final : public Component {
public:
    std::function<void()> onFrame;

protected:
    void Update() override {
        if (onFrame) onFrame();
    }
};

void FrameHook::Start(World& world, std::string objectName, std::function<void()> onFrame) {
    if (object_) return;
    GameObject& object = world.CreateObject(std::move(objectName));
    world.DontDestroyOnLoad(object);
    Runner& runner = object.AddComponent<Runner>();
    runner.onFrame = std::move(onFrame);
    object_ = &object;
    runner_ = &runner;
}

void FrameHook::Stop() {
    // Cleared first, since the object outlives Destroy until the end of the frame.
    if (Runner* runner = runner_.get()) runner->onFrame = nullptr;
    if (GameObject* object = object_.get()) object->world().Destroy(*object);
    runner_.Reset();
    object_.Reset();
}

}  // namespace engine
