#pragma once
// A fake settings button on the title screen, not connected to the settings menu: it can be pressed
// only once the player has opened the real settings menu, and a press takes that mark away again
// (until the menu is shown again and the button is enabled again).

#include "platform/ui/Button.h"

namespace engine {
class StateManager;
}

namespace veyra {

class SettingBtnFake : public engine::Button {
public:
    engine::StateManager* stateManager = nullptr;

    void OnPointerDown(engine::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    bool _show = false;
};

}  // namespace veyra
