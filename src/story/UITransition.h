#pragma once
// The signal a button raises just before it opens a screen, so the transition animation plays over
// the change. Raising it calls every joined callback at once, in joining order; with nobody joined
// it does nothing. Main thread only.

#include "platform/ui/Event.h"

namespace veyra {

class UITransition {
public:
    UITransition() = delete;

    static inline engine::Event<> OnTransition;

    static void Raise() { OnTransition.Invoke(); }
};

}  // namespace veyra
