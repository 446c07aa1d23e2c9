#pragma once
// Keeps a desktop window at the game's 16:9 shape. It watches a rectangle that follows the window
// (`rect`, in pixels) and, FitTime seconds after its size last changed, sets a window resolution of
// the target aspect within the display and a minimum size; in full screen it picks the largest
// 16:9 resolution that fits the display. Every change of the rectangle restarts the delay, so a
// window drag gives one fit once the drag settles; the resolution it sets changes the rectangle
// again and starts one more pass, which finds the size already fitted.
//
// The engine has no size-changed notification for rectangles: the component compares the size
// every frame, before counting down. A zero-sized rectangle or display (a minimised window) is left
// alone: nothing is divided by it and no resolution is set.

#include "display/ScreenFitMath.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Canvas;
}

namespace veyra {

class RectScreenFit : public engine::Component {
public:
    // Only for the diagnostic log.
    engine::Ref<engine::Canvas> canvas;
    // The rectangle whose size follows the window. Without one the fitter does nothing.
    engine::Ref<engine::GameObject> rect;
    float lastWidth = 0;
    float lastHeight = 0;
    float aspect = ScreenFitMath::kAspect;
    int minWidth = 512;
    int minHeight = 288;
    bool rectChanged = false;
    float fitTime = 0;
    float FitTime = 0.1f;

    // What the engine would call when the rectangle's dimensions change.
    void OnRectTransformDimensionsChange();
    void FitScreen();

protected:
    void Awake() override;
    void Update() override;

private:
    [[nodiscard]] float RectWidth() const;
    [[nodiscard]] float RectHeight() const;

    float seenWidth_ = -1;
    float seenHeight_ = -1;
};

}  // namespace veyra
