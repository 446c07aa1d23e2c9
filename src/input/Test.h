#pragma once
// A diagnostic component: logs "Orvo按下返回键" in every frame in which Escape went down (the
// desktop's stand-in for the back key), and does nothing else.
//
// Production code, despite the name: "Test" is the component type the developer harness scene
// (content/scenes/DevHarness.json) places by that name, so the name stays.

#include "platform/core/Component.h"

namespace veyra {

class Test : public engine::Component {
protected:
    void Update() override;
};

}  // namespace veyra
