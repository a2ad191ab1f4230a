/*
 * Computes factorials and binomial coefficients, going through logGamma where direct products
 * would grow too large. Each public function tests its arguments with inRange before truncating
 * them, so -0.5 is refused rather than taken as 0.
 */
#include "kelvomod/distributions/special/Factorials.h"

#include "kelvomod/numeric/special/GammaFunctions.h"

#include <cmath>
#include <limits>

namespace kelvo {

namespace {

constexpr double kIntLimit = 2147483647.0;
constexpr double kExactUpTo = 32.0;

// NaN fails both comparisons and so counts as out of range.
bool inRange(double x) { return x >= 0.0 && x < kIntLimit; }

}  // namespace

double factorial(double x) {
  if (!inRange(x)) return std::numeric_limits<double>::quiet_NaN();
  const double n = std::trunc(x);
  if (n > kExactUpTo) return std::exp(logGamma(n + 1.0));
  double product = 1.0;
  for (double i = 2.0; i <= n; i += 1.0) product *= i;
  return product;
}

bool factorialChecked(double x, double& value) {
  value = 1.0;
  if (!inRange(x)) return false;
  value = factorial(x);
  return true;
}

bool binomialCoefficient(double n, double k, double& value) {
  if (!inRange(n) || !inRange(k) || n < k) return false;
  n = std::trunc(n);
  k = std::trunc(k);
  // Subtracting logarithms avoids overflow of the separate factorials; rounding then removes the
  // small error of exp.
  value = std::floor(std::exp(logGamma(n + 1.0) - logGamma(k + 1.0) - logGamma(n - k + 1.0)) + 0.5);
  return std::isfinite(value);
}

}  // namespace kelvo
