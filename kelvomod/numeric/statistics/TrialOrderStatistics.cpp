#include "kelvomod/numeric/statistics/TrialOrderStatistics.h"

#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/statistics/OrderStatistics.h"
#include "kelvomod/numeric/statistics/TrialArray.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelvo {

namespace {

// The rank (n - 1) p of a level p in [0, 1]: its whole part k and fraction f.
struct PercentileRank {
  PercentileRank(std::int32_t n, double p) {
    const double r = (n - 1) * p;
    k = static_cast<std::int32_t>(std::floor(r));
    f = r - k;
  }
  // The value between v_(k+1) = a and v_(k+2) = b (b unused for f = 0).
  double between(double a, double b) const { return f == 0.0 ? a : a + (b - a) * f; }

  std::int32_t k = 0;
  double f = 0;
};

// Puts v[r] in the place a sort of v[lo..hi-1] gives it, for each of the
// ascending ranks[rlo..rhi-1] (all within [lo, hi)): the middle rank is
// selected first, and the ranks on each side within the values on that
// side. No value may be NaN.
void selectRanks(double* v, std::int32_t lo, std::int32_t hi, const std::int32_t* ranks,
                 std::int32_t rlo, std::int32_t rhi) {
  if (rlo >= rhi) return;
  const std::int32_t mid = rlo + (rhi - rlo) / 2;
  const std::int32_t r = ranks[mid];
  std::nth_element(v + lo, v + r, v + hi);
  selectRanks(v, lo, r, ranks, rlo, mid);
  selectRanks(v, r + 1, hi, ranks, mid + 1, rhi);
}

// The values at the ascending 0-based ranks (all below n) of the n values,
// none NaN, found without a copy of them: the values are counted into
// buckets of equal width between their least and greatest (the bucket of a
// value never decreases with it, so a rank's value lies in the bucket where
// the running count passes the rank), and only the buckets that hold a rank
// are gathered and selected on. False, with nothing found, when the values
// are too few to gain from it or their range is not a finite positive width
// that the buckets can divide.
constexpr std::int32_t kRankBuckets = 1 << 14;
constexpr std::int32_t kFewestBucketedValues = 1 << 14;

bool bucketedOrderStatistics(const double* v, std::int32_t n,
                             const std::vector<std::int32_t>& ranks, std::vector<double>& found) {
  if (n < kFewestBucketedValues) return false;
  double lo = v[0];
  double hi = v[0];
  for (std::int32_t i = 1; i < n; ++i) {
    lo = v[i] < lo ? v[i] : lo;
    hi = v[i] > hi ? v[i] : hi;
  }
  const double width = hi - lo;
  const double scale = kRankBuckets / width;
  if (!(std::isfinite(width) && width > 0.0 && std::isfinite(scale))) return false;
  const auto bucketOf = [lo, scale](double x) {
    return std::min(kRankBuckets - 1, static_cast<std::int32_t>((x - lo) * scale));
  };
  std::vector<std::int32_t> counts(kRankBuckets, 0);
  for (std::int32_t i = 0; i < n; ++i) ++counts[bucketOf(v[i])];
  // Each rank's bucket and the values below that bucket; the gathered
  // buckets get their places in one array, in the buckets' order.
  std::vector<std::int32_t> bucketOfRank(ranks.size());
  std::vector<std::int32_t> belowRank(ranks.size());
  std::vector<std::int32_t> place(kRankBuckets, -1);
  std::int32_t gathered = 0;
  std::int32_t below = 0;
  std::size_t r = 0;
  for (std::int32_t b = 0; b < kRankBuckets && r < ranks.size(); ++b) {
    const bool holdsRank = ranks[r] < below + counts[b];
    if (holdsRank) {
      place[b] = gathered;
      gathered += counts[b];
    }
    for (; r < ranks.size() && ranks[r] < below + counts[b]; ++r) {
      bucketOfRank[r] = b;
      belowRank[r] = below;
    }
    below += counts[b];
  }
  std::vector<double> values(static_cast<std::size_t>(gathered));
  std::vector<std::int32_t> filled(kRankBuckets, 0);
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t b = bucketOf(v[i]);
    if (place[b] >= 0) values[static_cast<std::size_t>(place[b] + filled[b]++)] = v[i];
  }
  // The ranks of each gathered bucket selected within it.
  found.assign(ranks.size(), kNaN);
  std::vector<std::int32_t> local;
  for (std::size_t first = 0; first < ranks.size();) {
    const std::int32_t b = bucketOfRank[first];
    std::size_t last = first;
    local.clear();
    for (; last < ranks.size() && bucketOfRank[last] == b; ++last)
      local.push_back(ranks[last] - belowRank[last]);
    double* bucket = values.data() + place[b];
    selectRanks(bucket, 0, counts[b], local.data(), 0, static_cast<std::int32_t>(local.size()));
    for (std::size_t k = first; k < last; ++k) found[k] = bucket[local[k - first]];
    first = last;
  }
  return true;
}

