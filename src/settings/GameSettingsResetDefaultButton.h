#pragma once
// The settings menu's reset button: puts the menu's settings back to their defaults.

#include "platform/script/ui/ScriptableButton.h"

namespace veyra {

class GameSettingsResetDefaultButton : public engine::ScriptableButton {
protected:
    void OnButtonClick() override;
};

}  // namespace veyra
