#pragma once
// Letterboxes (bars above and below) or pillarboxes (bars left and right) a camera so that its
// picture keeps targetAspect on any screen: `camera` when set, else the camera on its own object,
// else the script engine's UI camera. With the UI camera it also puts the UI service's root canvas
// on that camera, so the game's panels are drawn (and tapped) inside the same picture as the stage.
// Runs every frame, and again late in it: a UI built by a coroutine during the frame (the engine
// brought up again on the way back to the title) is fitted before the frame is drawn. A zero-sized
// screen leaves the viewport as it was.

#include "display/ScreenFitMath.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Camera;
}

namespace veyra {

class CameraAspectRatio : public engine::Component {
public:
    float targetAspect = ScreenFitMath::kAspect;
    engine::Ref<engine::Camera> camera;

protected:
    void Update() override { Fit(); }
    void LateUpdate() override { Fit(); }

private:
    void Fit();
    static void DrawPanelsThrough(engine::Camera& uiCamera);
};

}  // namespace veyra
