#pragma once
// The signal a button raises just before it opens a screen, so the transition animation plays over
// the change. Raising it calls every joined callback at once, in joining order; with nobody joined
// it does nothing. Main thread only.

#include "platform/ui/WorldEvent.h"

namespace veyra {

class UITransition {
public:
    UITransition() = delete;

    // The running world's: a new world starts with nobody joined.
    static constexpr engine::WorldEvent<UITransition> OnTransition{};

    static void Raise() { OnTransition.Invoke(); }
};

}  // namespace veyra
