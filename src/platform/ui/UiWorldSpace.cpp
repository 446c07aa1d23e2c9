/*
 * Converts a point from an object's local space to the world by way of screen pixels; the
 * outermost canvas decides whether a camera takes part.
 */
#include "platform/ui/UiWorldSpace.h"

#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransformUtility.h"

namespace engine {

Canvas* RootCanvasOf(const GameObject& object) {
    Canvas* root = nullptr;
    // Doesn't stop at the first canvas: one found higher up replaces it, so nested canvases yield
    // the outermost.
    for (const GameObject* o = &object; o; o = o->parent())
        if (auto* canvas = o->GetComponent<Canvas>()) root = canvas;
    return root;
}

std::optional<Vec3> LocalPointToWorldPoint(const GameObject& object, Vec2 localPoint) {
    const auto screen = LocalPointToScreenPoint(object, localPoint);
    if (!screen) return std::nullopt;
    const Canvas* root = RootCanvasOf(object);
    const Camera* camera =
        root && root->renderMode == RenderMode::ScreenSpaceCamera ? root->worldCamera.get() : nullptr;
    if (!camera || !camera->isActiveAndEnabled()) return Vec3{screen->x, screen->y, 0};
    return camera->ScreenToWorldPoint(Vec3{screen->x, screen->y, 0});
}

}  // namespace engine
