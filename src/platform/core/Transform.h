#pragma once
// Placement of an object relative to its parent. Every object carries both the plain transform and
// the rect transform of UI layout; a UI object uses the rect fields, a world object the plain ones.

#include "platform/core/Math.h"

namespace engine {

struct Transform {
    Vec3 localPosition;
    Vec3 localEulerAngles;  // degrees; UI rotation is about z
    Vec3 localScale{1, 1, 1};
};

struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};
    Vec2 pivot{0.5f, 0.5f};

    // The rectangle relative to the parent's lower-left corner, given the parent's size. The
    // anchored position places the pivot relative to the anchor box, interpolated by the pivot.
    [[nodiscard]] Rect RectIn(Vec2 parentSize) const {
        const Vec2 anchorLow = anchorMin * parentSize;
        const Vec2 anchorSpan = (anchorMax - anchorMin) * parentSize;
        const Vec2 size = anchorSpan + sizeDelta;
        const Vec2 pivotAt = anchorLow + anchorSpan * pivot + anchoredPosition;
        const Vec2 low = pivotAt - size * pivot;
        return {low.x, low.y, size.x, size.y};
    }
};

}  // namespace engine
