/*
 * Evaluates I_x(a, b) as a prefactor, formed in logarithms so that large gamma values do not
 * overflow, times a continued fraction. The fraction is expanded for the tail on which it settles
 * quickly, the other coming by subtraction from 1. If it does not settle, its NaN reaches value
 * and the finiteness test turns it into false.
 */
#include "kelvomod/numeric/special/IncompleteBetaFraction.h"

#include "kelvomod/numeric/special/ContinuedFraction.h"
#include "kelvomod/numeric/special/FractionGuard.h"
#include "kelvomod/numeric/special/GammaFunctions.h"

#include <cmath>
#include <limits>

namespace kelvo {

double incompleteBetaFraction(double a, double b, double x) {
  double c = 1.0;
  double d = 1.0 / guardedDenominator(1.0 - (a + b) * x / (a + 1.0));
  double h = d;
  // Bounded so that arguments outside the function's domain (NaN, infinite
  // shapes) cannot keep it from returning.
  for (int m = 1; m <= kSeriesTermLimit; ++m) {
    const double m2 = 2.0 * m;
    double aa = m * (b - m) * x / ((a - 1.0 + m2) * (a + m2));
    d = 1.0 / guardedDenominator(1.0 + aa * d);
    c = guardedDenominator(1.0 + aa / c);
    h *= d * c;
    aa = -(a + m) * (a + b + m) * x / ((a + m2) * (a + 1.0 + m2));
    d = 1.0 / guardedDenominator(1.0 + aa * d);
    c = guardedDenominator(1.0 + aa / c);
    const double del = d * c;
    h *= del;
    if (std::fabs(del - 1.0) < kFractionTolerance) return h;
  }
  return std::numeric_limits<double>::quiet_NaN();
}

bool incompleteBeta(double a, double b, double x, double& value) {
  if (x < 0.0 || x > 1.0) return false;
  if (x == 1.0 || x == 0.0) {
    value = x;
    return true;
  }
  const double bt = std::exp(logGamma(a + b) - logGamma(a) - logGamma(b) + a * std::log(x) +
                             b * std::log(1.0 - x));
  // Past the threshold I_x(a, b) = 1 - I_(1-x)(b, a) is used: a = 2, b = 3 gives 3/7, so x = 0.5
  // takes the fraction of (3, 2, 0.5).
  if (x < (a + 1.0) / (a + b + 2.0)) value = bt * incompleteBetaFraction(a, b, x) / a;
  else value = 1.0 - bt * incompleteBetaFraction(b, a, 1.0 - x) / b;
  return std::isfinite(value);
}

}  // namespace kelvo
