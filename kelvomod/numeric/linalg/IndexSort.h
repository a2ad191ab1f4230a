#pragma once
// Sorts over 1-based arrays (elements 1..n): index sorts of number and text
// keys that order positions instead of moving the keys, an in-place sort of
// numbers that carries a companion array along, and a stable merge sort.
//
// The three quicksorts share one scheme without recursion: median-of-three
// pivots, straight insertion for ranges of at most seven slots (so up to
// seven keys keep equal keys in input order) and an explicit stack of 50
// slots, the larger part of each partition waiting on it. They fail only
// when that stack would overflow (the array is then only partly ordered);
// for n <= 0 nothing is written and they succeed. Equal keys keep no
// particular order beyond seven; NaN keys never move a scan outside 1..n.

#include <cstdint>
#include <string>

namespace kelvo {

// Fills index[1..n] with 1..n and reorders it so that
// keys[index[1]] <= ... <= keys[index[n]]; keys[1..n] are not moved. 1 on
// success, 0 when the stack would overflow.
std::int32_t quickSortIndex(std::int32_t n, const double* keys, std::int32_t* index);

// The same for text keys, compared by character code (upper-case letters
// before lower-case ones, a prefix before the longer text).
bool quickSortIndexByText(std::int32_t n, const std::wstring* keys, std::int32_t* index);

// Sorts keys[1..n] ascending in place, moving companion[1..n] along.
bool quickSortPaired(std::int32_t n, double* keys, double* companion);

// Sorts values[1..n] ascending in place; equal values keep their order.
void mergeSortAscending(std::int32_t n, double* values);

}  // namespace kelvo
