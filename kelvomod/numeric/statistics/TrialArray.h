#pragma once
// Reading and copying a trial array: values[1..n], or values[0..n-1] when
// zeroBased is set. Copies come from tryAllocateArray, so running out of
// memory gives a null copy that the statistics turn into NaN.

#include "kelvomod/runtime/TryAllocate.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace kelvo {

// The first value of the array as the flag reads it.
inline const double* trialFirst(const double* values, bool zeroBased) {
  return zeroBased ? values : values + 1;
}

// A 1-based copy of the n values (element 0 holds 0); null when it cannot
// be had.
inline std::unique_ptr<double[]> oneBasedTrialCopy(std::int32_t n, const double* values,
                                                   bool zeroBased) {
  auto copy = tryAllocateArray<double>(static_cast<std::size_t>(n) + 1);
  if (copy)
    std::copy(trialFirst(values, zeroBased), trialFirst(values, zeroBased) + n, copy.get() + 1);
  return copy;
}

// The values as a 1-based array: the caller's own for a 1-based array,
// else a copy kept in holder; null when the copy cannot be had.
inline const double* oneBasedTrialView(std::int32_t n, const double* values, bool zeroBased,
                                       std::unique_ptr<double[]>& holder) {
  if (!zeroBased) return values;
  holder = oneBasedTrialCopy(n, values, zeroBased);
  return holder.get();
}

struct WorkArrayDeleter {
  void operator()(double* p) const;
};
// A scratch array of doubles whose contents the caller writes first.
using WorkArray = std::unique_ptr<double[], WorkArrayDeleter>;

// n uninitialised doubles; null when they cannot be had. Arrays of many
// megabytes ask for huge pages: filling a fresh array of 10^7 values costs
// a page fault per 4 KiB otherwise, far more than selecting in it.
WorkArray allocateWorkArray(std::size_t n);

// index[1..n] ordering the 1-based keys ascending (quickSortIndex); null
// when the index cannot be had or the sort fails.
std::unique_ptr<std::int32_t[]> ascendingIndex(std::int32_t n, const double* oneBasedKeys);

}  // namespace kelvo
