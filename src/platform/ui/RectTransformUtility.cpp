/*
 * Maps UI objects to the screen and back. A UiSpace carries an origin in pixels, a scale in pixels
 * per local unit and an unscaled size; it is built at the outermost canvas and refined parent by
 * parent down to the object. The rectangle and point functions all derive from that result, which
 * is computed anew on each call, so nothing has to be invalidated when a transform changes.
 */
#include "platform/ui/RectTransformUtility.h"

#include <algorithm>
#include <vector>

#include "platform/ui/Canvas.h"

namespace engine {

namespace {

struct Resolved {
    UiSpace space;
    bool underCanvas = false;
};

// The chain runs from the object at index 0 up to its root. The search for a canvas goes from the
// far end, so nested canvases are treated as ordinary children.
Resolved Resolve(const GameObject& object) {
    std::vector<const GameObject*> chain;
    for (const GameObject* o = &object; o; o = o->parent()) chain.push_back(o);

    // The outermost canvas is the root; objects above it (if any) do not take part in UI layout.
    std::size_t top = chain.size();
    for (std::size_t i = chain.size(); i-- > 0;) {
        if (chain[i]->GetComponent<Canvas>()) {
            top = i;
            break;
        }
    }

    Resolved r;
    std::size_t next;
    if (top < chain.size()) {
        r.space = RootCanvasSpace(*chain[top]->GetComponent<Canvas>());
        r.underCanvas = true;
        next = top;
    } else {
        const GameObject& root = *chain.back();
        // Without a canvas the root's sizeDelta serves as its size at scale 1. Sizes below it can
        // still be resolved, but underCanvas stays false, so no screen position is reported.
        r.space = {{0, 0}, {1, 1}, root.rectTransform().sizeDelta};
        next = chain.size() - 1;
    }

    while (next-- > 0) r.space = ChildSpace(r.space, *chain[next]);
    return r;
}

}  // namespace

UiSpace RootCanvasSpace(const Canvas& rootCanvas) {
    const Rect px = rootCanvas.pixelRect();
    const float s = rootCanvas.scaleFactor();
    // The size is divided by the scale to get canvas units: 1920 pixels at a scale of 2 are 960
    // units.
    return {px.min(), {s, s}, {px.width / s, px.height / s}};
}

// The size stays unscaled and the scale is multiplied into the space, so grandchildren are laid
// out in this object's own units.
UiSpace ChildSpace(const UiSpace& parent, const GameObject& child) {
    const RectTransform& rt = child.rectTransform();
    const Rect local = rt.RectIn(parent.size);
    const Vec2 size{local.width, local.height};
    const Vec2 scale{child.transform().localScale.x, child.transform().localScale.y};
    // Local scale shrinks or grows the rectangle about its pivot.
    const Vec2 pivotAt = local.min() + size * rt.pivot;
    // With a left edge at 100, width 200, pivot 0.5 and scale 0.5, the pivot is at 200 and the
    // scaled left edge at 200 − 50 = 150.
    const Vec2 lowerLeft = pivotAt - size * rt.pivot * scale;
    return {parent.origin + lowerLeft * parent.scale, parent.scale * scale, size};
}

std::optional<UiSpace> ScreenSpaceOf(const GameObject& object) {
    const Resolved r = Resolve(object);
    if (!r.underCanvas) return std::nullopt;
    return r.space;
}

// A negative scale puts the origin at the right or top edge, so the corners are sorted to keep
// width and height from going negative.
Rect ScreenRect(const UiSpace& space) {
    const Vec2 a = space.origin;
    const Vec2 b = space.origin + space.size * space.scale;
    const Vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)};
    const Vec2 hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

std::optional<Rect> ScreenRect(const GameObject& object) {
    const auto space = ScreenSpaceOf(object);
    if (!space) return std::nullopt;
    return ScreenRect(*space);
}

// Coordinates are relative to the pivot: a width of 200 with pivot 0.25 starts at −50. This works
// without a canvas too.
Rect LocalRect(const GameObject& object) {
    const Vec2 size = Resolve(object).space.size;
    const Vec2 pivot = object.rectTransform().pivot;
    return {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
}

std::optional<Vec2> ScreenPointToLocalPointInRectangle(const GameObject& object, Vec2 screenPoint, const Camera*) {
    const auto space = ScreenSpaceOf(object);
    // A zero scale flattens the object to a line or point, and the division below would have no
    // answer.
    if (!space || space->scale.x == 0.0f || space->scale.y == 0.0f) return std::nullopt;
    const Vec2 fromCorner{(screenPoint.x - space->origin.x) / space->scale.x,
                          (screenPoint.y - space->origin.y) / space->scale.y};
    return fromCorner - space->size * object.rectTransform().pivot;
}

std::optional<Vec2> LocalPointToScreenPoint(const GameObject& object, Vec2 localPoint) {
    const auto space = ScreenSpaceOf(object);
    if (!space) return std::nullopt;
    // The inverse of the conversion above: the pivot offset is added back in local units before
    // scaling to pixels.
    return space->origin + (localPoint + space->size * object.rectTransform().pivot) * space->scale;
}

// An object under no canvas has no screen rectangle and so contains no point.
bool RectangleContainsScreenPoint(const GameObject& object, Vec2 screenPoint, const Camera*) {
    const auto rect = ScreenRect(object);
    return rect && rect->Contains(screenPoint);
}

}  // namespace engine
