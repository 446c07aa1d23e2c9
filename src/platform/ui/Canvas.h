#pragma once
// The root of a UI tree. A root canvas (no canvas on any parent object) covers the whole screen
// (overlay) or its camera's pixel rectangle (camera mode); every UI object below it is placed by its
// rect transform inside its parent's rectangle.
//
// Scaling: with a referenceResolution the canvas is laid out in reference units. The scale factor
// blends the width ratio and the height ratio by matchWidthOrHeight (0 = width, 1 = height) in log
// space, so a 3840 × 2160 layout fills a 1920 × 1080 screen at 0.5 and keeps its shape on other
// screens. Without one (0 × 0) a canvas unit is a screen pixel.
//
// Draw and hit order: overlay canvases above camera canvases; camera canvases by their camera's
// depth; then by sortingOrder; then tree order (later on top). A nested canvas with overrideSorting
// starts its own layer with its own sortingOrder; without it, it is part of its parent's layer.
// A disabled canvas component hides its subtree from drawing and from taps.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Camera.h"

namespace engine {

enum class RenderMode : std::uint8_t { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Camera mode only; without a camera the canvas draws as an overlay.
    Ref<Camera> worldCamera;
    int sortingOrder = 0;
    bool overrideSorting = false;
    Vec2 referenceResolution{0, 0};
    float matchWidthOrHeight = 0;

    [[nodiscard]] bool isRootCanvas() const;
    // The root canvas above (or this one).
    [[nodiscard]] Canvas& rootCanvas() const;
    // The camera the canvas is drawn through, or null for an overlay.
    [[nodiscard]] Camera* renderCamera() const;
    // Screen pixels covered: the screen or the camera's viewport for a root, its rectangle for a
    // nested canvas.
    [[nodiscard]] Rect pixelRect() const;
    // Screen pixels per canvas unit of a root canvas (nested canvases use their root's).
    [[nodiscard]] float scaleFactor() const;

    // The nearest canvas on the object or above it, enabled or not; null when it is not UI.
    [[nodiscard]] static Canvas* NearestOf(const GameObject& object);
    // The canvas that decides the layer (sorting) of an object: the nearest root or overriding one.
    [[nodiscard]] static Canvas* SortingCanvasOf(const GameObject& object);
    // False when a canvas above is disabled or the root canvas's camera is switched off: the object
    // is neither drawn nor tapped.
    [[nodiscard]] static bool IsShown(const GameObject& object);
};

}  // namespace engine
