/*
 * Finds the mean and lambda of an inverse Gaussian distribution from percentiles, the standard
 * deviation or the parameters themselves. Cases with a percentile run a bracketed root search on
 * the cumulative probability; the others use variance = mean^3 / lambda directly. With two
 * percentiles the search runs over the mean, and each trial fits lambda to the lower pair before
 * testing the upper one. A failed search returns kAltUnsolved, which must be checked before
 * another parameter is derived from it.
 */
#include "kelvomod/uncertainty/alt/InverseGaussianSolvers.h"

#include "kelvomod/numeric/solvers/RootBracketing.h"
#include "kelvomod/numeric/special/ErrorFunctions.h"
#include "kelvomod/numeric/special/GammaFamilyHelpers.h"
#include "kelvomod/numeric/special/InverseGaussianHelpers.h"
#include "kelvomod/uncertainty/alt/AltSolverChecks.h"

#include <algorithm>
#include <cmath>

namespace kelvo {
namespace {

// G(x; mean, lambda) - p for a trial of one parameter, the other fixed or
// tied to it; kAltUnsolved for a trial value <= 0.
enum class InvGaussTrial { lambda, mean, meanWithVariance };

// One residual serves three searches: the trial kind decides whether t stands for lambda or the
// mean, and what fixed holds. In the variance case lambda follows t as t^3 / fixed, so that the
// variance stays as given.
struct InvGaussResidual {
  InvGaussTrial trial;
  double p, x;
  double fixed;  // mean, lambda or variance
  double mean(double t) const { return trial == InvGaussTrial::lambda ? fixed : t; }
  double lambda(double t) const {
    if (trial == InvGaussTrial::lambda) return t;
    return trial == InvGaussTrial::mean ? fixed : t * t * t / fixed;
  }
};

double invGaussResidual(void* context, double t) {
  const auto& r = *static_cast<const InvGaussResidual*>(context);
  if (t <= 0) return kAltUnsolved;
  return invGaussCdf(r.mean(t), r.lambda(t), r.x) - r.p;
}

// The root of f from [lo, hi] widened, or kAltUnsolved without a bracket.
double invGaussSearch(double lo, double hi, void* context, ResidualFunction f) {
  if (!bracketRootGolden(lo, hi, context, f, 1)) return kAltUnsolved;
  return solveIllinois(lo, hi, context, f);
}

// G(xmax; mu, lambda(mu)) - pmax with lambda(mu) fitting (pmin, xmin); a
// NaN counts as +1.
struct InvGaussTwoPercentilesResidual {
  double pMin, xMin, pMax, xMax;
};

double invGaussTwoPercentilesResidual(void* context, double mean) {
  const auto& r = *static_cast<const InvGaussTwoPercentilesResidual*>(context);
  const double lambda = invGaussLambdaFromPercentile(r.pMin, r.xMin, mean);
  const double residual = invGaussCdf(mean, lambda, r.xMax) - r.pMax;
  // The comparisons of a root search are all false for NaN, whereas +1 reads as a probability that
  // is too high.
  return std::isnan(residual) ? 1.0 : residual;
}

}  // namespace

double invGaussLambdaFromPercentile(double p, double x, double mean) {
  // The start treats x as log-normal with the given mean and log-variance mean / lambda. With y =
  // sqrt(lambda / mean) this becomes a y^2 + b y + 1 = 0, whose roots are q / a and 1 / q.
  // Choosing the sign in q by that of b avoids subtracting nearly equal numbers.
  const double a = 2 * std::log(x / mean);
  const double b = -2 * normalInvStd(p);
  const double d = b * b - 4 * a;
  const double q = b > 0 ? -0.5 * (b + std::sqrt(d)) : -0.5 * (b - std::sqrt(d));
  const double r1 = (q / a) * (q / a);
  const double r2 = (1 / q) * (1 / q);
  const double m = r1 > r2 ? r1 : r2;
  double lo = 0.1;
  double hi = 10;
  // For x = 1, mean = 2 and p = 0.05 the larger squared root is about 7, so lambda is sought from
  // 12.6 to 15.4. A negative d makes m NaN, this test fails, and the general range 0.1 to 10
  // stays.
  if (m > 1) {
    lo = 0.9 * m * mean;
    hi = 1.1 * m * mean;
  }
  InvGaussResidual residual{InvGaussTrial::lambda, p, x, mean};
  return invGaussSearch(lo, hi, &residual, invGaussResidual);
}

double invGaussMeanFromPercentile(double p, double x, double lambda) {
  InvGaussResidual residual{InvGaussTrial::mean, p, x, lambda};
  return invGaussSearch(0.1, 10, &residual, invGaussResidual);
}

void invGaussFromPercentileAndVariance(double p, double x, double variance, double& lambda,
                                       double& mean) {
  InvGaussResidual residual{InvGaussTrial::meanWithVariance, p, x, variance};
  mean = invGaussSearch(0.1, 10, &residual, invGaussResidual);
  // Without the test, lambda would be computed from the failure marker as if it were a mean.
  lambda = mean == kAltUnsolved ? kAltUnsolved : residual.lambda(mean);
}

void invGaussFromTwoPercentiles(double p1, double p2, double x1, double x2, double& lambda,
                                double& mean) {
  const double c1 = chiSquareInv(1, 1 - p1);
  const double c2 = chiSquareInv(1, 1 - p2);
  // lambda (x - mean)^2 / (mean^2 x) follows a chi-square law with one degree of freedom. Dividing
  // that relation for the two pairs cancels lambda and leaves h as the ratio of the distances of
  // x2 and x1 from the mean, which the next step solves for the mean.
  const double h = std::sqrt(x2 * c2 / (x1 * c1));
  double start = (h * x1 - x2) / (h - 1);
  // Linear interpolation to p = 0.5: the pairs (0.1, 2) and (0.9, 10) give 6. A start below 12 is
  // then raised to 12, and the search begins on 6 to 24.
  const double median = x1 + (0.5 - p1) * (x1 - x2) / (p1 - p2);
  if (2 * median > start) start = 2 * median;
  const bool firstIsLower = p1 < p2;
  InvGaussTwoPercentilesResidual residual{firstIsLower ? p1 : p2, firstIsLower ? x1 : x2,
                                          firstIsLower ? p2 : p1, firstIsLower ? x2 : x1};
  mean = invGaussSearch(0.5 * start, 2 * start, &residual, invGaussTwoPercentilesResidual);
  lambda = mean == kAltUnsolved ? kAltUnsolved
                                : invGaussLambdaFromPercentile(residual.pMin, residual.xMin, mean);
}

AltSolverStatus solveInvNormalAlt(double p1, double x1, double p2, double x2, double stdev,
                                  double& mean, double& lambda) {
  if (!checkPercentilePairs(p1, x1, p2, x2)) return AltSolverStatus::pairsRejected;
  if ((isGiven(lambda) && lambda <= 0) || (isGiven(mean) && mean <= 0) ||
      (isGiven(stdev) && stdev <= 0))
    return AltSolverStatus::notPositive;
  const double variance = stdev * stdev;
  const bool one = isGiven(p1);
  // The moment cases come before those with one percentile, so a variance and a mean together
  // leave a percentile unused. Mean 2 and variance 4 give lambda 8 / 4 = 2, and the cube root of 2
  // * 4 leads back to the mean.
  if (one && isGiven(p2))
    invGaussFromTwoPercentiles(p1, p2, x1, x2, lambda, mean);
  else if (isGiven(variance) && isGiven(mean))
    lambda = mean * mean * mean / variance;
  else if (isGiven(variance) && isGiven(lambda))
    mean = std::pow(lambda * variance, 1.0 / 3);
  else if (one && isGiven(mean))
    lambda = invGaussLambdaFromPercentile(p1, x1, mean);
  else if (one && isGiven(lambda))
    mean = invGaussMeanFromPercentile(p1, x1, lambda);
  else if (one && isGiven(variance))
    invGaussFromPercentileAndVariance(p1, x1, variance, lambda, mean);
  else if (!isGiven(mean) || !isGiven(lambda))
    return AltSolverStatus::underdetermined;
  return statusOfSolution({mean, lambda});
}

}  // namespace kelvo
