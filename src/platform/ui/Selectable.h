#pragma once
// The base of widgets the player operates (button, toggle, slider): the interactable switch, the
// pointer-over / pressed / selected flags a front end tints by, and focus through the event system.
//
// The event system calls the handlers during its Update. A widget that is not interactable (its
// own flag or any canvas group above) keeps receiving the calls but ignores them, so the press
// still lands on it and goes no further.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/ui/EventHandlers.h"

namespace engine {

enum class SelectionState : std::uint8_t { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    bool interactable = true;

    // Its own flag and every canvas group above; does not look at whether it is active.
    [[nodiscard]] bool IsInteractable() const;
    [[nodiscard]] SelectionState currentSelectionState() const;
    [[nodiscard]] bool isPointerInside() const { return pointerInside_; }
    [[nodiscard]] bool isPointerDown() const { return pointerDown_; }
    [[nodiscard]] bool hasSelection() const { return selected_; }

    // Makes this the current event system's selected object (nothing without an event system).
    void Select();

    // Presses select the widget when it is interactable.
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

protected:
    Selectable() = default;
    void OnDisable() override;

    // For code-driven clicks: a pointer event at the middle of the widget's screen rectangle.
    [[nodiscard]] PointerEventData SyntheticPointerEvent() const;

private:
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool selected_ = false;
};

}  // namespace engine
