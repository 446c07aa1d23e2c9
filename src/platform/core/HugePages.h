#pragma once
// Large arrays that a process fills once, right after making them (a long script's text and line
// records), are best backed by huge pages: a fresh process pays a page fault for every 4 KiB it
// first touches — a few microseconds each on a virtual machine — and for the few arrays of many
// megabytes a long script needs, that cost more than reading the script.

#include <cstddef>
#include <new>

namespace engine {

// Sizes below this are left alone: they hold no whole huge page worth asking for.
inline constexpr std::size_t kHugePageAdviceFloor = std::size_t{4} << 20;

// Asks the kernel to back the whole huge pages inside [data, data + size) with huge pages. Only
// advice: memory stays as it is where the kernel cannot or will not. Worth calling before the memory
// is first touched (after reserving a container's room, before filling it).
void AdviseHugePages(const void* data, std::size_t size);

// Room for an array of `bytes`: from the kernel's huge pages, on whole pages of its own, when it is
// at least kHugePageAdviceFloor (where AdviseHugePages on memory from malloc would leave the
// unaligned ends to small pages), from operator new otherwise. Throws std::bad_alloc.
[[nodiscard]] void* AllocateLargeArray(std::size_t bytes, std::size_t alignment);
void FreeLargeArray(void* data, std::size_t bytes, std::size_t alignment) noexcept;

// For a container sized once and filled at once, such as a long script's line records.
template <typename T>
struct HugePageAllocator {
    using value_type = T;
    HugePageAllocator() = default;
    template <typename U>
    HugePageAllocator(const HugePageAllocator<U>&) noexcept {}  // NOLINT(google-explicit-constructor)
    [[nodiscard]] T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(AllocateLargeArray(n * sizeof(T), alignof(T)));
    }
    void deallocate(T* data, std::size_t n) noexcept { FreeLargeArray(data, n * sizeof(T), alignof(T)); }
    template <typename U>
    friend bool operator==(const HugePageAllocator&, const HugePageAllocator<U>&) noexcept {
        return true;
    }
};

}  // namespace engine
