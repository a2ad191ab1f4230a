#include "kelvomod/numeric/special/InverseGaussianHelpers.h"

#include <cmath>

#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/numeric/special/ErrorFunctions.h"

namespace kelvo {
namespace {

// Enough steps for doubling from the least to the largest double and
// halving the bracket down to adjacent doubles; a few Halley steps suffice
// from the starting values.
constexpr int kHalleyStepLimit = 2200;

}  // namespace

double invGaussCdf(double mean, double lambda, double x) {
  if (x <= 0.0) return 0.0;
  const double phi = lambda / x;
  const double rho = x / mean;
  const double root = std::sqrt(phi / 2.0);
  const double e = root * (rho + 1.0);
  const double shift = 2.0 * lambda / mean;
  // e^shift erfc(e). Far out the exponents are combined before exponentiating:
  // e^(-e^2) alone may underflow while e^(shift - e^2) is still of order 1.
  const double t = std::fabs(e) > 4.0 ? erfcScaled(e) * std::exp(shift - e * e)
                                      : std::exp(shift + std::log(erfcRational(e)));
  return 0.5 * (t + erfcRational(-root * (rho - 1.0)));
}

double invGaussPdf(double mean, double lambda, double x) {
  if (x <= 0.0) return 0.0;
  const double d = x / mean - 1.0;
  return std::exp(-(lambda / (2.0 * x)) * d * d + 0.5 * (std::log(lambda) - 3.0 * std::log(x)) -
                  kLnSqrtTwoPi);
}

double invGaussInv(double mean, double lambda, double p) {
  if (p == 0.0) return 0.0;
  if (p == 1.0) return kDoubleMax;
  if (!(p > 0.0 && p < 1.0)) return std::nan("");
  // The start: the lognormal quantile of the same mean and variance.
  const double logVariance = log1pSafe(mean / lambda);
  double x = mean * std::exp(std::sqrt(logVariance) * normalInvStd(p) - 0.5 * logVariance);
  if (!(x > 0.0 && x < kDoubleMax)) x = mean;
  // Halley steps on F(x) - p inside the bracket (lo, hi) that the signs of
  // the residuals narrow; a step leaving the bracket is replaced by halving
  // it (or by doubling x while no upper end is known).
  double lo = 0.0;
  double hi = kInf;
  for (int i = 0; i < kHalleyStepLimit; ++i) {
    const double f = invGaussCdf(mean, lambda, x) - p;
    if (f == 0.0) return x;
    if (f < 0.0) lo = x;
    else hi = x;
    double step = f / invGaussPdf(mean, lambda, x);
    // The density's logarithmic derivative: -3/(2x) - lambda/(2 mean^2) + lambda/(2x^2).
    const double slope = (lambda / x - 3.0) / (2.0 * x) - lambda / (2.0 * mean * mean);
    // Halley's correction of the Newton step, taken while it is moderate.
    const double halley = 1.0 - 0.5 * step * slope;
    if (halley > 0.5 && halley < 2.0) step /= halley;
    double next = x - step;
    if (next > lo && next < hi) {
      if (std::fabs(step) <= kHalleySettledStep * x) return next;
    } else {
      next = hi == kInf ? 2.0 * x : 0.5 * (lo + hi);
      if (next == lo || next == hi) return next;  // no double left between the ends
    }
    x = next;
  }
  return x;
}

}  // namespace kelvo
