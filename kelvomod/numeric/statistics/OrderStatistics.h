#pragma once
// Order statistics of an array of values: values[1..n], or values[0..n-1]
// when zeroBased is set.

#include <cstdint>

namespace kelvo {

// The k-th smallest of the n values. k = 1 and k = n scan without
// reordering; any other k runs Hoare's selection with a median-of-three
// pivot, which reorders the values, or a private copy when onCopy is set.
// NaN for no array or k outside 1..n.
double selectKth(std::int32_t k, std::int32_t n, double* values, bool zeroBased, bool onCopy);

// The k-th largest: selectKth(n - k + 1, ...).
double orderStatisticFromTop(std::int32_t k, std::int32_t n, double* values, bool zeroBased,
                             bool onCopy);

}  // namespace kelvo
