/*
 * Turns each new value into an active flag and raises the matching events, storing the value
 * before any handler runs.
 */
#include "platform/script/input/InputSampler.h"

namespace engine {

void InputSampler::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) Apply(0, false);
}

void InputSampler::Apply(float value, bool released) {
    if (value == value_) return;
    const bool wasActive = IsActive();
    value_ = value;
    const bool active = IsActive();
    if (active && !wasActive) {
        started_ = true;
        onStart.Invoke();
    }
    // A jump from +1 straight to −1 stays active, so only onAxisChanged fires.
    if (active != wasActive) onValueChanged.Invoke(active);
    onAxisChanged.Invoke(value);
    if (!active && wasActive && released) {
        ended_ = true;
        onEnd.Invoke();
    }
}

}  // namespace engine
