/*
 * Treats a sorted sample as a piecewise linear distribution. The three functions share one formula
 * for the probability of value i, so that the quantile undoes the cumulative probability between
 * the end values.
 */
#include "kelvomod/distributions/families/PlottingPositions.h"

#include "kelvomod/numeric/NonFinite.h"

namespace kelvo {

namespace {

// With n = 4 the first two positions are 0.7 / 4.4 = 0.159 and 1.7 / 4.4 = 0.386.
double plottingPosition(std::int32_t i, std::int32_t n) { return (i - 0.3) / (n + 0.4); }

}  // namespace

double plottingPositionCdf(std::int32_t n, const double* v, double x) {
  for (std::int32_t i = 1; i <= n; ++i) {
    if (x == v[i]) return plottingPosition(i, n);
    if (v[i] > x) {
      if (i == 1) return 0.0;
      const double lo = plottingPosition(i - 1, n);
      return lo + (x - v[i - 1]) / (v[i] - v[i - 1]) * (plottingPosition(i, n) - lo);
    }
  }
  return 1.0;
}

double plottingPositionDensity(std::int32_t n, const double* v, double x) {
  if (n < 2) return kNaN;
  // Neighbouring positions always differ by this amount.
  const double step = 1.0 / (n + 0.4);
  if (x == v[1]) return step / (v[2] - v[1]);
  for (std::int32_t i = 2; i <= n; ++i)
    if (x <= v[i]) return step / (v[i] - v[i - 1]);
  return 0.0;
}

double plottingPositionQuantile(std::int32_t n, const double* v, double p) {
  if (!(p >= 0.0 && p <= 1.0) || n <= 0) return kNaN;
  // A single value has c_1 = 0.5, and the two end tests answer every p.
  if (p <= plottingPosition(1, n)) return v[1];
  if (p >= plottingPosition(n, n)) return v[n];
  for (std::int32_t i = 2; i <= n; ++i) {
    const double c = plottingPosition(i, n);
    if (p == c) return v[i];
    if (c > p) {
      const double lo = plottingPosition(i - 1, n);
      return v[i - 1] + (p - lo) / (c - lo) * (v[i] - v[i - 1]);
    }
  }
  return v[n];
}

}  // namespace kelvo
