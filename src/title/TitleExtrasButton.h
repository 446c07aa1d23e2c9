#pragma once
// The title screen's extras button: raises the screen transition, then shows the thanks list.

#include "platform/script/ui/ScriptableButton.h"

namespace veyra {

class TitleExtrasButton : public engine::ScriptableButton {
protected:
    void OnButtonClick() override;
};

// A return button inside the thanks list: hides the list it sits in.
class ThanksListReturnButton : public engine::ScriptableButton {
protected:
    void OnButtonClick() override;
};

}  // namespace veyra
