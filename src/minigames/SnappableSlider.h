#pragma once
// A slider that also tells when the player starts and stops dragging it, so its owner can let the
// value glide on by itself after a release.

#include "platform/ui/Event.h"
#include "platform/ui/Slider.h"

namespace veyra {

class SnappableSlider : public engine::Slider {
public:
    engine::Event<> onBeginDrag;
    engine::Event<> onEndDrag;

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
};

}  // namespace veyra
