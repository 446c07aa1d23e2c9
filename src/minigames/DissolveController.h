#pragma once
// A picture that dissolves as the player drags a slider. Let go in the lower part (below 0.5, after
// pulling down) and the slider glides back to its start; let go near the top (above 0.9, after
// pushing up) and it glides on up to 1.4 or the slider's maximum. The glide is fast at the band's
// edge and slows to one unit a second as it goes. Reaching the slider's maximum unlocks
// G_Achievement_28.
//
// The direction is decided against the value at the start of the last drag. At most one glide step
// is pending; a new one replaces it.
//
// Scene fields: slider (SnappableSlider), sourceImage (its material carries "_DissolveValue"; one of
// the UI/Dissolve shader is made when it has none), canvasGroup and dissolveMaterial (optional: the
// group's opacity is copied into the material's "_CanvasGroupAlpha" every frame).

#include <memory>

#include "platform/async/Lifetime.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Event.h"

namespace engine {
class CanvasGroup;
class Image;
class Material;
}  // namespace engine

namespace veyra {

class SnappableSlider;

class DissolveController : public engine::Component {
public:
    engine::Ref<SnappableSlider> slider;
    engine::Ref<engine::Image> sourceImage;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    std::shared_ptr<engine::Material> dissolveMaterial;

    // The dissolve value for a slider value: 0.15 at 0, 0.6 from 1/3 to 0.6, 1 from about 1.267.
    [[nodiscard]] static float DissolveFor(float value);
    // Glide speed in slider units per second, d past the band's edge: 8 at the edge, 1 from 0.4.
    [[nodiscard]] static float GlideSpeed(float d);

    void OnSliderValueChange(float value);
    void OnBeginDrag();
    void OnEndDrag();

    [[nodiscard]] bool gliding() const { return glidePending_; }
    [[nodiscard]] const std::shared_ptr<engine::Material>& material() const { return _material; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Task<> MoveTo(float d, unsigned step);
    void StartGlide(float d);

    std::shared_ptr<engine::Material> _material;
    float _prevValue = 0;
    float _delta = 0;
    bool _isDragging = false;
    // Each started glide step carries its number; a step whose number is no longer current was
    // replaced (or the controller was switched off) and does nothing.
    unsigned _glideStep = 0;
    // The glide's steps end with the controller.
    engine::Lifetime lifetime_;
    bool glidePending_ = false;
    engine::ListenerHandle valueHandle_;
    engine::ListenerHandle beginHandle_;
    engine::ListenerHandle endHandle_;
};

}  // namespace veyra
