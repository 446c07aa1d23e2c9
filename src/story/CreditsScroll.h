#pragma once
// Rolls a credits list upwards at a steady speed while it is active, from where the designer put it;
// every time it is switched on again the roll starts over. The band clipping (FakeEDNodeHide) decides
// which lines show on the way.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace veyra {

class CreditsScroll : public engine::Component {
public:
    // --- set by the designer -------------------------------------------------------------------
    float speed = 100;  // canvas units a second, upwards

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::Vec2 start_;
    bool haveStart_ = false;
};

}  // namespace veyra
