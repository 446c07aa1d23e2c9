/*
 * Drives the event system with a simulated pointer and checks what is hit, who receives which
 * event and in what order, and how buttons, sliders and toggles react. Tests build a small scene
 * through the fixture, move, press and release the pointer, and then compare click counts, widget
 * values or a shared list of calls. Hit-testing decides the object under the pointer; from there
 * events can climb to a parent that handles them. Positions are screen pixels, and rects are
 * written as x, y, width, height.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace engine::testing {
namespace {

using Calls = std::vector<std::string>;

// Appends every pointer callback it gets, as "Object:event".
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public ISelectHandler,
                 public IDeselectHandler {
public:
    // Keeps a reference to the caller's list, which must outlive the recorder. Several recorders
    // can share one list, and then the order across objects shows too.
    explicit Recorder(Calls& calls) : calls_(calls) {}
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }
    void OnBeginDrag(PointerEventData&) override { Add("beginDrag"); }
    void OnDrag(PointerEventData&) override { Add("drag"); }
    void OnEndDrag(PointerEventData&) override { Add("endDrag"); }
    void OnSelect(BaseEventData&) override { Add("select"); }
    void OnDeselect(BaseEventData&) override { Add("deselect"); }

private:
    void Add(const char* what) { calls_.push_back(name() + ":" + what); }
    Calls& calls_;
};

// --- hit-testing ------------------------------------------------------------------------------

// Two images over the same square: A under the fixture's canvas, B under a second root canvas that
// comes later in the tree. A case changes the scene; the topmost hit must be the expected one.
struct HitCase {
    const char* name;
    // Runs after both images exist and before the raycast, and changes the scene in place.
    std::function<void(GameObject& canvas2, Image& a, Image& b)> setup;
    const char* expectedTop;  // nullptr: nothing is hit
};
// Printed in test names by what the case is called, not as raw bytes.
[[maybe_unused]] void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

// The leading :: is needed: inside engine::testing a plain `testing` would mean this namespace,
// not GoogleTest's.
class HitTesting : public UiFixture, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTesting, PicksTheTopmostLiveTarget) {
    Image& a = MakeImageAt("A", {100, 100, 200, 200});
    GameObject& canvas2 = world().CreateObject("Canvas2");
    canvas2.AddComponent<Canvas>();
    Image& b = MakeImageAt("B", {100, 100, 200, 200}, &canvas2);
    GetParam().setup(canvas2, a, b);

    // No Step lies between the setup and this call, so the raycast has to see the scene as it is
    // now. The point is inside both squares, which span 100 to 300.
    const auto hits = EventSystem::RaycastAll(world(), {150, 150});
    if (!GetParam().expectedTop) {
        EXPECT_TRUE(hits.empty());
        // front() on an empty list is undefined, so the case that expects no hit ends here.
        return;
    }
    ASSERT_FALSE(hits.empty());
    // Hits are ordered from the topmost down.
    EXPECT_EQ(hits.front().gameObject->name(), GetParam().expectedTop);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HitTesting,
    ::testing::Values(
        HitCase{"LaterInTreeIsOnTop", [](GameObject&, Image&, Image&) {}, "B"},
        HitCase{"RaycastTargetOffFallsThrough", [](GameObject&, Image&, Image& b) { b.raycastTarget = false; }, "A"},
        HitCase{"InactiveObjectFallsThrough", [](GameObject&, Image&, Image& b) { b.gameObject().SetActive(false); },
                "A"},
        HitCase{"DisabledGraphicFallsThrough", [](GameObject&, Image&, Image& b) { b.SetEnabled(false); }, "A"},
        HitCase{
            "GroupNotBlockingFallsThrough",
            [](GameObject&, Image&, Image& b) { b.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false; },
            "A"},
        HitCase{"TransparentGroupStillBlocks",
                [](GameObject&, Image&, Image& b) { b.gameObject().AddComponent<CanvasGroup>().alpha = 0; }, "B"},
        HitCase{"ParentGroupNotBlockingFallsThrough",
                [](GameObject& c2, Image&, Image&) { c2.AddComponent<CanvasGroup>().blocksRaycasts = false; }, "A"},
        HitCase{"IgnoreParentGroupsBlocksAgain",
                [](GameObject& c2, Image&, Image& b) {
                    // By itself this would let the pointer through to A; the group on B then cuts
                    // B off from it, so B blocks again.
                    c2.AddComponent<CanvasGroup>().blocksRaycasts = false;
                    b.gameObject().AddComponent<CanvasGroup>().ignoreParentGroups = true;
                },
                "B"},
        HitCase{
            "HigherSortingOrderWins",
            [](GameObject&, Image& a, Image&) { a.gameObject().parent()->GetComponent<Canvas>()->sortingOrder = 1; },
            "A"},
        HitCase{"DisabledCanvasIsNotHit",
                [](GameObject& c2, Image&, Image&) { c2.GetComponent<Canvas>()->SetEnabled(false); }, "A"},
        HitCase{"OverlayIsAboveCameraCanvas",
                [](GameObject& c2, Image& a, Image&) {
                    Camera& cam = c2.world().CreateObject("Cam").AddComponent<Camera>();
                    Canvas& first = *a.gameObject().parent()->GetComponent<Canvas>();
                    first.renderMode = RenderMode::ScreenSpaceCamera;
                    first.worldCamera = cam;
                    // A high order on purpose: an overlay canvas must win over a camera canvas
                    // before sorting orders are compared.
                    first.sortingOrder = 100;
                },
                "B"},
        HitCase{"CanvasOfSwitchedOffCameraIsNotHit",
                [](GameObject& c2, Image&, Image&) {
                    Camera& cam = c2.world().CreateObject("Cam").AddComponent<Camera>();
                    Canvas& second = *c2.GetComponent<Canvas>();
                    // Canvas2 now depends on this camera, so switching the camera off takes B out
                    // of the hits although B itself is still active.
                    second.renderMode = RenderMode::ScreenSpaceCamera;
                    second.worldCamera = cam;
                    cam.SetEnabled(false);
                },
                "A"},
        HitCase{"OutsideEveryRectHitsNothing",
                [](GameObject&, Image& a, Image& b) {
                    // Moves both squares well away from the tested point at 150, 150.
                    a.rectTransform().anchoredPosition = {500, 500};
                    b.rectTransform().anchoredPosition = {500, 500};
                },
                nullptr}),
    [](const ::testing::TestParamInfo<HitCase>& p) { return std::string(p.param.name); });

using PointerRouting = UiFixture;

// The hits hold both objects, not just the top one, with the child first because it comes later in
// the tree than its parent.
TEST_F(PointerRouting, ChildIsDrawnOverItsParent) {
    Image& parent = MakeImageAt("Parent", {0, 0, 400, 400});
    MakeImageAt("Child", {0, 0, 100, 100}, &parent.gameObject());
    const auto hits = EventSystem::RaycastAll(world(), {50, 50});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->name(), "Child");
    EXPECT_EQ(hits[1].gameObject->name(), "Parent");
}

// --- clicks -----------------------------------------------------------------------------------

class ButtonRouting : public UiFixture {
protected:
    // The button covers x 100 to 300 and y 100 to 200; the positions in the tests below are chosen
    // against that.
    ButtonRouting() {
        Image& image = MakeImageAt("Button", {100, 100, 200, 100});
        button = &image.gameObject().AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
    }
    Button* button;
    int clicks = 0;
};

TEST_F(ButtonRouting, DownAndUpOverTheButtonClicksOnce) {
    PressAt({150, 150});
    EXPECT_EQ(clicks, 0);
    MoveTo({250, 180});  // still over it
    Release();
    EXPECT_EQ(clicks, 1);
}

// Press and release both arrive before the single Step. An event system that looked just at the
// pointer's state at the end of the frame would see nothing pressed and lose the click.
TEST_F(ButtonRouting, DownAndUpWithinOneFrameClick) {
    PointerAt({150, 150});
    PointerDown();
    PointerUp();
    Step();
    EXPECT_EQ(clicks, 1);
}

// A click needs press and release on the same object, so both halves are tried: leaving before the
// release, and arriving after the press.
TEST_F(ButtonRouting, ReleasingElsewhereDoesNotClick) {
    PressAt({150, 150});
    MoveTo({900, 900});
    Release();
    EXPECT_EQ(clicks, 0);

    // Pressing elsewhere and releasing over the button is no click either.
    PressAt({900, 900});
    MoveTo({150, 150});
    Release();
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonRouting, TapOnTheLabelReachesTheButton) {
    // Anchors from 0,0 to 1,1 with no extra size stretch the label over the whole button, so the
    // label is what the pointer hits. It handles no click, and the event climbs to the button
    // above it in the tree.
    GameObject& label = MakeRect("Label", {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}}, &button->gameObject());
    label.AddComponent<Text>().text = "OK";
    TapAt({150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonRouting, NotInteractableButtonIgnoresTheTapAndStillCoversWhatIsBehind) {
    // A second button behind it.
    Image& behindImage = MakeImageAt("Behind", {100, 100, 200, 100});
    // First among its siblings means drawn first, so the new button lies under the fixture's
    // button although it was made later.
    behindImage.gameObject().SetSiblingIndex(0);
    int behindClicks = 0;
    behindImage.gameObject().AddComponent<Button>().onClick.AddListener([&] { ++behindClicks; });

    button->interactable = false;
    TapAt({150, 150});
    EXPECT_EQ(clicks, 0);
    // A button that is not interactable still takes the hit; the tap is swallowed, not passed on
    // to what is behind.
    EXPECT_EQ(behindClicks, 0);

    button->interactable = true;
    CanvasGroup& group = canvasObject->AddComponent<CanvasGroup>();
    // The group sits on the canvas, above the button, and switches it off from there although the
    // button's own flag is true again.
    group.interactable = false;
    TapAt({150, 150});
    EXPECT_EQ(clicks, 0);

    group.interactable = true;
    TapAt({150, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(behindClicks, 0);
}

// Click() without a pointer obeys the same conditions as a tap. Each one is restored before the
// next is tried, so each has to block by itself, and the count stays at 1 from the first call on.
TEST_F(ButtonRouting, ProgrammaticClickNeedsAnActiveInteractableButton) {
    button->Click();
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    button->Click();
    EXPECT_EQ(clicks, 1);
    button->interactable = true;
    button->SetEnabled(false);
    button->Click();
    EXPECT_EQ(clicks, 1);
    button->SetEnabled(true);
    button->gameObject().SetActive(false);
    button->Click();
    EXPECT_EQ(clicks, 1);
}

// --- event order, drags and focus --------------------------------------------------------------

class RecordedRouting : public UiFixture {
protected:
    // The image gives the object an area the pointer can hit; the recorder has none of its own.
    Recorder& MakeRecorder(const std::string& name, Rect screen, GameObject* parent = nullptr) {
        Image& image = MakeImageAt(name, screen, parent);
        return image.gameObject().AddComponent<Recorder>(calls);
    }
    Calls calls;
};

TEST_F(RecordedRouting, TapSendsEnterDownUpClickThenExitWhenThePointerLeaves) {
    MakeRecorder("R", {0, 0, 100, 100});
    TapAt({10, 10});
    MoveTo({500, 500});
    EXPECT_EQ(calls, (Calls{"R:enter", "R:down", "R:up", "R:click", "R:exit"}));
}

// A pointer over a child also counts as over its parent. Moving onto the child therefore sends the
// parent no exit, and moving back sends it no second enter.
TEST_F(RecordedRouting, MovingFromParentOntoChildKeepsTheParentEntered) {
    Recorder& parent = MakeRecorder("P", {0, 0, 400, 400});
    MakeRecorder("C", {0, 0, 100, 100}, &parent.gameObject());
    MoveTo({300, 300});
    MoveTo({50, 50});
    MoveTo({300, 300});
    EXPECT_EQ(calls, (Calls{"P:enter", "C:enter", "C:exit"}));
}

TEST_F(RecordedRouting, DragBeginsPastTheThresholdAndEndsOnRelease) {
    MakeRecorder("R", {0, 0, 400, 400});
    PressAt({100, 100});
    MoveTo({105, 100});  // under the 10 px threshold
    // Now 30 px from the press, so the drag begins, and this same move already sends the first
    // drag event.
    MoveTo({130, 100});
    MoveTo({160, 100});
    Release();
    // The object that was pressed is also the one dragged, so it still gets its click on release,
    // between up and endDrag.
    EXPECT_EQ(calls, (Calls{"R:enter", "R:down", "R:beginDrag", "R:drag", "R:drag", "R:up", "R:click", "R:endDrag"}));
}

// The button handles presses but no drags, so the drag goes to the list above it, as when a finger
// scrolls a list by one of its cells. From then on the press is void for the button.
TEST_F(RecordedRouting, DragTakenByAParentCancelsTheChildButtonsPress) {
    Recorder& list = MakeRecorder("List", {0, 0, 400, 400});
    Image& cell = MakeImageAt("Cell", {0, 0, 100, 100}, &list.gameObject());
    Button& button = cell.gameObject().AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });

    PressAt({50, 50});
    EXPECT_TRUE(button.isPointerDown());
    // 40 px is past the threshold but still over the cell, so a release here would click if the
    // press had not been cancelled.
    MoveTo({50, 90});
    EXPECT_FALSE(button.isPointerDown());
    Release();
    EXPECT_EQ(clicks, 0);
    // No down or up for the list: the button took the press, and the list received just the enter
    // and the drag.
    EXPECT_EQ(calls, (Calls{"List:enter", "List:beginDrag", "List:drag", "List:endDrag"}));
}

TEST_F(RecordedRouting, PressSelectsTheButtonAndAPressElsewhereDeselectsIt) {
    Image& image = MakeImageAt("Button", {0, 0, 100, 100});
    Button& button = image.gameObject().AddComponent<Button>();
    // Sits on the same object as the button, so it hears the same select and deselect calls.
    Recorder& watcher = image.gameObject().AddComponent<Recorder>(calls);

    TapAt({10, 10});
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), &button.gameObject());
    EXPECT_TRUE(button.hasSelection());
    // Nothing lies at this point, and a press on nothing clears the selection.
    TapAt({900, 900});
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), nullptr);
    EXPECT_FALSE(button.hasSelection());

    // The taps above also left entries, so the list is emptied before the direct calls are
    // checked.
    calls.clear();
    eventSystem->SetSelectedGameObject(&watcher.gameObject());
    eventSystem->SetSelectedGameObject(&watcher.gameObject());  // no change, no call
    eventSystem->SetSelectedGameObject(nullptr);
    EXPECT_EQ(calls, (Calls{"Button:select", "Button:deselect"}));
}

// After SetActive(false) the release sends neither up nor click, and no exit follows either. The
// press must not be finished on an object that has been switched off.
TEST_F(RecordedRouting, ObjectSwitchedOffMidPressGetsNoFurtherEvents) {
    Recorder& r = MakeRecorder("R", {0, 0, 100, 100});
    PressAt({10, 10});
    r.gameObject().SetActive(false);
    Release();
    EXPECT_EQ(calls, (Calls{"R:enter", "R:down"}));
}

// --- widgets driven by the pointer --------------------------------------------------------------

// Reports drags the way a snapping slider does.
class DragReportingSlider : public Slider {
public:
    // Calls the base first, so the slider keeps its own drag behaviour and the count comes on top.
    void OnBeginDrag(PointerEventData& e) override {
        Slider::OnBeginDrag(e);
        ++begins;
    }
    void OnEndDrag(PointerEventData& e) override {
        Slider::OnEndDrag(e);
        ++ends;
    }
    int begins = 0;
    int ends = 0;
};

class SliderDragging : public UiFixture {
protected:
    SliderDragging() {
        // The track runs from x = 100 to 1100, so with a maximum of 10 each 100 px are worth 1.
        Image& track = MakeImageAt("Slider", {100, 100, 1000, 50});
        slider = &track.gameObject().AddComponent<DragReportingSlider>();
        slider->SetMaxValue(10);
        // Added after SetMaxValue, so the list can hold nothing from the setup.
        slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
    }
    DragReportingSlider* slider;
    std::vector<float> values;
};

TEST_F(SliderDragging, PressAndDragMapThePointerAlongTheTrack) {
    // 250 px into a 1000 px track is a quarter, and a quarter of 10 is 2.5. The press alone
    // already moves the slider, with no drag needed.
    PressAt({350, 120});
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    MoveTo({850, 130});
    EXPECT_FLOAT_EQ(slider->value(), 7.5f);
    MoveTo({1500, 130});  // past the end: clamped
    EXPECT_FLOAT_EQ(slider->value(), 10);
    MoveTo({1600, 130});  // still the maximum: no new notification
    Release();
    EXPECT_EQ(values, (std::vector<float>{2.5f, 7.5f, 10}));
    // The drag counts as one from the first move past the threshold to the release, also while the
    // pointer is beyond the end of the track.
    EXPECT_EQ(slider->begins, 1);
    EXPECT_EQ(slider->ends, 1);
}

TEST_F(SliderDragging, ReversedDirectionAndWholeNumbers) {
    slider->SetDirection(SliderDirection::RightToLeft);
    slider->SetWholeNumbers(true);
    PressAt({330, 120});  // 23 % from the left: 77 % from the right
    // 77 % of 10 is 7.7, which whole numbers round to 8.
    EXPECT_FLOAT_EQ(slider->value(), 8);
}

// Press, drag and release are all ignored: the value stays at 0 and no listener is called.
TEST_F(SliderDragging, NotInteractableSliderIgnoresThePointer) {
    slider->interactable = false;
    PressAt({350, 120});
    MoveTo({850, 120});
    Release();
    EXPECT_FLOAT_EQ(slider->value(), 0);
    EXPECT_TRUE(values.empty());
}

TEST_F(SliderDragging, FillAndHandleFollowTheValue) {
    // Stretched over the slider, so anchors inside it run along the full 1000 px.
    GameObject& area = MakeRect("FillArea", {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}}, &slider->gameObject());
    GameObject& fill = MakeRect("Fill", {{0, 0}, {0, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}}, &area);
    GameObject& handle = MakeRect("Handle", {{0, 0}, {0, 1}, {0, 0}, {20, 0}, {0.5f, 0.5f}}, &area);
    slider->fillRect = fill;
    slider->handleRect = handle;
    // The rects are assigned first, so this change of value is what moves them: 4 of 10 puts the
    // end of the fill and the handle at 0.4.
    slider->SetValue(4);
    EXPECT_FLOAT_EQ(fill.rectTransform().anchorMax.x, 0.4f);
    EXPECT_FLOAT_EQ(handle.rectTransform().anchorMin.x, 0.4f);
    // From anchor 0 to 0.4 of a 1000 px wide area.
    EXPECT_FLOAT_EQ(ScreenRect(fill)->width, 400);
}

TEST_F(PointerRouting, TappingTogglesFlipAndGroupKeepsOneOn) {
    GameObject& groupObject = MakeRect("Group", {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}});
    ToggleGroup& group = groupObject.AddComponent<ToggleGroup>();
    Toggle& a = MakeImageAt("A", {0, 0, 100, 100}, &groupObject).gameObject().AddComponent<Toggle>();
    Toggle& b = MakeImageAt("B", {200, 0, 100, 100}, &groupObject).gameObject().AddComponent<Toggle>();
    a.SetGroup(&group);
    b.SetGroup(&group);
    Step();  // the group starts and turns its first toggle on
    EXPECT_TRUE(a.isOn());

    TapAt({250, 50});
    EXPECT_FALSE(a.isOn());
    EXPECT_TRUE(b.isOn());
    // The group lets no tap switch off its last toggle; another one has to be switched on instead.
    TapAt({250, 50});  // the one that is on: nothing
    EXPECT_TRUE(b.isOn());
}

// The second system logs that it stays idle and must not replace the current one. It has to take
// over by itself once the first is gone, and then deliver a complete tap.
TEST_F(PointerRouting, SecondEventSystemStaysIdleUntilTheFirstGoesAway) {
    EventSystem& second = world().CreateObject("Another").AddComponent<EventSystem>();
    EXPECT_EQ(EventSystem::current(), eventSystem);
    EXPECT_TRUE(log().Contains("stays idle"));

    int clicks = 0;
    MakeImageAt("Button", {0, 0, 100, 100}).gameObject().AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
    world().Destroy(eventSystem->gameObject());
    // Destroying is deferred, so the first system goes away during this step.
    Step();
    TapAt({10, 10});
    EXPECT_EQ(EventSystem::current(), &second);
    EXPECT_EQ(clicks, 1);
}

// Here the old system is marked for destruction but not yet freed when the new one is added, as
// when a scene is rebuilt within one frame. The new one must not treat it as a rival and go idle.
TEST_F(PointerRouting, AnEventSystemBuiltWhileTheCurrentOneIsDestroyedTakesOverAtOnce) {
    world().Destroy(eventSystem->gameObject());
    EventSystem& next = world().CreateObject("Rebuilt").AddComponent<EventSystem>();
    EXPECT_EQ(EventSystem::current(), &next);
    EXPECT_FALSE(log().Contains("stays idle"));

    int clicks = 0;
    MakeImageAt("Button", {0, 0, 100, 100}).gameObject().AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
    Step();
    TapAt({10, 10});
    // Freeing the old system during the step must not clear or change the current one.
    EXPECT_EQ(EventSystem::current(), &next);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine::testing
