/*
 * Answers whether the process may end without freeing its memory, and keeps objects alive past
 * static destruction. The answer is yes only once both flags are set, in either order, and only in
 * builds without an address or leak sanitizer. Nothing here clears a flag.
 */
#include "platform/core/ProcessExit.h"

#include <atomic>
#include <mutex>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_LEAK__)
// GCC announces the address sanitizer with a macro, Clang through __has_feature, so both are
// asked.
#define VEYRA_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define VEYRA_LEAK_CHECKED 1
#endif
#endif

namespace engine {

namespace {

#if defined(VEYRA_LEAK_CHECKED)
constexpr bool kLeakChecked = true;
#else
constexpr bool kLeakChecked = false;
#endif

std::atomic<bool> g_endsWithTheRun{false};
std::atomic<bool> g_runIsOver{false};

}  // namespace

void ProcessExit::EndsWithTheRun() { g_endsWithTheRun = true; }

void ProcessExit::RunIsOver() { g_runIsOver = true; }

bool ProcessExit::MayLeaveMemory() { return !kLeakChecked && g_endsWithTheRun && g_runIsOver; }

void ProcessExit::Keep(std::shared_ptr<void> object) {
    // Never destroyed, not even by the static destructors at exit: that is the point.
    static std::mutex* const mutex = new std::mutex;
    static auto* const kept = new std::vector<std::shared_ptr<void>>;
    // Lets several threads call Keep at once.
    const std::lock_guard lock(*mutex);
    kept->push_back(std::move(object));
}

}  // namespace engine
