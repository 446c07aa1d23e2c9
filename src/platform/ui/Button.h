#pragma once
// A button: onClick runs when the player taps it (pointer down and up over it) or when code calls
// Click(). Listeners run at once, inside the event system's Update or the Click() call.

#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    // A tap as the event system would deliver it (through OnPointerClick, so subclasses see it).
    // Nothing happens when the button is not active and enabled or not interactable.
    void Click();

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