// A 0-based working copy of the values for selection.
WorkArray selectionCopy(std::int32_t n, const double* values, bool zeroBased) {
  auto copy = allocateWorkArray(static_cast<std::size_t>(n));
  if (copy) std::copy(trialFirst(values, zeroBased), trialFirst(values, zeroBased) + n, copy.get());
  return copy;
}

// v_(k+1) into a and, when upper is set, v_(k+2) into b, on one copy:
// after selecting rank k + 1 the values above position k are the larger
// ones, so v_(k+2) is their least (the value a second selection on a fresh
// copy finds). upper needs k + 2 <= n. False when the copy cannot be had.
bool adjacentOrderStatistics(std::int32_t n, const double* values, bool zeroBased,
                             std::int32_t k, bool upper, double& a, double& b) {
  auto copy = selectionCopy(n, values, zeroBased);
  if (!copy) return false;
  a = selectKth(k + 1, n, copy.get(), true, false);
  b = kInf;
  if (!upper) return true;
  // Rank 1 is found by a scan that leaves the copy as it was.
  if (k == 0) {
    b = selectKth(2, n, copy.get(), true, false);
    return true;
  }
  for (std::int32_t i = k + 1; i < n; ++i)
    if (copy[i] < b) b = copy[i];
  return true;
}

// The half-sample mode of sorted[first..first + m - 1].
double halfSampleModeOfSorted(const double* sorted, std::int32_t m) {
  std::int32_t first = 0;
  while (m > 3) {
    const std::int32_t h = (m + 1) / 2;
    double best = sorted[first + m - 1] - sorted[first];
    std::int32_t bestStart = first;
    for (std::int32_t i = first; i + h <= first + m; ++i) {
      const double width = sorted[i + h - 1] - sorted[i];
      if (width < best) {
        best = width;
        bestStart = i;
      }
    }
    first = bestStart;
    m = h;
  }
  const double* v = sorted + first;
  if (m == 1) return v[0];
  if (m == 2) return (v[0] + v[1]) / 2.0;
  const double lowGap = v[1] - v[0];
  const double highGap = v[2] - v[1];
  if (highGap > lowGap) return (v[0] + v[1]) / 2.0;
  if (lowGap > highGap) return (v[1] + v[2]) / 2.0;
  return v[1];
}

// The values in ascending order, 0-based; null when the copy or the sort
// cannot be had.
std::unique_ptr<double[]> sortedTrialCopy(std::int32_t n, const double* values, bool zeroBased) {
  std::unique_ptr<double[]> holder;
  const double* keys = oneBasedTrialView(n, values, zeroBased, holder);
  if (!keys) return nullptr;
  auto index = ascendingIndex(n, keys);
  auto sorted = index ? tryAllocateArray<double>(static_cast<std::size_t>(n)) : nullptr;
  if (sorted)
    for (std::int32_t i = 1; i <= n; ++i) sorted[i - 1] = keys[index[i]];
  return sorted;
}

}  // namespace

double trialMedian(Context*, std::int32_t n, const double* values, bool zeroBased) {
  if (n < 1 || !values) return kNaN;
  const std::int32_t h = n / 2;
  const bool even = n % 2 == 0;
  double a = kNaN;
  double b = kNaN;
  if (!adjacentOrderStatistics(n, values, zeroBased, even ? h - 1 : h, even, a, b)) return kNaN;
  return even ? (b + a) * 0.5 : a;
}

double trialPercentile(Context*, std::int32_t n, const double* values, double p, bool zeroBased) {
  if (n < 1 || !values || !(p >= 0.0 && p <= 1.0)) return kNaN;
  const PercentileRank rank(n, p);
  double a = kNaN;
  double b = kNaN;
  if (!adjacentOrderStatistics(n, values, zeroBased, rank.k, rank.f != 0.0, a, b)) return kNaN;
  return rank.between(a, b);
}

