/*
 * Maps points between world and screen by way of a fraction of the view, 0 at the lower left and 1
 * at the upper right. Both conversions work out the viewport, position and aspect afresh, so a
 * changed rect, screen size or transform counts from the next call. They share the same view size,
 * which makes one the inverse of the other for a view and viewport that are not empty.
 */
#include "platform/ui/Camera.h"

#include "platform/core/Screen.h"
#include "platform/core/World.h"

namespace engine {

Rect Camera::pixelRect() const {
    const auto w = static_cast<float>(world().screen().width());
    const auto h = static_cast<float>(world().screen().height());
    const float x0 = Clamp01(rect.x);
    const float y0 = Clamp01(rect.y);
    // The far edge is clamped, not the width, so the part off screen is cut away: x -0.25 with
    // width 0.5 leaves 0 to 0.25.
    const float x1 = Clamp01(rect.x + rect.width);
    const float y1 = Clamp01(rect.y + rect.height);
    return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

float Camera::aspect() const {
    const Rect px = pixelRect();
    return px.width > 0 && px.height > 0 ? px.width / px.height : 1.0f;
}

Vec3 Camera::position() const {
    Vec3 p;
    for (const GameObject* o = &gameObject(); o; o = o->parent()) p = p + o->transform().localPosition;
    return p;
}

Vec3 Camera::WorldToScreenPoint(Vec3 point) const {
    const Rect px = pixelRect();
    const Vec3 eye = position();
    const float viewHeight = 2 * orthographicSize;
    const float viewWidth = viewHeight * aspect();
    // A view of no height would divide by zero below, so every point lands on the viewport's
    // centre.
    if (viewHeight == 0.0f) return {px.center().x, px.center().y, point.z - eye.z};
    const float u = (point.x - eye.x) / viewWidth + 0.5f;
    // With orthographicSize 5, a point 2.5 above the camera gives 2.5 / 10 + 0.5 = 0.75.
    const float v = (point.y - eye.y) / viewHeight + 0.5f;
    return {px.x + u * px.width, px.y + v * px.height, point.z - eye.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Rect px = pixelRect();
    const Vec3 eye = position();
    const float viewHeight = 2 * orthographicSize;
    const float viewWidth = viewHeight * aspect();
    // An empty viewport has no fraction to take; 0.5 yields the camera's own x.
    const float u = px.width > 0 ? (screen.x - px.x) / px.width : 0.5f;
    const float v = px.height > 0 ? (screen.y - px.y) / px.height : 0.5f;
    return {eye.x + (u - 0.5f) * viewWidth, eye.y + (v - 0.5f) * viewHeight, eye.z + screen.z};
}

}  // namespace engine
