#pragma once
// Memory for large, long-lived blocks of a big model (its symbols): whole
// 2 MiB pages, aligned to that size, which the system is asked to back with
// huge pages where it offers them. A model of thousands of names then costs
// a few page faults instead of one per 4 KiB, and fewer address-translation
// misses when its tables are walked. Where huge pages are not available the
// block is ordinary memory.

#include <cstddef>

namespace kelvo {

inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// Room for at least bytes bytes (rounded up to whole huge pages), aligned to
// kHugePageBytes; release it with std::free. Throws std::bad_alloc when no
// room can be had.
void* allocateHugePageBlock(std::size_t bytes);

}  // namespace kelvo
