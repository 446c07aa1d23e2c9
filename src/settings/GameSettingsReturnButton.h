#pragma once
// The settings menu's return button: saves the settings and, once they are on disk, closes the
// menu (whose own hide saves once more). The UI is blocked while the save runs; a failed save
// leaves the menu open.

#include "platform/async/Lifetime.h"
#include "platform/async/Task.h"
#include "platform/core/Object.h"
#include "platform/script/ui/ScriptableButton.h"

namespace engine {
class StateManager;
}

namespace veyra {

class GameSettingsMenu;

class GameSettingsReturnButton : public engine::ScriptableButton {
public:
    engine::Ref<GameSettingsMenu> settingsMenu;
    engine::StateManager* settingsManager = nullptr;

    [[nodiscard]] engine::Task<> ApplySettingsAsync();

protected:
    void Awake() override;
    void OnButtonClick() override;

private:
    engine::Lifetime lifetime_;
};

}  // namespace veyra
