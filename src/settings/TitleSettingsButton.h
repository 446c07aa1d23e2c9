#pragma once
// The title screen's settings button: raises the UI transition, then opens the settings menu (which
// shows 200 ms later). Without a settings menu only the transition runs.

#include "platform/script/ui/ScriptableButton.h"

namespace engine {
class UIManager;
}

namespace veyra {

class TitleSettingsButton : public engine::ScriptableButton {
public:
    engine::UIManager* uiManager = nullptr;

protected:
    void Awake() override;
    void OnButtonClick() override;
};

// The in-game control panel's settings button; it behaves exactly like the title's.
class ControlPanelSettingsButton : public TitleSettingsButton {};

}  // namespace veyra
