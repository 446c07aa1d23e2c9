#pragma once
// Shows a slider's value on an image's fill (the settings menu's radial dials): the fill follows
// the slider's normalised value whenever it changes, and when the dial starts. It also follows a
// value set without notification (a slider showing a value changed behind it) at the frame's end.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Event.h"

namespace engine {
class Image;
class Slider;
}  // namespace engine

namespace veyra {

class SliderRadialFill : public engine::Component {
public:
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Image> image;  // the Image on this object when unset

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override { Apply(); }

private:
    void Apply();
    engine::ListenerHandle handle_;
};

}  // namespace veyra
