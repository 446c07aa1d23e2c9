#include "platform/script/choices/ChoiceState.h"

#include <cstdint>
#include <cstdio>
#include <random>

namespace engine {

// A random prefix per run and a counter: unique within the run without a shared registry, and
// unlikely to meet an id a save from an earlier run still holds.
std::string ChoiceState::NewId() {
    static const std::uint64_t run = [] {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device();
    }();
    static std::uint64_t next = 0;
    char id[40];
    std::snprintf(id, sizeof id, "%016llx-%llu", static_cast<unsigned long long>(run),
                  static_cast<unsigned long long>(++next));
    return id;
}

}  // namespace engine
