/*
 * Computes percentiles, percent ranks, quartiles, ranks, frequency counts and modes over plain
 * arrays of doubles. The exclusive percentile, the frequencies and the modes read their input
 * through an index sorted by ascendingIndex, while the percent ranks and trialRank get by with
 * linear scans. The exclusive percent rank is built on trialRank, and the exclusive quartile on
 * trialPercentileExc. Functions with a zeroBased flag shift the pointer, ask for a 1-based view or
 * pass the flag on, so that their loops work with one numbering.
 */
#include "kelvomod/numeric/statistics/WorksheetOrderStatistics.h"

#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/statistics/OrderStatistics.h"
#include "kelvomod/numeric/statistics/TrialArray.h"
#include "kelvomod/numeric/statistics/TrialOrderStatistics.h"

#include <cmath>
#include <new>
#include <vector>

namespace kelvo {

namespace {

// Starting distance for the neighbour search, close to the largest double, so that the first
// neighbour at an ordinary distance replaces it.
constexpr double kNoNeighbourDistance = 1.7e308;
constexpr std::uint8_t kLastOfTies = 1;
constexpr std::uint8_t kFirstOfTies = 2;
// Indexed by quartile type. Types 0 and 4 are answered as extremes or refused, so the two end
// levels are not looked up.
constexpr double kQuartileLevels[] = {0.0, 0.25, 0.5, 0.75, 1.0};

// r truncated toward zero to digits decimals.
double truncatedToDigits(double r, double digits) {
  // With r = 0.6667 and digits = 2.9 the scale is 100, 66.67 is cut to 66 and the result is 0.66.
  // A negative r moves up towards zero.
  const double scale = std::pow(10.0, std::trunc(digits));
  return std::trunc(scale * r) / scale;
}

// The least (type 0) or greatest (type 4) of a trial array.
double quartileExtreme(std::int32_t n, const double* values, std::int32_t type, bool zeroBased) {
  // selectKth scans for ranks 1 and n without reordering the array.
  return selectKth(type == 0 ? 1 : n, n, const_cast<double*>(values), zeroBased, false);
}

// Counts the values v (0-based) with below < v <= atMost.
std::int32_t countBetween(std::int32_t n, const double* v, double below, double atMost) {
  std::int32_t count = 0;
  for (std::int32_t i = 0; i < n; ++i)
    if (v[i] > below && v[i] <= atMost) ++count;
  return count;
}

}  // namespace

double trialPercentileExc(Context*, std::int32_t n, const double* values, double p) {
  // Written as a negated range test so that a NaN p is refused as well.
  if (n < 1 || !values || !(p > 0.0 && p < 1.0)) return kNaN;
  auto index = ascendingIndex(n, values);
  if (!index) return kNaN;
  const double h = (n + 1.0) * p;
  // For n = 4 and p = 0.1, h is 0.5 and lies before the first rank. For the values 10, 20, 30, 40
  // and p = 0.25, h is 1.25 and the result is 10 + 10 * 0.25 = 12.5.
  if (h < 1.0 || h > n) return kNaN;
  const auto i = static_cast<std::int32_t>(h);
  const double f = h - i;
  const double a = values[index[i]];
  // This return must come before the next line: at h = n the fraction is 0 and index[n + 1] would
  // lie past the sorted ranks.
  if (f == 0.0) return a;
  return a + (values[index[i + 1]] - a) * f;
}

double trialPercentRank(Context*, std::int32_t n, const double* values, double x, double digits) {
  if (n < 1 || !values || std::isnan(x)) return kNaN;
  // A single value gives 1 whatever x is, which also keeps n - 1 from being a zero divisor below.
  if (n == 1) return 1.0;
  double least = kInf;
  double greatest = -kInf;
  for (std::int32_t i = 1; i <= n; ++i) {
    if (values[i] < least) least = values[i];
    if (values[i] > greatest) greatest = values[i];
  }
  if (x < least || x > greatest) return kNaN;
  // From here on at least one value lies strictly below x, so b is at least 1 and r does not
  // become negative.
  if (x == least) return 0.0;
  std::int32_t below = 0;
  bool present = false;
  double lowerDistance = kNoNeighbourDistance;
  double upperDistance = kNoNeighbourDistance;
  double f = x;
  double e = x;
  for (std::int32_t i = 1; i <= n; ++i) {
    const double v = values[i];
    if (v < x) {
      ++below;
      if (x - v < lowerDistance) {
        lowerDistance = x - v;
        f = v;
      }
    } else if (v == x) {
      present = true;
    } else if (v - x < upperDistance) {
      upperDistance = v - x;
      e = v;
    }
  }
  // When x is among the values the lower neighbour becomes x itself, so x - f is 0 and the
  // interpolation adds nothing.
  if (present) f = x;
  const double b = below + (present ? 1 : 0);
  // For 1, 2, 4, 8 and x = 3, two values lie below, so b = 2 and r = 1/3. The neighbours are 2 and
  // 4, and halfway between them r moves halfway towards 2/3, giving 0.5.
  double r = (b - 1.0) / (n - 1.0);
  if (e != f) r += (b / (n - 1.0) - r) * (x - f) / (e - f);
  return truncatedToDigits(r, digits);
}

double trialPercentRankExc(Context* context, std::int32_t n, const double* values, double x,
                           double digits) {
  if (n < 1 || !values || std::isnan(x)) return kNaN;
  double lo = -kInf;
  double hi = kInf;
  for (std::int32_t i = 1; i <= n; ++i) {
    const double v = values[i];
    if (v == x) {
      // An exact hit closes the bracket on x, which sends the code below to the plain rank instead
      // of the interpolation.
      lo = hi = x;
      break;
    }
    if (v < x && v > lo) lo = v;
    if (v > x && v < hi) hi = v;
  }
  // A side that found no neighbour is still infinite, so x outside the range of the values ends
  // here.
  if (!std::isfinite(lo) || !std::isfinite(hi)) return kNaN;
  const double slots = n + 1.0;
  double r;
  if (lo < x && x < hi) {
    // The last rank of the lower ties and the first rank of the upper ones are adjacent. For 1, 2,
    // 2, 4 and x = 3 they are 3 and 4 of 5 slots, so r = (0.8 + 0.6) / 2 = 0.7.
    const double rankHi = trialRank(context, n, values, hi, true, kFirstOfTies, false);
    const double rankLo = trialRank(context, n, values, lo, true, kLastOfTies, false);
    r = (rankHi / slots * (x - lo) + rankLo / slots * (hi - x)) / (hi - lo);
  } else {
    r = trialRank(context, n, values, x, true, kFirstOfTies, false) / slots;
  }
  return truncatedToDigits(r, digits);
}

double trialQuartile(Context* context, std::int32_t n, const double* values, std::int32_t type,
                     bool zeroBased) {
  if (n < 1 || !values || type < 0 || type > 4) return kNaN;
  if (type == 0 || type == 4) return quartileExtreme(n, values, type, zeroBased);
  return trialPercentile(context, n, values, kQuartileLevels[type], zeroBased);
}

double trialQuartileExc(Context* context, std::int32_t n, const double* values, std::int32_t type) {
  if (n < 1 || !values || type < 1 || type > 3) return kNaN;
  return trialPercentileExc(context, n, values, kQuartileLevels[type]);
}

double trialRank(Context*, std::int32_t n, const double* values, double x, bool ascending,
                 std::uint8_t tieRule, bool zeroBased) {
  if (n < 1 || !values) return kNaN;
  const double* v = trialFirst(values, zeroBased);
  std::int32_t equal = 0;
  std::int32_t before = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    if (v[i] == x) ++equal;
    else if (ascending ? v[i] < x : v[i] > x) ++before;
  }
  if (equal == 0) return kNaN;
  // For 1, 3, 3, 3, 9 ascending and x = 3, before is 1 and equal is 3: the first rank is 2, the
  // average 3 and the last 4.
  const double d = 1.0 + before;
  if (tieRule == 0) return d + (equal - 1) / 2.0;
  if (tieRule == kLastOfTies) return d + equal - 1;
  return d;
}

