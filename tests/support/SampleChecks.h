#pragma once
// Checks of a drawn sample shared by the statistical tests: the
// Kolmogorov-Smirnov distance to a distribution function and Kendall's tau
// of two samples.

#include "kelvomod/numeric/statistics/TrialCorrelation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kelvo::test {

// sup |F_n(x) - cdf(x)| of the sample's empirical distribution F_n.
template <typename Cdf>
double kolmogorovSmirnovDistance(std::vector<double> values, Cdf cdf) {
  std::sort(values.begin(), values.end());
  const double n = static_cast<double>(values.size());
  double distance = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double f = cdf(values[i]);
    distance = std::max({distance, (i + 1) / n - f, f - i / n});
  }
  return distance;
}

// The 0.1% critical distance of the Kolmogorov-Smirnov test for n values
// (a test checks many marginals at once).
inline double kolmogorovSmirnovCritical(std::size_t n) {
  return 1.9495 / std::sqrt(static_cast<double>(n));
}

inline double kendallTau(const std::vector<double>& x, const std::vector<double>& y) {
  return trialKendallTau(nullptr, static_cast<std::int32_t>(x.size()), x.data(), y.data(), nullptr,
                         nullptr, true);
}

}  // namespace kelvo::test
