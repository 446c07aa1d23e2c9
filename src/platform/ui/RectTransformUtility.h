#pragma once
// Where UI objects are on screen. An object's rectangle comes from its rect transform inside its
// parent's rectangle (RectTransform::RectIn), then its local scale about its pivot; the root canvas
// covers its pixel rectangle in canvas units (see Canvas). Rotation is not part of the placement:
// a spinning picture is drawn rotated by the front end but hit-tested by its upright rectangle.
//
// Screen points are pixels from the lower-left corner, as Input reports them. A local point is in the
// object's own units, measured from its pivot (a centred pivot puts (0, 0) at the middle).
//
// The camera arguments mirror how callers think about canvases (none for an overlay, the canvas's
// camera otherwise). The canvas above the object already knows its camera, so the argument does
// not change the result.

#include <optional>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace engine {

class Camera;
class Canvas;

// How an object's local space maps to the screen: screen = origin + point × scale, where point is
// measured from the object's lower-left corner in its own units, and size is its rectangle's size
// in those units.
struct UiSpace {
    Vec2 origin;
    Vec2 scale{1, 1};
    Vec2 size;
};

// Null when the object is under no canvas.
[[nodiscard]] std::optional<UiSpace> ScreenSpaceOf(const GameObject& object);
// The two steps ScreenSpaceOf is made of, for code that walks a whole tree once (hit-testing, a
// front end drawing): the space of a root canvas's object, and a child's space from its parent's.
[[nodiscard]] UiSpace RootCanvasSpace(const Canvas& rootCanvas);
[[nodiscard]] UiSpace ChildSpace(const UiSpace& parent, const GameObject& child);
// The screen rectangle a space covers (kept positive under a negative scale).
[[nodiscard]] Rect ScreenRect(const UiSpace& space);
// The object's rectangle on screen, in pixels (a negative scale flips it but the rectangle stays
// positive); null when it is under no canvas.
[[nodiscard]] std::optional<Rect> ScreenRect(const GameObject& object);
// The object's rectangle in its own units, relative to its pivot (x = −width × pivot.x …), as
// layout code reads it. Outside a canvas, a root object's parent counts as zero-sized.
[[nodiscard]] Rect LocalRect(const GameObject& object);

// Null when the object is under no canvas or is scaled to nothing.
[[nodiscard]] std::optional<Vec2> ScreenPointToLocalPointInRectangle(const GameObject& object, Vec2 screenPoint,
                                                                     const Camera* camera = nullptr);
[[nodiscard]] std::optional<Vec2> LocalPointToScreenPoint(const GameObject& object, Vec2 localPoint);
[[nodiscard]] bool RectangleContainsScreenPoint(const GameObject& object, Vec2 screenPoint,
                                                const Camera* camera = nullptr);

}  // namespace engine
