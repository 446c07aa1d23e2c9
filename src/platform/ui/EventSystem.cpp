#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransformUtility.h"

namespace engine {

namespace {

EventSystem* s_current = nullptr;

// Seconds between two presses on the same object that still count as one multi-click.
constexpr double kMultiClickSeconds = 0.3;

struct Candidate {
    RaycastResult result;
    bool overlay;
    float cameraDepth;
    int sortingOrder;
    std::size_t treeIndex;

    [[nodiscard]] auto Key() const { return std::tie(overlay, cameraDepth, sortingOrder, treeIndex); }
};

// What an object passes down to its children while the hit-test walks the tree once: its placement,
// whether a canvas above hides it, whether its canvas groups let taps through, and its layer.
struct WalkState {
    UiSpace space;
    bool underCanvas = false;
    bool shown = true;
    bool blocksRaycasts = true;
    const Canvas* layer = nullptr;
    Camera* camera = nullptr;
    // A group below may take taps again although one above lets them through.
    bool groupsMayReenable = true;
    // The masks above: a tap outside this rectangle reaches nothing below.
    std::optional<Rect> clip;
};

void CollectHits(GameObject& object, const WalkState& above, Vec2 point, std::vector<Candidate>& out) {
    if (!object.activeInHierarchy() || object.IsDestroyPending()) return;

    const Canvas* canvas = nullptr;
    bool canvasDisabled = false;
    bool groupsBlock = true;
    bool ignoreParentGroups = false;
    for (const auto& c : object.components()) {
        if (c->IsDestroyPending()) continue;
        if (const auto* cv = dynamic_cast<const Canvas*>(c.get())) {
            if (!canvas) canvas = cv;
            canvasDisabled = canvasDisabled || !cv->enabled();
        } else if (const auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled()) {
            groupsBlock = groupsBlock && g->blocksRaycasts;
            ignoreParentGroups = ignoreParentGroups || g->ignoreParentGroups;
        }
    }

    WalkState here = above;
    if (canvas && !above.underCanvas) {
        here.space = RootCanvasSpace(*canvas);
        here.underCanvas = true;
        here.layer = canvas;
        here.camera = canvas->renderCamera();
        if (canvas->renderMode == RenderMode::ScreenSpaceCamera)
            if (const Camera* cam = canvas->worldCamera.get(); cam && !cam->isActiveAndEnabled()) here.shown = false;
    } else if (above.underCanvas) {
        here.space = ChildSpace(above.space, object);
        if (canvas && canvas->overrideSorting) here.layer = canvas;
    }
    here.shown = here.shown && !canvasDisabled;
    here.blocksRaycasts = (ignoreParentGroups || above.blocksRaycasts) && groupsBlock;
    // Nothing under a hidden canvas is shown, and nothing under a group letting taps through takes
    // one unless a group below ignores its parents: a hidden panel's subtree (a full backlog) is
    // not walked at all.
    if (here.underCanvas && (!here.shown || (!here.blocksRaycasts && !here.groupsMayReenable))) return;
    if (here.underCanvas && RectMask::OnObject(object)) {
        const Rect rect = ScreenRect(here.space);
        here.clip = here.clip ? RectMask::Intersect(*here.clip, rect) : rect;
    }
    // Masks only narrow: outside the clip nothing below can be hit.
    if (here.clip && !here.clip->Contains(point)) return;

    if (here.underCanvas && here.shown && here.blocksRaycasts && ScreenRect(here.space).Contains(point)) {
        for (const auto& c : object.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->isActiveAndEnabled() || !g->raycastTarget || g->IsDestroyPending()) continue;
            out.push_back({{&object, g, here.camera},
                           here.camera == nullptr,
                           here.camera ? here.camera->depth : 0.0f,
                           here.layer->sortingOrder,
                           out.size()});
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) CollectHits(object.GetChild(i), here, point, out);
}

class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~ScopedFlag() { flag_ = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& flag_;
};

}  // namespace

EventSystem* EventSystem::current() { return s_current; }

void EventSystem::OnEnable() {
    if (!s_current) {
        s_current = this;
    } else if (s_current != this) {
        // A handover, not a second router: an engine reload builds its UI in the frame that
        // destroys the old one.
        if (s_current->IsDestroyPending() || s_current->gameObject().IsDestroyPending()) {
            s_current = this;
            return;
        }
        Log::Warning("EventSystem on " + gameObject().Path() + " stays idle: the one on " +
                     s_current->gameObject().Path() + " already routes input");
    }
}

void EventSystem::OnDisable() {
    if (s_current != this) return;
    s_current = nullptr;
    // A press in flight is forgotten rather than finished: its objects may be going away with us.
    pointer_ = {};
    hovered_.clear();
    lastPress_.Reset();
    lastPosition_.reset();
}

std::vector<RaycastResult> EventSystem::RaycastAll(const World& world, Vec2 screenPoint) {
    std::vector<Candidate> candidates;
    WalkState top;
    top.groupsMayReenable = CanvasGroup::AnyIgnoresParentGroups();
    for (GameObject* root : world.roots()) CollectHits(*root, top, screenPoint, candidates);
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.Key() > b.Key(); });
    std::vector<RaycastResult> out;
    out.reserve(candidates.size());
    for (const auto& c : candidates) out.push_back(c.result);
    return out;
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
    if (selecting_) {
        Log::Warning("EventSystem: SetSelectedGameObject called from a select or deselect handler; ignored");
        return;
    }
    if (selected == selected_.get()) return;
    const ScopedFlag guard(selecting_);
    BaseEventData data{this};
    GameObject* old = selected_.get();
    ExecuteEvent<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(data); });
    selected_ = selected;
    ExecuteEvent<ISelectHandler>(selected, [&](ISelectHandler& h) { h.OnSelect(data); });
}

