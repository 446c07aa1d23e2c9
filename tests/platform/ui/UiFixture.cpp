/*
 * Sets up the canvas and event system for UI tests, and turns gestures into simulated frames. The
 * gesture helpers change the pointer state first and step afterwards, so the frame sees the new
 * state. A tap therefore takes two steps, one for the press and one for the release.
 */
#include "UiFixture.h"

namespace engine::testing {

UiFixture::UiFixture() {
    canvasObject = &world().CreateObject("Canvas");
    canvas = &canvasObject->AddComponent<Canvas>();
    eventSystem = &world().CreateObject("EventSystem").AddComponent<EventSystem>();
}

GameObject& UiFixture::MakeRect(const std::string& name, const Placement& placement, GameObject* parent) {
    GameObject& o = world().CreateObject(name, parent ? parent : canvasObject);
    RectTransform& rt = o.rectTransform();
    rt.anchorMin = placement.anchorMin;
    rt.anchorMax = placement.anchorMax;
    rt.anchoredPosition = placement.anchoredPosition;
    rt.sizeDelta = placement.sizeDelta;
    rt.pivot = placement.pivot;
    return o;
}

Image& UiFixture::MakeImageAt(const std::string& name, Rect screen, GameObject* parent) {
    // Zero anchors and a zero pivot make the position an offset between lower-left corners.
    GameObject& o =
        MakeRect(name, {{0, 0}, {0, 0}, {screen.x, screen.y}, {screen.width, screen.height}, {0, 0}}, parent);
    return o.AddComponent<Image>();
}

void UiFixture::TapAt(Vec2 position) {
    PressAt(position);
    Release();
}

void UiFixture::PressAt(Vec2 position) {
    PointerAt(position);
    PointerDown();
    Step();
}

void UiFixture::MoveTo(Vec2 position) {
    PointerAt(position);
    Step();
}

void UiFixture::Release() {
    PointerUp();
    Step();
}

}  // namespace engine::testing
