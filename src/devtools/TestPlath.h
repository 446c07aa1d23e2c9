#pragma once
// The developer harness's component: its reload button tears the script engine down and brings it
// up again, the pair ReLoadEngine runs, but at once rather than after a delay. A click while a
// reload is still running is ignored (and says so): a second teardown would pull the services out
// from under the initialisation in flight.
//
// The other three buttons are placed by the scene for the developer's own wiring; the component
// does not wire them.
//
// Production code, despite the name: "TestPlath" is the component type the developer harness scene
// (content/scenes/DevHarness.json) places by that name, so the name stays.

#include "platform/async/Lifetime.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Event.h"

namespace engine {
class Button;
}

namespace veyra {

class TestPlath : public engine::Component {
public:
    engine::Ref<engine::Button> achieveBtn;
    engine::Ref<engine::Button> unlockAchieveBtn;
    engine::Ref<engine::Button> saveBtn;
    engine::Ref<engine::Button> loadBtn;
    // Cleared when a reload has finished.
    bool isFlag = true;

    [[nodiscard]] bool reloading() const { return reloading_; }
    // What a click on loadBtn does.
    void OnLoadClicked();

protected:
    // The click handler joins while the component is enabled (from the frame the scene is built,
    // so a click in the very first frame already counts) and leaves when it is disabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Task<> Reload();

    engine::ListenerHandle clicked_;
    bool reloading_ = false;
    // The reload's coroutine ends with the harness.
    engine::Lifetime lifetime_;
};

}  // namespace veyra
