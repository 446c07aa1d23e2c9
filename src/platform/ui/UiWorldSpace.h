#pragma once
// Where a UI point is in the world, for code that projects it through a camera (clipping credit
// lines to a band, attaching effects to widgets). A camera-space canvas lies in its camera's view
// plane, so its pixels map to the world through that camera; an overlay canvas (or one without a
// camera) is drawn straight onto the screen, where world units are pixels (x, y, 0).

#include <optional>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace engine {

class Camera;
class Canvas;

// The topmost canvas above the object (or on it), or null.
[[nodiscard]] Canvas* RootCanvasOf(const GameObject& object);
// A point of the object's local space (from its pivot) in world space; null outside any canvas.
[[nodiscard]] std::optional<Vec3> LocalPointToWorldPoint(const GameObject& object, Vec2 localPoint);

}  // namespace engine
