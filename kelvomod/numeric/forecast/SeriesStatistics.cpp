/*
 * Computes averages, a least-squares line and fit errors from plain sums, with no state kept
 * between calls. The regression rests on the covariance and the means, the root mean square on the
 * squared errors. A second series must be at least as long as the first.
 */
#include "kelvomod/numeric/forecast/SeriesStatistics.h"

#include <cmath>

#include "kelvomod/numeric/special/Elementary.h"

namespace kelvo {
namespace {

// Sum over i < n of term(i).
template <typename Term>
double sumOver(std::size_t n, Term term) {
  double s = 0.0;
  for (std::size_t i = 0; i < n; ++i) s += term(i);
  return s;
}

}  // namespace

double seriesMean(Series x) {
  return sumOver(x.size(), [&](std::size_t i) { return x[i]; }) / x.size();
}

double seriesCovariance(Series x, Series y) {
  const std::size_t n = x.size();
  if (n < 2) return 0.0;
  const double sxy = sumOver(n, [&](std::size_t i) { return x[i] * y[i]; });
  // For x = y = {1, 2, 3} this is (14 - 3 * 2 * 2) / 2 = 1, the sample variance.
  return (sxy - n * seriesMean(x) * seriesMean(y.first(n))) / (n - 1.0);
}

double seriesVariance(Series x) { return seriesCovariance(x, x); }

LinearFit linearRegression(Series t, Series y) {
  const double variance = seriesVariance(t);
  // With nearly constant t the slope is dropped, and the intercept becomes the mean of y.
  const double slope = variance < kEpsilon ? 0.0 : seriesCovariance(t, y) / variance;
  return {seriesMean(y.first(t.size())) - slope * seriesMean(t), slope};
}

double sumSquaredErrors(Series y, Series f) {
  return sumOver(y.size(), [&](std::size_t i) { return (y[i] - f[i]) * (y[i] - f[i]); });
}

double meanSquaredError(Series y, Series f) { return sumSquaredErrors(y, f) / y.size(); }

double rootMeanSquaredError(Series y, Series f) { return std::sqrt(meanSquaredError(y, f)); }

double meanAbsoluteError(Series y, Series f) {
  return sumOver(y.size(), [&](std::size_t i) { return std::fabs(y[i] - f[i]); }) / y.size();
}

double meanAbsoluteScaledError(Series y, Series f) {
  const std::size_t n = y.size();
  const double errors = sumOver(n, [&](std::size_t i) { return std::fabs(y[i] - f[i]); });
  const double steps =
      sumOver(n, [&](std::size_t i) { return i == 0 ? 0.0 : std::fabs(y[i] - y[i - 1]); });
  // Mean absolute error over mean step, (errors / n) / (steps / (n - 1)); a constant y has steps
  // 0, so the result is not finite.
  return ((n - 1.0) / n) * errors / steps;
}

double smapeError(Series y, Series f) {
  const double s = sumOver(y.size(), [&](std::size_t i) {
    // A pair of zeros gives 0/0, and that NaN carries into the whole result.
    return std::fabs(y[i] - f[i]) / (std::fabs(y[i]) + std::fabs(f[i]));
  });
  return 2.0 * s / y.size();
}

double timelineStep(Series timeline) { return timeline[1] - timeline[0]; }

}  // namespace kelvo
