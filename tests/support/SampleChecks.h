#pragma once
// Checks of a drawn sample shared by the statistical tests: the mean, the
// Kolmogorov-Smirnov distance to a distribution function, Kendall's tau of
// two samples, and tolerances for the smaller samples of sanitizer builds
// (SamplingDraws.h).

#include "kelvomod/numeric/linalg/IndexSort.h"
#include "kelvomod/numeric/statistics/TrialCorrelation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace kelvo::test {

inline double sampleMean(std::span<const double> values) {
  double sum = 0;
  for (double v : values) sum += v;
  return sum / static_cast<double>(values.size());
}

// Pearson's correlation of two samples of the same length, computed here
// from its definition (two passes: the means, then the co-moments).
inline double pearsonCorrelation(std::span<const double> a, std::span<const double> b) {
  const double n = static_cast<double>(a.size());
  double ma = 0, mb = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    ma += a[i] / n;
    mb += b[i] / n;
  }
  double sab = 0, saa = 0, sbb = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    sab += (a[i] - ma) * (b[i] - mb);
    saa += (a[i] - ma) * (a[i] - ma);
    sbb += (b[i] - mb) * (b[i] - mb);
  }
  return sab / std::sqrt(saa * sbb);
}

// sup |F_n(x) - cdf(x)| of the sample's empirical distribution F_n. The
// sort is the library's (test code is built unoptimised).
template <typename Cdf>
double kolmogorovSmirnovDistance(const std::vector<double>& sample, Cdf cdf) {
  std::vector<double> values(sample.size() + 1);
  std::copy(sample.begin(), sample.end(), values.begin() + 1);
  mergeSortAscending(static_cast<std::int32_t>(sample.size()), values.data());
  const double n = static_cast<double>(sample.size());
  double distance = 0;
  for (std::size_t i = 1; i < values.size(); ++i) {
    const double f = cdf(values[i]);
    distance = std::max({distance, i / n - f, f - (i - 1) / n});
  }
  return distance;
}

// The 0.1% critical distance of the Kolmogorov-Smirnov test for n values
// (a test checks many marginals at once).
inline double kolmogorovSmirnovCritical(std::size_t n) {
  return 1.9495 / std::sqrt(static_cast<double>(n));
}

// A tolerance set for a sample of `full` values, widened for the smaller
// sample of `taken` values (samplingDraws) by the square root of the ratio,
// as standard errors widen.
inline double widenedTolerance(double tolerance, std::int32_t full, std::int32_t taken) {
  return tolerance * std::sqrt(static_cast<double>(full) / taken);
}

inline double kendallTau(const std::vector<double>& x, const std::vector<double>& y) {
  return trialKendallTau(nullptr, static_cast<std::int32_t>(x.size()), x.data(), y.data(), nullptr,
                         nullptr, true);
}

}  // namespace kelvo::test
