/*
 * Reduces each argument to a standard score, then evaluates it through the complementary error
 * function, the standard normal quantile or an exponential.
 */
#include "kelvomod/numeric/special/NormalHelpers.h"

#include <cmath>

#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/numeric/special/ErrorFunctions.h"

namespace kelvo {

double normalCdf(double x, double mean, double stdev) {
  const double z = (mean == 0.0 && stdev == 1.0) ? x : (x - mean) / stdev;
  return 0.5 * erfcRational(-z / kSqrt2);
}

double normalInv(double p, double mean, double stdev) { return mean + stdev * normalInvStd(p); }

// Uses the symmetry of the normal curve: the point with q above it mirrors the point with q below
// it. No 1 - q is formed, so a q of 1e-20 keeps its digits.
double normalInvUpper(double q, double mean, double stdev) {
  return mean - stdev * normalInvStd(q);
}

double normalPdf(double x, double mean, double stdev) {
  const double z = (x - mean) / stdev;
  return std::exp(-z * z / 2.0) / stdev * kInvSqrtTwoPi;
}

double lognormalCdf(double x, double mu, double sigma) {
  if (x <= 0.0) return 0.0;
  return 0.5 * erfcRational(-(std::log(x) - mu) / sigma * kInvSqrt2);
}

double lognormalPdf(double x, double mu, double sigma) {
  if (x <= 0.0) return 0.0;
  const double lx = std::log(x);
  const double d = lx - mu;
  return compensatedExp({-(d * d / (2.0 * sigma * sigma)), -std::log(sigma), -kLnSqrtTwoPi, -lx});
}

}  // namespace kelvo
