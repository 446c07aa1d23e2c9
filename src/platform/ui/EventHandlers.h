#pragma once
// What the event system tells UI components about the pointer and the selection, and how it finds
// who to tell. A component takes part by deriving from the handler interfaces it cares about.
//
// Delivery: an event aimed at an object goes to every live (active and enabled) component on it that
// implements the handler, in component order. Pointer events aimed at a hit find their object by
// walking up from the hit to the nearest object with such a component (a tap on a button's label
// reaches the button). All of it happens inside EventSystem::Update, on the main thread.

#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {

class Camera;
class EventSystem;

struct BaseEventData {
    // Null when a widget is driven by code (Button::Click) rather than by the event system.
    EventSystem* eventSystem = nullptr;
};

// The primary pointer, as the event system tracks it from press to release.
struct PointerEventData : BaseEventData {
    Vec2 position;                          // screen pixels, origin lower-left
    Vec2 delta;                             // since the last frame
    Vec2 pressPosition;                     // where the current press began
    Ref<GameObject> pointerCurrentRaycast;  // topmost graphic's object under the pointer
    Ref<GameObject> pointerEnter;           // object the pointer is over (the hit itself)
    Ref<GameObject> pointerPress;           // object that took the press
    Ref<GameObject> rawPointerPress;        // hit at the press, whoever handled it
    Ref<GameObject> pointerDrag;            // object that takes the drag
    // The canvas camera of the hit now and at the press; null for overlay canvases.
    Ref<Camera> enterEventCamera;
    Ref<Camera> pressEventCamera;
    bool dragging = false;
    bool eligibleForClick = false;
    // A drag begins after the pointer moved this far from the press; a handler of
    // IInitializePotentialDragHandler may switch the threshold off for its drag.
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0;  // unscaled time of the last press
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
// Up over the object that took the down, without a drag having taken the press away.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
// At the press, on the object that would take a drag.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
// The object became the event system's selected (focused) object.
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(BaseEventData& eventData) = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(BaseEventData& eventData) = 0;
};

// The live components of the object that implement Handler.
template <typename Handler>
[[nodiscard]] std::vector<Handler*> LiveHandlersOn(const GameObject& object) {
    std::vector<Handler*> out;
    for (Component* c : object.GetComponents<Component>())
        if (c->isActiveAndEnabled())
            if (auto* h = dynamic_cast<Handler*>(c)) out.push_back(h);
    return out;
}

// The object itself or its nearest parent that has a live Handler; null when none has.
template <typename Handler>
[[nodiscard]] GameObject* FindEventHandler(GameObject* start) {
    for (GameObject* o = start; o; o = o->parent())
        if (!LiveHandlersOn<Handler>(*o).empty()) return o;
    return nullptr;
}

// Calls `call(handler)` on each live Handler of the object. A handler that a previous one switched
// off or destroyed is skipped. False when the object had none.
template <typename Handler, typename Call>
bool ExecuteEvent(GameObject* target, Call&& call) {
    if (!target) return false;
    std::vector<std::pair<Ref<Component>, Handler*>> targets;
    for (Handler* h : LiveHandlersOn<Handler>(*target)) targets.emplace_back(dynamic_cast<Component*>(h), h);
    for (auto& [component, handler] : targets)
        if (component && component->isActiveAndEnabled() && !component->IsDestroyPending()) call(*handler);
    return !targets.empty();
}

// ExecuteEvent on FindEventHandler(start); returns the object that handled it, or null.
template <typename Handler, typename Call>
GameObject* ExecuteHierarchy(GameObject* start, Call&& call) {
    GameObject* target = FindEventHandler<Handler>(start);
    if (target) ExecuteEvent<Handler>(target, std::forward<Call>(call));
    return target;
}

}  // namespace engine
