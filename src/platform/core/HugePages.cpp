/*
 * Rounds a memory range inward to 2 MiB borders and advises the kernel about what remains.
 */
#include "platform/core/HugePages.h"

#include <cstdint>
#include <sys/mman.h>

namespace engine {

void AdviseHugePages(const void* data, std::size_t size) {
#ifdef MADV_HUGEPAGE
    if (data == nullptr || size < kHugePageAdviceFloor) return;
    constexpr std::uintptr_t kPage = std::uintptr_t{2} << 20;
    // For 4 MiB starting at address 1 MiB, begin becomes 2 MiB and end 4 MiB.
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kPage - 1) & ~(kPage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kPage - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

}  // namespace engine
