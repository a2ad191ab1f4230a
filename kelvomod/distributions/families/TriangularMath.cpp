/*
 * Evaluates the triangular distribution through one record, whose cumulative field selects whether
 * cdf returns a probability or a density. The free functions settle x at or beyond the ends
 * themselves, build a record for the rest and turn a failed status into NaN. The moments need no
 * record and take the mode as their middle argument.
 */
#include "kelvomod/distributions/families/TriangularMath.h"

#include "kelvomod/numeric/NonFinite.h"

#include <cmath>
#include <limits>

namespace kelvo {

namespace {

// a^2 + b^2 + c^2 - ab - ac - bc.
double spread(double a, double c, double b) {
  return a * a + b * b + c * c - a * b - a * c - b * c;
}

// The record's value, NaN on a nonzero status.
double recordValue(const TriangularMath& record, double x, bool quantile) {
  double v = kNaN;
  const EvalStatus status = quantile ? record.quantile(x, &v) : record.cdf(x, &v);
  return status == kEvalOk ? v : kNaN;
}

}  // namespace

EvalStatus TriangularMath::cdf(double x, double* out) const {
  if (!(min <= mode && mode <= max)) return kEvalOutOfRange;
  const double width = max - min;
  double v;
  // The end tests come first so that a mode on an end never leads to a division by zero: with mode
  // = min, each x inside the triangle takes the upper side.
  if (cumulative != 0.0) {
    if (x <= min) v = 0.0;
    else if (x >= max) v = 1.0;
    else if (x <= mode) v = (x - min) * (x - min) / (width * (mode - min));
    else v = 1.0 - (max - x) * (max - x) / (width * (max - mode));
  } else {
    if (x <= min || x >= max) v = 0.0;
    else if (x < mode) v = 2.0 * (x - min) / (width * (mode - min));
    else v = 2.0 * (max - x) / (width * (max - mode));
  }
  *out = v;
  return std::isfinite(v) ? kEvalOk : kEvalRejected;
}

// On 0, 10 with mode 2 the sides meet at p = 0.2. Then p = 0.05 gives 0 + sqrt(10 * 0.05 * 2) = 1,
// and p = 0.55 gives 10 - sqrt(0.45 * 10 * 8) = 4.
EvalStatus TriangularMath::quantile(double p, double* out) const {
  if (!(p >= 0.0 && p <= 1.0) || !(min <= mode && mode <= max)) return kEvalOutOfRange;
  *out = triangleQuantileInside(min, mode, max, p);
  return kEvalOk;
}

double triangularMean(double a, double c, double b) { return (a + c + b) / 3.0; }

double triangularVariance(double a, double c, double b) { return spread(a, c, b) / 18.0; }

double triangularSkewness(double a, double c, double b) {
  return std::sqrt(2.0) * (a + b - 2.0 * c) * (2.0 * a - b - c) * (a - 2.0 * b + c) /
         (5.0 * std::pow(spread(a, c, b), 1.5));
}

double triangleDensity(double lo, double mode, double hi, double x) {
  if (x <= lo || x >= hi) return 0.0;
  return recordValue(TriangularMath{4, lo, hi, mode, 0}, x, false);
}

double triangleCumulative(double lo, double mode, double hi, double x) {
  if (x <= lo) return 0.0;
  if (x >= hi) return 1.0;
  return recordValue(TriangularMath{4, lo, hi, mode, 1}, x, false);
}

double triangleQuantile(double lo, double mode, double hi, double p) {
  return recordValue(TriangularMath{4, lo, hi, mode, 1}, p, true);
}

}  // namespace kelvo