bool trialFrequency(Context*, std::int32_t n, const double* values, std::int32_t mode,
                    std::int32_t nb, const double* bounds, std::int32_t* counts, bool zeroBased) {
  if (n <= 0 || nb <= 0 || !values || !counts || (nb > 1 && !bounds)) return false;
  const std::int32_t offset = zeroBased ? 0 : 1;  // position of entry 1
  const std::int32_t boundCount = nb - 1;
  for (std::int32_t k = 0; k < nb; ++k) counts[offset + k] = 0;
  std::unique_ptr<double[]> holder;
  // A single count needs no bounds, so a null bounds pointer is accepted when nb is 1.
  const double* keys = boundCount > 0 ? oneBasedTrialView(boundCount, bounds, zeroBased, holder)
                                      : bounds;
  if (boundCount > 0 && !keys) return false;
  auto order = ascendingIndex(boundCount, keys);
  if (!order) return false;
  const double* v = trialFirst(values, zeroBased);
  // Bound k (1-based, as given) has its count at counts[offset + k - 1].
  if (mode == 0) {
    double previous = -kInf;
    for (std::int32_t s = 1; s <= boundCount; ++s) {
      const double bound = keys[order[s]];
      // Bounds are visited in ascending order, but each count goes to the place where its bound
      // was given. For bounds 10, 5 and values 3, 7, 7, 12 the counts are 2, 1, 1. A repeated
      // bound gets an empty interval and so 0.
      counts[offset + order[s] - 1] = countBetween(n, v, previous, bound);
      previous = bound;
    }
    counts[offset + nb - 1] = countBetween(n, v, previous, kInf);
  } else if (mode == 1) {
    for (std::int32_t k = 1; k <= boundCount; ++k)
      counts[offset + k - 1] = countBetween(n, v, -kInf, keys[k]);
    counts[offset + nb - 1] = n;
  } else if (nb > 1) {
    counts[offset + order[1] - 1] = n;
    for (std::int32_t k = 1; k <= boundCount; ++k)
      counts[offset + k] = countBetween(n, v, keys[k], kInf);
  }
  return true;
}

