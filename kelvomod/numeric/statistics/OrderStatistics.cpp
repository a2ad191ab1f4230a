/*
 * Finds a value by rank, scanning for the extremes and otherwise narrowing a window [l, r] by
 * partitioning until the rank is settled. Ranks from the top are turned into ranks from the
 * bottom, so both share one range check.
 */
#include "kelvomod/numeric/statistics/OrderStatistics.h"

#include <limits>
#include <utility>
#include <vector>

namespace kelvo {

namespace {

// Hoare's selection of the element of rank k (0-based) in a[0..n-1].
double select(std::int32_t k, std::int32_t n, double* a) {
  std::int32_t l = 0;
  std::int32_t r = n - 1;
  for (;;) {
    if (r <= l + 1) {
      if (r == l + 1 && a[r] < a[l]) std::swap(a[l], a[r]);
      return a[k];
    }
    const std::int32_t mid = l + (r - l) / 2;
    std::swap(a[mid], a[l + 1]);
    if (a[l] > a[r]) std::swap(a[l], a[r]);
    if (a[l + 1] > a[r]) std::swap(a[l + 1], a[r]);
    if (a[l] > a[l + 1]) std::swap(a[l], a[l + 1]);
    // a[l] <= pivot <= a[r] now bound both scans, also for NaN values (no
    // comparison with NaN holds).
    std::int32_t i = l + 1;
    std::int32_t j = r;
    const double pivot = a[l + 1];
    for (;;) {
      do ++i;
      while (a[i] < pivot);
      do --j;
      while (a[j] > pivot);
      if (j < i) break;
      std::swap(a[i], a[j]);
    }
    // The scans have crossed, so j is the pivot's final place: nothing before it is larger and
    // nothing after it is smaller, NaN aside.
    a[l + 1] = a[j];
    a[j] = pivot;
    // When j equals k both ends move, the window becomes empty and the next pass returns the pivot
    // at a[k].
    if (j >= k) r = j - 1;
    if (j <= k) l = i;
  }
}

}  // namespace

double selectKth(std::int32_t k, std::int32_t n, double* values, bool zeroBased, bool onCopy) {
  if (!values || n < 1 || k < 1 || k > n) return std::numeric_limits<double>::quiet_NaN();
  double* first = zeroBased ? values : values + 1;
  if (k == 1 || k == n) {
    double extreme = first[0];
    for (std::int32_t i = 1; i < n; ++i)
      if (k == 1 ? first[i] < extreme : first[i] > extreme) extreme = first[i];
    return extreme;
  }
  if (!onCopy) return select(k - 1, n, first);
  std::vector<double> copy(first, first + n);
  return select(k - 1, n, copy.data());
}

double orderStatisticFromTop(std::int32_t k, std::int32_t n, double* values, bool zeroBased,
                             bool onCopy) {
  // With n = 10, the 3rd largest is the 8th smallest.
  return selectKth(n - k + 1, n, values, zeroBased, onCopy);
}

}  // namespace kelvo
