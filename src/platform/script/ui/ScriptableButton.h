#pragma once
// A button of the engine's UI whose click runs an overridable OnButtonClick: the base the game's
// title-screen and panel buttons derive from. It is a Button, so anything that clicks buttons (a tap,
// the event system, Click(), an input script) works it the same way; onClick listeners of others
// run first, in their order, and OnButtonClick last.
// A click on a non-interactable or disabled button does nothing.

#include "platform/ui/Button.h"

namespace engine {

class ScriptableButton : public Button {
public:
    void OnPointerClick(PointerEventData& eventData) override;

protected:
    ScriptableButton() = default;
    virtual void OnButtonClick() = 0;
};

}  // namespace engine
