#include "display/CameraAspectRatio.h"

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/camera/CameraManager.h"
#include "platform/script/ui/UIManager.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"

namespace veyra {

// The panels are laid out for the same picture as the stage: their root canvas draws through the
// UI camera, so on a screen of another shape every panel stays inside the picture, with bars
// beside it like the stage's, instead of being stretched over the bars or cut off at the edges.
void CameraAspectRatio::DrawPanelsThrough(engine::Camera& uiCamera) {
    auto* ui = engine::ScriptEngine::GetService<engine::UIManager>();
    engine::GameObject* root = ui ? ui->Root() : nullptr;
    engine::Canvas* canvas = root ? root->GetComponent<engine::Canvas>() : nullptr;
    if (!canvas ||
        (canvas->renderMode == engine::RenderMode::ScreenSpaceCamera && canvas->worldCamera.get() == &uiCamera))
        return;
    canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = &uiCamera;
}

void CameraAspectRatio::Fit() {
    engine::Camera* target = camera ? camera.get() : GetComponent<engine::Camera>();
    bool uiCamera = false;
    if (!target)
        if (auto* cameras = engine::ScriptEngine::GetService<engine::CameraManager>()) {
            target = cameras->UICamera();
            uiCamera = target != nullptr;
        }
    if (uiCamera) DrawPanelsThrough(*target);
    const engine::Screen& screen = world().screen();
    if (!target || screen.width() <= 0 || screen.height() <= 0 || !(targetAspect > 0)) return;
    const float r = (static_cast<float>(screen.width()) / static_cast<float>(screen.height())) / targetAspect;
    if (r < 1)
        target->rect = {0, (1 - r) / 2, 1, r};
    else
        target->rect = {(1 - 1 / r) / 2, 0, 1 / r, 1};
}

}  // namespace veyra