double trialModes(Context*, std::int32_t n, const double* values, std::unique_ptr<double[]>& modes,
                  bool zeroBased) {
  // Cleared first, so that the early returns do not leave the caller with an array from a previous
  // call.
  modes.reset();
  if (n <= 0 || !values) return kNaN;
  std::unique_ptr<double[]> holder;
  const double* keys = oneBasedTrialView(n, values, zeroBased, holder);
  if (!keys) return 0.0;
  auto order = ascendingIndex(n, keys);
  if (!order) return 0.0;
  // Runs of equal values in sorted order; keep the longest (length >= 2),
  // one position of each.
  std::int32_t longest = 1;
  std::vector<std::int32_t> kept;
  try {
    for (std::int32_t start = 1; start <= n;) {
      std::int32_t end = start + 1;
      while (end <= n && keys[order[end]] == keys[order[start]]) ++end;
      const std::int32_t length = end - start;
      // A longer run drops the values kept so far; runs of the same length are added beside them.
      if (length > longest) {
        longest = length;
        kept.clear();
      }
      if (length == longest && length >= 2) kept.push_back(order[start]);
      start = end;
    }
  } catch (const std::bad_alloc&) {
    return 0.0;
  }
  const auto count = static_cast<std::int32_t>(kept.size());
  if (count == 0) return 0.0;
  // First occurrence of each kept value in the array as given.
  auto firsts = tryAllocateArray<double>(static_cast<std::size_t>(count) + 1);
  if (!firsts) return 0.0;
  for (std::int32_t m = 1; m <= count; ++m) {
    std::int32_t i = 1;
    while (!(keys[i] == keys[kept[m - 1]])) ++i;
    // Positions are held as doubles because ascendingIndex sorts doubles; 32-bit integers survive
    // that exactly. For 3, 1, 3, 1, 2 the kept values 1 and 3 first occur at 2 and 1, so the
    // output order is 3, 1.
    firsts[m] = i;
  }
  auto byFirst = ascendingIndex(count, firsts.get());
  auto out = byFirst ? tryAllocateArray<double>(static_cast<std::size_t>(count) + 1) : nullptr;
  if (!out) return 0.0;
  const std::int32_t base = zeroBased ? 0 : 1;
  for (std::int32_t m = 1; m <= count; ++m)
    out[base + m - 1] = keys[static_cast<std::int32_t>(firsts[byFirst[m]])];
  // Handed over last, after the allocations and sorts that can fail.
  modes = std::move(out);
  return count;
}

}  // namespace kelvo
