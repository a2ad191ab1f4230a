#include "kelvomod/numeric/special/InverseGaussianHelpers.h"

#include <cmath>

#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/numeric/special/ErrorFunctions.h"
#include "kelvomod/numeric/special/GammaFamilyHelpers.h"

namespace kelvo {
namespace {

// Doubling or halving a positive double more often than this leaves the
// range of doubles.
constexpr int kScaleStepLimit = 2200;
constexpr double kBisectionWidth = 2.220446049250313e-14;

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
  return std::exp(-(lambda / (2.0 * x)) * d * d + 0.5 * (std::log(lambda) - 3.0 * std::log(x)) - kLnSqrtTwoPi);
}

double invGaussInv(double mean, double lambda, double p) {
  if (p == 0.0) return 0.0;
  if (p == 1.0) return kDoubleMax;
  if (!(p > 0.0 && p < 1.0)) return std::nan("");
  const double phi = lambda / mean;
  double x;
  if (phi > 5.0) {
    x = mean * std::exp(normalInvStd(p) / std::sqrt(phi) - 0.5 / phi);
  } else if (p >= 0.9) {
    x = (3.0 * mean * mean / (4.0 * lambda)) * chiSquareInv(8.0 * lambda / (9.0 * mean), p) + mean / 3.0;
  } else {
    const double a = (3.0 * lambda + 8.0 * mean) / (lambda + 2.0 * mean) / (4.0 * lambda);
    const double s = lambda + 2.0 * mean;
    const double t = 8.0 * mean + 3.0 * lambda;
    const double b = 8.0 * s * s * s / mean / (t * t);
    const double c = (lambda + 3.0 * mean) / (3.0 * lambda + 8.0 * mean) / mean;
    x = 1.0 / (a * chiSquareInv(b, 1.0 - p) + c);
  }
  double lo, hi;
  if (p > invGaussCdf(mean, lambda, x)) {
    lo = x;
    hi = 2.0 * x;
    for (int i = 0; i < kScaleStepLimit && invGaussCdf(mean, lambda, hi) < p; ++i) {
      lo = hi;
      hi *= 2.0;
    }
  } else {
    hi = x;
    lo = x / 2.0;
    for (int i = 0; i < kScaleStepLimit && invGaussCdf(mean, lambda, lo) > p; ++i) {
      hi = lo;
      lo /= 2.0;
    }
  }
  for (int i = 0; i < 10000; ++i) {
    const double mid = (lo + hi) / 2.0;
    const double width = hi - lo;
    // The last test ends the search once no double lies between the ends.
    if ((width <= kBisectionWidth && width <= kBisectionWidth * hi) || mid == lo || mid == hi) break;
    const double f = invGaussCdf(mean, lambda, mid);
    if (f == p) return mid;
    if (f < p) lo = mid;
    else hi = mid;
  }
  return (lo + hi) / 2.0;
}

}  // namespace kelvo
