/*
 * Evaluates short closed formulas directly in double arithmetic.
 */
#include "kelvomod/numeric/special/SmallFunctions.h"

#include <cmath>

namespace kelvo {

double signum(double x) { return x < 0.0 ? -1.0 : x > 0.0 ? 1.0 : 0.0; }
double sqrtOfInt(int n) { return std::sqrt(static_cast<double>(n)); }
double powOfInt(int n, double x) { return std::pow(static_cast<double>(n), x); }
// Converting first matters for the least int, whose negation does not fit in an int.
double absOfInt(int n) { return std::fabs(static_cast<double>(n)); }
double logit(double x) { return std::log(x / (1.0 - x)); }
double expAffine(double a, double b, double c, double d) { return (std::exp(a * b) + c) * d; }

double cubicValue(double x, double c0, double c1, double c2, double c3) {
  // Horner's rule: x = 2 with c0..c3 = 1, 2, 3, 4 goes 11, 24, 49.
  return ((c3 * x + c2) * x + c1) * x + c0;
}

}  // namespace kelvo
