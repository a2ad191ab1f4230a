/*
 * Tolerance tests on doubles, and integer and parity tests that rest on one fraction check.
 */
#include "kelvomod/runtime/NumericPredicates.h"

#include <cmath>

namespace kelvo {
namespace {

// An infinity has fraction 0 and so passes as integral and even; NaN's fraction is NaN, which
// differs from 0, so NaN passes as odd.
bool hasFraction(double x) {
  double whole;
  return std::modf(x, &whole) != 0;
}

}  // namespace

bool approxEqual(double a, double b) {
  // |a - b| / |a| < epsilon, without dividing by a zero a.
  if (std::fabs(a - b) < kNearEpsilon * std::fabs(a)) return true;
  // Needed for a zero a, whose relative bound is 0: approxEqual(0, 1e-9) holds only here.
  return std::fabs(a) < kNearEpsilon && std::fabs(b) < kNearEpsilon;
}

bool nearInteger(double x, std::int32_t n) {
  const double target = n;
  return target - kNearEpsilon < x && x < target + kNearEpsilon;
}

bool isIntegral(double x) { return !hasFraction(x); }

bool isEvenNumber(double x) { return !hasFraction(std::floor(x) / 2); }

bool isOddNumber(double x) { return hasFraction(std::floor(x) / 2); }

// Outside -1 to 1 the arc sine is NaN.
double mathOfInteger(std::int32_t n) { return std::asin(static_cast<double>(n)); }

}  // namespace kelvo
