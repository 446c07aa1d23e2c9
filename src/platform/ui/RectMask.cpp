/*
 * Finds an object's clip by walking up its parents and intersecting the screen rectangles of those
 * with an enabled RectMask.
 */
#include "platform/ui/RectMask.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransformUtility.h"

namespace engine {

Rect RectMask::Intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Clamped so rectangles that do not meet get no negative size: spans 0 to 10 and 20 to 30 give
    // x 20, width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool RectMask::OnObject(const GameObject& object) {
    // A mask awaiting destruction stops clipping while still listed.
    for (const auto& c : object.components())
        if (const auto* mask = dynamic_cast<const RectMask*>(c.get());
            mask && mask->enabled() && !mask->IsDestroyPending())
            return true;
    return false;
}

std::optional<Rect> RectMask::ClipFor(const GameObject& object) {
    std::optional<Rect> clip;
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (!OnObject(*o)) continue;
        const std::optional<Rect> rect = ScreenRect(*o);
        if (!rect) return std::nullopt;
        clip = clip ? Intersect(*clip, *rect) : *rect;
    }
    return clip;
}

}  // namespace engine
