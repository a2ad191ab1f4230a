// The fitter's data: loading, sorting, summary statistics, the mode, the
// lower-bound estimate that starts the shift search, and the shift itself.

#include "kelvomod/distributions/fit/CFitDist.h"

#include <cmath>
#include <limits>
#include <new>

#include "kelvomod/numeric/linalg/IndexSort.h"
#include "kelvomod/numeric/statistics/TrialStatistics.h"

namespace kelvo {

// Loads a sample into 1-based arrays and derives the figures that the fits start from. setData
// lays counted values out in input order, sorts an index instead of the data, then runs the
// summary, the mode and the lower-bound estimate; the estimate comes after the summary because it
// reads min and max. It also keeps an unshifted copy, from which applyShift and removeShift
// rebuild the data and the mode, while the other summary figures stay unshifted.
CFitDist::CFitDist()
    : mode(CDist::kNaN),
      mean(CDist::kNaN),
      median(CDist::kNaN),
      min(CDist::kNaN),
      max(CDist::kNaN),
      variance(CDist::kNaN),
      coefVariation(CDist::kNaN),
      dispersion(CDist::kNaN),
      skewness(CDist::kNaN),
      metalogLower(CDist::kNaN),
      metalogUpper(CDist::kNaN) {}

CFitDist::~CFitDist() = default;

bool CFitDist::hasData() const {
  return n > 0 && static_cast<std::int32_t>(data.size()) == n + 1 &&
         static_cast<std::int32_t>(order.size()) == n + 1;
}

bool CFitDist::setData(std::int32_t count, const double* values, const double* counts,
                       bool zeroBased, bool truncate) {
  // Set first, so that the early returns leave badData behind; the later ones also zero n, which
  // makes hasData false.
  status = FitStatus::badData;
  if (!values || count < 1) return false;
  const std::int32_t first = zeroBased ? 0 : 1;
  // The total of the counts, checked against the index range.
  double total = count;
  if (counts) {
    total = 0.0;
    for (std::int32_t i = 0; i < count; ++i) {
      // Negated so that a NaN count fails too; a count of 2.7 passes and gives two copies.
      if (!(counts[first + i] >= 1.0)) return false;
      total += std::trunc(counts[first + i]);
    }
  }
  if (total < 2.0 || total >= std::numeric_limits<std::int32_t>::max()) return false;
  shift = 0.0;
  n = static_cast<std::int32_t>(total);
  try {
    data.assign(n + 1, 0.0);
    order.assign(n + 1, 0);
  } catch (const std::bad_alloc&) {
    n = 0;
    return false;
  }
  std::int32_t next = 1;
  for (std::int32_t i = 0; i < count; ++i) {
    const double value = truncate ? std::trunc(values[first + i]) : values[first + i];
    if (!std::isfinite(value)) {
      n = 0;
      return false;
    }
    const auto repeats = counts ? static_cast<std::int32_t>(counts[first + i]) : 1;
    for (std::int32_t r = 0; r < repeats; ++r) data[next++] = value;
  }
  if (!quickSortIndex(n, data.data(), order.data())) {
    status = FitStatus::sortFailed;
    n = 0;
    return false;
  }
  if (sorted(1) == sorted(n)) {  // no spread: nothing to fit
    n = 0;
    return false;
  }
  double minWhole = 0.0;
  const double minFraction = std::modf(sorted(1), &minWhole);
  integralSpacing = true;
  // Every value must have exactly the fraction of the smallest: 0.5, 1.5 and 4.5 qualify, 0.5 and
  // 1.25 do not.
  for (std::int32_t i = 1; i <= n && integralSpacing; ++i) {
    double whole = 0.0;
    integralSpacing = std::modf(data[i], &whole) == minFraction;
  }
  computeSummary();
  findMode(counts, zeroBased, count);
  unshiftedData_ = data;
  unshiftedMode_ = mode;
  estimateLowerBound();
  status = FitStatus::none;
  return true;
}

void CFitDist::computeSummary() {
  const double* values = data.data();
  mean = trialMean(nullptr, n, values, false);
  const std::int32_t half = n / 2;
  median = n % 2 ? sorted(half + 1) : (sorted(half) + sorted(half + 1)) / 2.0;
  min = sorted(1);
  max = sorted(n);
  variance = trialVariance(nullptr, n, values, false);
  coefVariation = trialCoefVariation(nullptr, n, values, false);
  dispersion = trialVarianceToMean(nullptr, n, values, false);
  skewness = trialSkewness(nullptr, n, values, false);
}

void CFitDist::findMode(const double* counts, bool zeroBased, std::int32_t count) {
  if (counts) {
    const std::int32_t first = zeroBased ? 0 : 1;
    // The values were laid out in input order, each repeated by its count.
    std::int32_t position = 1;
    double largest = 0.0;
    for (std::int32_t i = 0; i < count; ++i) {
      const double weight = std::trunc(counts[first + i]);
      // The first of equal counts wins. Counts 2, 5, 1 start their blocks at positions 1, 3 and 8,
      // so the mode is data[3].
      if (weight > largest) {
        largest = weight;
        mode = data[position];
      }
      position += static_cast<std::int32_t>(weight);
    }
    return;
  }
  std::int32_t longest = 0;
  for (std::int32_t i = 1; i <= n;) {
    std::int32_t run = 1;
    while (i + run <= n && sorted(i + run) == sorted(i)) ++run;
    // Runs come in ascending order, so ties go to the smallest value.
    if (run > longest) {
      longest = run;
      mode = sorted(i);
    }
    i += run;
  }
}

void CFitDist::estimateLowerBound() {
  if (integralSpacing) {
    lowerBoundEstimate = min;
    return;
  }
  const double range = max - min;
  if (range <= 1.0) {
    // Keeps max minus the estimate within 1: a range of 0.4 gives min - 0.001, a range of 0.9995
    // only min - 0.0005.
    lowerBoundEstimate = min - std::fmin(0.001, 1.0 - range);
    return;
  }
  double below = std::trunc(min);
  if (min < 0.0 || below == min) below -= 1.0;
  const double x1 = sorted(1);
  const double x2 = sorted(2);
  const double xn = sorted(n);
  const double t = (x1 * xn - x2 * x2) / (x1 + xn - 2.0 * x2);
  // With x1 = 2.5, x2 = 4 and xn = 8, t is 4 / 2.5 = 1.6 and below is 2, so t is taken. A zero
  // denominator makes the comparison fail, and below is used.
  lowerBoundEstimate = std::fabs(t) < std::fabs(below) ? t : below;
}

void CFitDist::applyShift(double s) {
  shift = s;
  // Subtracting one constant keeps the values in order, so the sorted index stays valid.
  for (std::int32_t i = 1; i <= n; ++i) data[i] = unshiftedData_[i] - s;
  mode = unshiftedMode_ - s;
}

void CFitDist::removeShift() {
  if (shift == 0.0) return;
  applyShift(0.0);
}

}  // namespace kelvo
