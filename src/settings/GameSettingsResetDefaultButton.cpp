/*
 * Hands a click to the GameSettingsMenu found among its parents, or does nothing without one.
 */
#include "settings/GameSettingsResetDefaultButton.h"

#include "settings/GameSettingsMenu.h"

namespace veyra {

void GameSettingsResetDefaultButton::OnButtonClick() {
    if (auto* menu = GetComponentInParent<GameSettingsMenu>(true)) menu->ResetDefault();
}

}  // namespace veyra