bool trialPercentiles(Context* context, std::int32_t n, const double* values, std::int32_t count,
                      const double* levels, double* out, bool zeroBased) {
  const double* v = values ? trialFirst(values, zeroBased) : nullptr;
  bool noNaN = n >= 1 && v;
  for (std::int32_t i = 0; i < n && noNaN; ++i) noNaN = !std::isnan(v[i]);
  if (!noNaN) {
    // NaN values have no place in a sorted order: each level is selected
    // on its own, as trialPercentile selects it.
    for (std::int32_t i = 0; i < count; ++i)
      out[i] = trialPercentile(context, n, values, levels[i], zeroBased);
    return n >= 1 && v;
  }
  // The order statistics each level reads (v_(k+1) and v_(k+2), 0-based
  // ranks k and k + 1), as a full sort would put them: from the buckets of
  // the values, else selected on one copy.
  std::vector<std::int32_t> ranks;
  ranks.reserve(static_cast<std::size_t>(count) * 2);
  for (std::int32_t i = 0; i < count; ++i) {
    if (!(levels[i] >= 0.0 && levels[i] <= 1.0)) continue;
    const PercentileRank rank(n, levels[i]);
    ranks.push_back(rank.k);
    if (rank.f != 0.0) ranks.push_back(rank.k + 1);
  }
  std::sort(ranks.begin(), ranks.end());
  ranks.erase(std::unique(ranks.begin(), ranks.end()), ranks.end());
  std::vector<double> found;
  if (!bucketedOrderStatistics(v, n, ranks, found)) {
    WorkArray selected = selectionCopy(n, values, zeroBased);
    if (!selected) {
      for (std::int32_t i = 0; i < count; ++i)
        out[i] = trialPercentile(context, n, values, levels[i], zeroBased);
      return true;
    }
    selectRanks(selected.get(), 0, n, ranks.data(), 0, static_cast<std::int32_t>(ranks.size()));
    found.resize(ranks.size());
    for (std::size_t k = 0; k < ranks.size(); ++k) found[k] = selected[ranks[k]];
  }
  const auto valueAt = [&](std::int32_t rank) {
    return found[static_cast<std::size_t>(std::lower_bound(ranks.begin(), ranks.end(), rank) -
                                          ranks.begin())];
  };
  for (std::int32_t i = 0; i < count; ++i) {
    const double p = levels[i];
    if (!(p >= 0.0 && p <= 1.0)) {
      out[i] = kNaN;
      continue;
    }
    const PercentileRank rank(n, p);
    out[i] = rank.between(valueAt(rank.k), rank.f != 0.0 ? valueAt(rank.k + 1) : kInf);
  }
  return true;
}

double trialPercentileDescending(Context* context, std::int32_t n, const double* values, double p,
                                 bool zeroBased) {
  return trialPercentile(context, n, values, 1.0 - p, zeroBased);
}

double trialMode(Context*, std::int32_t n, const double* values, bool zeroBased) {
  if (n < 1 || !values) return kNaN;
  const double* v = trialFirst(values, zeroBased);
  bool anyFinite = false;
  for (std::int32_t i = 0; i < n && !anyFinite; ++i) anyFinite = std::isfinite(v[i]);
  if (!anyFinite) return kNaN;
  auto sorted = sortedTrialCopy(n, values, zeroBased);
  if (!sorted) return kNaN;
  std::int32_t bestLength = 0;
  double bestValue = kNaN;
  for (std::int32_t start = 0; start < n;) {
    std::int32_t end = start + 1;
    while (end < n && sorted[end] == sorted[start]) ++end;
    if (end - start > bestLength) {
      bestLength = end - start;
      bestValue = sorted[start];
    }
    start = end;
  }
  if (bestLength > 1) return bestValue;
  return halfSampleModeOfSorted(sorted.get(), n);
}

double trialHalfSampleMode(std::int32_t n, const double* values) {
  if (n < 1 || !values) return kNaN;
  auto sorted = sortedTrialCopy(n, values, true);
  return sorted ? halfSampleModeOfSorted(sorted.get(), n) : kNaN;
}

}  // namespace kelvo
