#pragma once
// Routes the primary pointer to UI components and keeps the selected (focused) object. One per
// world: the first one enabled becomes current; another one stays idle with a warning, and takes
// over on its next Update if the current one is disabled or destroyed.
//
// Each Update (frame phase 3, in creation order among components) it reads the world's input and:
//   1. hit-tests the pointer position (RaycastAll) and sends exit/enter to the objects the pointer
//      left/reached, the hit and its parents (exits first, deepest first);
//   2. on a pointer down: drops the selection if the press is not on the selected object, sends
//      OnPointerDown up the hierarchy from the hit, remembers who took it (or, without a down
//      handler, who would take the click) and who would take a drag;
//   3. while held (or on the frame of the release) with movement: begins the drag once the pointer
//      has moved dragThreshold pixels from the press, then sends OnDrag; a drag taken by another
//      object than the press cancels the press (it gets OnPointerUp, no click);
//   4. on a pointer up: OnPointerUp to the press, OnPointerClick when the hit's click handler is
//      the press and the press was not cancelled, OnEndDrag to a running drag.
// A down and an up in the same frame make a full click. Objects that go inactive or are destroyed
// mid-press simply stop getting events.
//
// Hit-testing: live graphics with raycastTarget, on shown canvases (Canvas::IsShown), whose canvas
// groups all block raycasts and whose screen rectangle contains the point. The topmost wins, in
// canvas draw order (see Canvas): overlay over camera, camera depth, sorting order, then tree order.

#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/EventHandlers.h"

namespace engine {

class Graphic;
class Camera;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Camera* camera = nullptr;  // the canvas's camera; null for an overlay
};

class EventSystem : public Component {
public:
    // The event system that routes input, or null.
    [[nodiscard]] static EventSystem* current();

    float dragThreshold = 10;  // pixels

    [[nodiscard]] GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // Sends OnDeselect to the old object and OnSelect to the new one (null clears). A call made
    // from inside a select or deselect handler is refused with a warning, since it would reorder
    // the notifications the first call is still sending.
    void SetSelectedGameObject(GameObject* selected);

    // True when the pointer is over a hit-testable graphic this frame.
    [[nodiscard]] bool IsPointerOverGameObject() const { return static_cast<bool>(pointer_.pointerCurrentRaycast); }
    [[nodiscard]] const PointerEventData& pointer() const { return pointer_; }

    // Every hit at the screen point, topmost first.
    [[nodiscard]] static std::vector<RaycastResult> RaycastAll(const World& world, Vec2 screenPoint);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ProcessEnterExit(GameObject* hit);
    void ProcessPress(GameObject* hit, Camera* camera);
    void ProcessDrag();
    void ProcessRelease(GameObject* hit);

    PointerEventData pointer_;
    std::vector<Ref<GameObject>> hovered_;
    Ref<GameObject> selected_;
    Ref<GameObject> lastPress_;  // for counting multi-clicks
    std::optional<Vec2> lastPosition_;
    bool selecting_ = false;
};

}  // namespace engine
