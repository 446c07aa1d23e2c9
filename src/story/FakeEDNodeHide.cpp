/*
 * Measures the band edges once in Start, then has each Update measure the credit lines through the
 * same GetWorldPosition and switch them on or off.
 */
#include "story/FakeEDNodeHide.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/UiWorldSpace.h"

namespace veyra {

engine::Vec2 FakeEDNodeHide::Rectangularize(engine::Vec2 v) {
    // nearbyint follows the default rounding mode, which is to nearest, ties to even.
    return {std::nearbyint(v.x), std::nearbyint(v.y)};
}

engine::Vec2 FakeEDNodeHide::GetWorldPosition(const engine::GameObject& rect) const {
    const engine::Rect local = engine::LocalRect(rect);
    const auto world = engine::LocalPointToWorldPoint(rect, local.center());
    // A centre that cannot be converted counts as (0, 0), so such a line is compared with the band
    // as y 0.
    if (!world) return {};
    if (const engine::Camera* camera = uicamera.get()) {
        const engine::Vec3 screen = camera->WorldToScreenPoint(*world);
        return Rectangularize({screen.x, screen.y});
    }
    return Rectangularize({world->x, world->y});
}

void FakeEDNodeHide::Start() {
    // The camera has to be set before the edges are measured, or they would be in world units
    // while Update compares screen pixels.
    if (canvas) uicamera = canvas->worldCamera;
    if (topBox) top = GetWorldPosition(*topBox).y;
    if (bottomBox) bottom = GetWorldPosition(*bottomBox).y;
}

void FakeEDNodeHide::Update() {
    if (!root) return;
    for (engine::GameObject* line : root->children()) {
        const float y = GetWorldPosition(*line).y;
        // With bottom 100, a centre at 100.4 rounds to 100 and is hidden, while 100.6 rounds to
        // 101 and can show.
        const bool inside = bottom < y && y < top;
        if (inside && !line->activeSelf()) engine::Log::Info("Credit line shown: " + line->name());
        line->SetActive(inside);
    }
}

}  // namespace veyra