void EventSystem::Update() {
    if (!s_current) s_current = this;  // the one that routed input went away: take over
    if (s_current != this) return;
    Input& input = world().input();
    const Vec2 position = input.pointerPosition();
    pointer_.eventSystem = this;
    pointer_.delta = lastPosition_ ? position - *lastPosition_ : Vec2{};
    pointer_.position = position;
    lastPosition_ = position;

    const std::vector<RaycastResult> hits = RaycastAll(world(), position);
    // Handlers may switch objects off or destroy them; the Ref tells the later steps.
    const Ref<GameObject> hit = hits.empty() ? nullptr : hits.front().gameObject;
    Camera* camera = hits.empty() ? nullptr : hits.front().camera;
    pointer_.pointerCurrentRaycast = hit;
    pointer_.enterEventCamera = camera;

    ProcessEnterExit(hit.get());
    const bool pressed = input.GetPointerDown();
    if (pressed) ProcessPress(hit.get(), camera);
    const bool moved = pointer_.delta.x != 0.0f || pointer_.delta.y != 0.0f;
    if (!pressed && moved && (input.GetPointer() || input.GetPointerUp())) ProcessDrag();
    if (input.GetPointerUp()) ProcessRelease(hit.get());
}

void EventSystem::ProcessEnterExit(GameObject* hit) {
    std::vector<GameObject*> chain;
    for (GameObject* o = hit; o; o = o->parent()) chain.push_back(o);
    const auto inChain = [&](const GameObject* o) { return std::find(chain.begin(), chain.end(), o) != chain.end(); };

    const std::vector<Ref<GameObject>> before = hovered_;
    const auto wasHovered = [&](const GameObject* o) {
        return std::any_of(before.begin(), before.end(), [o](const Ref<GameObject>& r) { return r.get() == o; });
    };
    for (const auto& ref : before)
        if (GameObject* o = ref.get(); o && !inChain(o))
            ExecuteEvent<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(pointer_); });
    for (GameObject* o : chain)
        if (!wasHovered(o))
            ExecuteEvent<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(pointer_); });

    hovered_.assign(chain.begin(), chain.end());
    pointer_.pointerEnter = hit;
}

void EventSystem::ProcessPress(GameObject* hit, Camera* camera) {
    pointer_.pressPosition = pointer_.position;
    pointer_.pressEventCamera = camera;
    pointer_.eligibleForClick = true;
    pointer_.dragging = false;
    pointer_.useDragThreshold = true;
    pointer_.rawPointerPress = hit;

    // A press anywhere but on the selected object takes the focus away; a selectable that takes
    // the press selects itself in its own handler.
    if (FindEventHandler<ISelectHandler>(hit) != selected_.get()) SetSelectedGameObject(nullptr);

    GameObject* press =
        ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(pointer_); });
    if (!press) press = FindEventHandler<IPointerClickHandler>(hit);

    const double now = world().time().unscaledTime();
    if (press && press == lastPress_.get() && now - pointer_.clickTime < kMultiClickSeconds)
        ++pointer_.clickCount;
    else
        pointer_.clickCount = 1;
    pointer_.clickTime = now;
    pointer_.pointerPress = press;
    lastPress_ = press;

    GameObject* drag = FindEventHandler<IDragHandler>(hit);
    pointer_.pointerDrag = drag;
    ExecuteEvent<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(pointer_); });
}

void EventSystem::ProcessDrag() {
    GameObject* drag = pointer_.pointerDrag.get();
    if (!drag) return;
    if (!pointer_.dragging) {
        const Vec2 d = pointer_.position - pointer_.pressPosition;
        if (pointer_.useDragThreshold && std::hypot(d.x, d.y) < dragThreshold) return;
        ExecuteEvent<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(pointer_); });
        pointer_.dragging = true;
    }
    // A drag taken by another object than the press (a list dragged from one of its buttons)
    // takes the press away: that object sees its pointer go up and gets no click.
    if (GameObject* press = pointer_.pointerPress.get(); press && press != drag) {
        ExecuteEvent<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
        pointer_.eligibleForClick = false;
        pointer_.pointerPress.Reset();
        pointer_.rawPointerPress.Reset();
    }
    if (GameObject* target = pointer_.pointerDrag.get())
        ExecuteEvent<IDragHandler>(target, [&](IDragHandler& h) { h.OnDrag(pointer_); });
}

void EventSystem::ProcessRelease(GameObject* hit) {
    if (GameObject* press = pointer_.pointerPress.get()) {
        ExecuteEvent<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
        if (pointer_.eligibleForClick && press == FindEventHandler<IPointerClickHandler>(hit))
            ExecuteEvent<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(pointer_); });
    }
    if (GameObject* drag = pointer_.pointerDrag.get(); drag && pointer_.dragging)
        ExecuteEvent<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(pointer_); });

    pointer_.eligibleForClick = false;
    pointer_.dragging = false;
    pointer_.pointerPress.Reset();
    pointer_.rawPointerPress.Reset();
    pointer_.pointerDrag.Reset();
}

}  // namespace engine
