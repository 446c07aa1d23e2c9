/*
 * Splits an effect's hold in two: a conversion that yields a count fitting an int, and a task that
 * waits that long.
 */
#include "story/EffectWait.h"

#include <cmath>
#include <limits>
#include <vector>

#include "platform/async/FrameWait.h"
#include "platform/async/WhenAll.h"

namespace veyra {

int EffectWaitMilliseconds(double seconds) {
    const double ms = std::trunc(seconds * 1000.0);
    if (!(ms > 0)) return 0;  // negative and NaN hold nothing
    // Casting a double beyond the int range is undefined behaviour, so longer holds are capped at
    // the largest int.
    if (ms >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(ms);
}

namespace {

engine::Task<> DelayTask(int milliseconds) { co_await engine::Delay(milliseconds, engine::DelayType::DeltaTime); }

}  // namespace

engine::Task<> EffectWaitAsync(int milliseconds) {
    std::vector<engine::Task<>> waits;
    waits.push_back(DelayTask(milliseconds));
    co_await engine::WhenAll(std::move(waits));
}

}  // namespace veyra
