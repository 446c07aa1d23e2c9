#pragma once
// A toggle that also reports plain clicks: onClick follows the toggle's own click handling on
// every click, so tapping the toggle that is already on in a group still says so (the voice
// preview plays again) although the value does not change.

#include "platform/ui/Event.h"
#include "platform/ui/Toggle.h"

namespace veyra {

class CustomToggle : public engine::Toggle {
public:
    engine::Event<> onClick;

    void OnPointerClick(engine::PointerEventData& eventData) override;
};

}  // namespace veyra
