#pragma once
// Large arrays that a process fills once, right after making them (a long script's text), are best
// backed by huge pages: a fresh process pays a page fault for every 4 KiB it first touches — a few
// microseconds each on a virtual machine — and for a text of many megabytes that cost more than
// reading it.

#include <cstddef>

namespace engine {

// Sizes below this are left alone: they hold no whole huge page worth asking for.
inline constexpr std::size_t kHugePageAdviceFloor = std::size_t{4} << 20;

// Asks the kernel to back the whole huge pages inside [data, data + size) with huge pages. Only
// advice: memory stays as it is where the kernel cannot or will not. Worth calling before the memory
// is first touched (after reserving a container's room, before filling it).
void AdviseHugePages(const void* data, std::size_t size);

}  // namespace engine
