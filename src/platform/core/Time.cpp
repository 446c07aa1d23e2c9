/*
 * Supplies real time as a closure counting monotonic seconds from its own creation.
 */
#include "platform/core/Time.h"

#include <chrono>

namespace engine {

RealClock SystemRealClock() {
    const auto start = std::chrono::steady_clock::now();
    return [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
}

}  // namespace engine
