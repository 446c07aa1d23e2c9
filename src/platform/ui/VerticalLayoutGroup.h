#pragma once
// Stacks the object's active children (but those with IgnoreLayout) from its top edge down, each
// centred across, at its own height, with `spacing` between them: a list of choice buttons stands as a column instead of a
// pile. It places them in LateUpdate, after the frame's scripts added or removed children, so the
// frame is drawn and hit-tested with the column already in place. With `fromBottom` the column
// stands on the bottom edge instead, the last child lowest (a history whose newest entry is at the
// bottom; under a RectMask the oldest then leave through the top).

#include "platform/core/Component.h"

namespace engine {

// On a child: the layout group leaves it where it is (a choice button the script placed itself).
class IgnoreLayout : public Component {};

class VerticalLayoutGroup : public Component {
public:
    float spacing = 0;
    float paddingTop = 0;
    bool fromBottom = false;

    void LateUpdate() override { Arrange(); }
    // Places the children now.
    void Arrange();
};

}  // namespace engine
