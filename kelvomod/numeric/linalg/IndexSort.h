#pragma once
// Index sort of number keys: orders positions instead of moving the keys.

#include <cstdint>

namespace kelvo {

// Fills index[1..n] with 1..n and reorders it so that
// keys[index[1]] <= ... <= keys[index[n]]; keys[1..n] are not moved. A
// quicksort without recursion: median-of-three pivots, straight insertion
// for ranges of at most seven slots and an explicit stack of 50 slots, the
// larger part of each partition waiting on it. 1 on success (also for
// n <= 0, nothing written), 0 when the stack would overflow (the index is then
// only partly ordered). Equal keys keep no particular order; NaN keys never
// move a scan outside 1..n.
std::int32_t quickSortIndex(std::int32_t n, const double* keys, std::int32_t* index);

}  // namespace kelvo
