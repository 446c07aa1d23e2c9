#pragma once
// The effect commands hold the script for a time of their own, independent of the effect's
// animation: a frame-based delay in scaled game time, of the seconds given truncated to whole
// milliseconds (0.0015 s is 1 ms, 0.0009 s is 0 ms).

#include "platform/async/Task.h"

namespace veyra {

[[nodiscard]] int EffectWaitMilliseconds(double seconds);
[[nodiscard]] engine::Task<> EffectWaitAsync(int milliseconds);

}  // namespace veyra
