#pragma once
// A simple orthographic camera: what a camera-space canvas is drawn through, and the camera whose
// viewport the screen fitting letterboxes. Model:
//   - rect is the normalised viewport (0…1 of the screen, origin lower-left); pixelRect() is it in
//     screen pixels, clamped to the screen;
//   - position is the translation of the camera's transform and its parents' (rotation and scale of
//     the camera are not modelled);
//   - the view is 2 × orthographicSize world units high and aspect() times that wide, centred on the
//     camera, looking along +z: WorldToScreenPoint maps the view onto pixelRect(); the returned z is
//     the point's distance in front of the camera (world z minus camera z).
// Front ends draw enabled cameras in ascending depth.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Camera : public Component {
public:
    Rect rect{0, 0, 1, 1};
    float orthographicSize = 5;
    float depth = 0;
    Color backgroundColor = Color::Black();

    [[nodiscard]] Rect pixelRect() const;
    // Width over height of pixelRect(); 1 for an empty viewport.
    [[nodiscard]] float aspect() const;
    [[nodiscard]] Vec3 position() const;

    [[nodiscard]] Vec3 WorldToScreenPoint(Vec3 world) const;
    [[nodiscard]] Vec3 ScreenToWorldPoint(Vec3 screen) const;
};

}  // namespace engine
