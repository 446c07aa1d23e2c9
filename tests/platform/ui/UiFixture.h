#pragma once
// A world with one full-screen overlay canvas (1920 × 1080 pixels, one unit per pixel) and an event
// system, plus helpers to build rectangles and to tap and drag with the primary pointer.

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "support/WorldFixture.h"

namespace engine::testing {

struct Placement {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};
    Vec2 pivot{0.5f, 0.5f};
};

class UiFixture : public WorldFixture {
protected:
    UiFixture();

    // A child placed as given (under the canvas by default).
    GameObject& MakeRect(const std::string& name, const Placement& placement, GameObject* parent = nullptr);
    // A tappable image whose rectangle is the given screen rectangle (lower-left x, y, size), placed
    // directly under `parent` (the canvas by default, whose units are pixels).
    Image& MakeImageAt(const std::string& name, Rect screen, GameObject* parent = nullptr);

    // Moves there, presses and releases over the next frames.
    void TapAt(Vec2 position);
    void PressAt(Vec2 position);
    void MoveTo(Vec2 position);
    void Release();

    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    EventSystem* eventSystem = nullptr;
};

}  // namespace engine::testing
