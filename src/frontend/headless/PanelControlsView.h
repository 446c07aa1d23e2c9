#pragma once
// The panel in front with its toggles and sliders as well as its buttons (PanelControls), as a
// terminal view: when a panel that has toggles or sliders comes to the front its whole numbered list
// is printed (a panel of buttons only is left to the button menu); ':' lines work it (TerminalPlay).

#include "frontend/headless/TerminalView.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
}

namespace veyra::frontend {

class PanelControlsView final : public TerminalView {
public:
    void AfterFrame(TerminalContext& context) override;

private:
    engine::Ref<engine::GameObject> front_;
};

}  // namespace veyra::frontend
