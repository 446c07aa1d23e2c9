#pragma once
// Clips the fake credits roll to a band: each direct child of `root` (a credit line) is shown only
// while the screen y of its centre lies strictly between the band's bottom and top edges, which are
// the screen y of the centres of `bottomBox` and `topBox`, taken when the component starts. Screen
// points are rounded to whole pixels (halves to even) before they are compared.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class Camera;
class Canvas;
class GameObject;
}  // namespace engine

namespace veyra {

class FakeEDNodeHide : public engine::Component {
public:
    // --- set by the designer -------------------------------------------------------------------
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::GameObject> topBox;
    engine::Ref<engine::GameObject> bottomBox;
    engine::Ref<engine::Canvas> canvas;
    // --- taken when it starts ------------------------------------------------------------------
    engine::Ref<engine::Camera> uicamera;
    float top = 0;
    float bottom = 0;

    // Each coordinate to the nearest whole number, halves to the even neighbour.
    [[nodiscard]] static engine::Vec2 Rectangularize(engine::Vec2 v);

protected:
    void Start() override;
    void Update() override;

private:
    [[nodiscard]] engine::Vec2 GetWorldPosition(const engine::GameObject& rect) const;
};

}  // namespace veyra
