/*
 * Every frame, picks a camera and sets its viewport, in fractions of the screen, to the largest
 * centred area that has targetAspect.
 */
#include "display/CameraAspectRatio.h"

#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/camera/CameraManager.h"
#include "platform/ui/Camera.h"

namespace veyra {

void CameraAspectRatio::Update() {
    engine::Camera* target = camera ? camera.get() : GetComponent<engine::Camera>();
    if (!target)
        if (auto* cameras = engine::ScriptEngine::GetService<engine::CameraManager>()) target = cameras->UICamera();
    const engine::Screen& screen = world().screen();
    // The form !(x > 0) turns away a NaN aspect as well as zero and negative ones.
    if (!target || screen.width() <= 0 || screen.height() <= 0 || !(targetAspect > 0)) return;
    // With a 16:9 target, 1024 × 768 gives r = 0.75 and the rect {0, 0.125, 1, 0.75}; 2400 × 1080
    // gives r = 1.25 and {0.1, 0, 0.8, 1}.
    const float r = (static_cast<float>(screen.width()) / static_cast<float>(screen.height())) / targetAspect;
    if (r < 1) target->rect = {0, (1 - r) / 2, 1, r};
    else target->rect = {(1 - 1 / r) / 2, 0, 1 / r, 1};
}

}  // namespace veyra
