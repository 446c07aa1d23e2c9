#pragma once
// The settings and gallery screens raise the UI transition signal before they change what the
// player sees; the scene's transition controller answers it with its animation. Until the story's
// transition signal is part of this build, this is the one place that raises it, so switching over
// is one change here.

#include "platform/ui/Event.h"

namespace veyra {

class SettingsTransition {
public:
    // Listeners run at once, inside Raise; nothing happens without any.
    static inline engine::Event<> OnTransition;
    static void Raise() { OnTransition.Invoke(); }
};

}  // namespace veyra
