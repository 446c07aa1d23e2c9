#pragma once
// The title screen's exit button: quits at once (no confirmation, no save, no script).

#include "platform/script/ui/ScriptableButton.h"

namespace engine {
class ScriptManager;
class ScriptPlayer;
class StateManager;
}  // namespace engine

namespace veyra {

class TitleMenu;

class TitleExitButton : public engine::ScriptableButton {
public:
    engine::ScriptPlayer* scriptPlayer = nullptr;
    engine::ScriptManager* scriptManager = nullptr;
    engine::StateManager* stateManager = nullptr;
    TitleMenu* titleMenu = nullptr;

    void OnExitGame();

protected:
    void Awake() override;
    void OnButtonClick() override { OnExitGame(); }
};

}  // namespace veyra
