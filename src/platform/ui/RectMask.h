#pragma once
// Clips its object's subtree to the object's rectangle: nothing below it is drawn outside the
// rectangle, and a tap outside it reaches nothing below it (a list scrolled past its window, a
// grid larger than its page). Masks nest: a subtree under two masks is clipped to both. A disabled
// mask clips nothing. The rectangle is the object's upright screen rectangle, as hit-testing uses.

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class GameObject;

class RectMask : public Component {
public:
    // The part of `rect` both rectangles cover (empty, zero-sized, when they do not meet).
    [[nodiscard]] static Rect Intersect(Rect a, Rect b);
    // The clip the object's enabled masks and those above it make, or nullopt when none clips it.
    // An object under no canvas is never clipped.
    [[nodiscard]] static std::optional<Rect> ClipFor(const GameObject& object);
    // Whether the object carries an enabled mask.
    [[nodiscard]] static bool OnObject(const GameObject& object);
};

}  // namespace engine
