#include "platform/core/HugePages.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>

namespace engine {

void AdviseHugePages(const void* data, std::size_t size) {
#ifdef MADV_HUGEPAGE
    if (data == nullptr || size < kHugePageAdviceFloor) return;
    constexpr std::uintptr_t kPage = std::uintptr_t{2} << 20;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kPage - 1) & ~(kPage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kPage - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;
std::size_t HugeSize(std::size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }
}  // namespace

void* AllocateLargeArray(std::size_t bytes, std::size_t alignment) {
    if (bytes < kHugePageAdviceFloor) return ::operator new(bytes, std::align_val_t(alignment));
    void* data = std::aligned_alloc(kHugePage, HugeSize(bytes));
    if (data == nullptr) throw std::bad_alloc();
    AdviseHugePages(data, HugeSize(bytes));
    return data;
}

void FreeLargeArray(void* data, std::size_t bytes, std::size_t alignment) noexcept {
    if (bytes < kHugePageAdviceFloor)
        ::operator delete(data, std::align_val_t(alignment));
    else
        std::free(data);
}

}  // namespace engine
