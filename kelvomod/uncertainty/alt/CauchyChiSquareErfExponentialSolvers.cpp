#include "kelvomod/uncertainty/alt/CauchyChiSquareErfExponentialSolvers.h"

#include "kelvomod/numeric/solvers/RootBracketing.h"
#include "kelvomod/numeric/special/DiscreteHelpers.h"
#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/numeric/special/GammaFamilyHelpers.h"
#include "kelvomod/runtime/NumericPredicates.h"
#include "kelvomod/uncertainty/alt/AltSolverChecks.h"
#include "kelvomod/uncertainty/alt/NormalLogNormalSolvers.h"

#include <cmath>

namespace kelvo {
namespace {

// The standardised Cauchy quantile tan((p - 0.5) pi).
double cauchyStandardQuantile(double p) { return tanWrap((p - 0.5) * kPi); }

// The chi-square cumulative probability at x minus p, a function of the
// degrees of freedom that falls as they grow.
struct ChiSquareDfResidual {
  double p;
  double x;
};

double chiSquareDfResidual(void* context, double df) {
  const auto& r = *static_cast<const ChiSquareDfResidual*>(context);
  return chiSquareCdf(df, r.x) - r.p;
}

// The steps that widen the search for the degrees of freedom: doubling
// from 4 passes 1e300 well within this many, and halving from any start
// comes below 1e-300.
constexpr int kChiSquareDfSteps = 2100;

// The one-parameter solvers: the parameter from the percentile pair when
// one is given, else from the variance, else as given.
template <class FromPercentile, class FromVariance>
AltSolverStatus solveOneParameter(double p, double x, double stdev, double& parameter,
                                  FromPercentile fromPercentile, FromVariance fromVariance) {
  if (!checkPercentilePairs(p, x)) return AltSolverStatus::pairsRejected;
  if (isGiven(stdev) && stdev <= 0) return AltSolverStatus::notPositive;
  const double variance = square(stdev);
  if (isGiven(x))
    fromPercentile(p, x, parameter);
  else if (isGiven(variance))
    fromVariance(variance, parameter);
  else if (!isGiven(parameter))
    return AltSolverStatus::underdetermined;
  return statusOfSolution({parameter});
}

}  // namespace

void cauchyFromTwoPercentiles(double p1, double p2, double x1, double x2, double& mu,
                              double& lambda) {
  const double t1 = cauchyStandardQuantile(p1);
  lambda = (x2 - x1) / (cauchyStandardQuantile(p2) - t1);
  mu = x1 - lambda * t1;
}

void cauchyScaleFromPercentile(double p, double x, double mu, double& lambda) {
  lambda = (x - mu) / cauchyStandardQuantile(p);
}

void cauchyLocationFromPercentile(double p, double x, double lambda, double& mu) {
  mu = x - lambda * cauchyStandardQuantile(p);
}

void chiSquareDfFromPercentile(double p, double x, double& df) {
  df = kAltUnsolved;
  if (!(x > 0) || !isPercentileProbability(p)) return;
  const auto cdf = [x](double d) { return chiSquareCdf(d, x); };
  const double start = 2 * poissonInv(x / 2, 1 - p);
  double lo;
  double hi;
  if (cdf(start) > p) {
    lo = start;
    hi = start + 4;
    for (int i = 0; cdf(hi) > p; ++i) {
      if (i == kChiSquareDfSteps) return;
      lo = hi;
      hi *= 2;
    }
  } else {
    // Downwards the degrees of freedom stay positive: a start of 4 or less
    // goes on from half of it.
    hi = start;
    lo = start > 4 ? start - 4 : start / 2;
    for (int i = 0; cdf(lo) < p; ++i) {
      if (i == kChiSquareDfSteps) return;
      hi = lo;
      lo /= 2;
    }
  }
  ChiSquareDfResidual residual{p, x};
  df = solveIllinois(lo, hi, &residual, chiSquareDfResidual);
}

void chiSquareDfFromVariance(double variance, double& df) { df = variance / 2; }

void erfScaleFromPercentile(double p, double x, double& scale) {
  scale = (1 / normalStdevFromPercentile(p, x, 0)) * kInvSqrt2;
}

void erfScaleFromVariance(double variance, double& scale) {
  scale = kInvSqrt2 / std::sqrt(variance);
}

void exponentialMeanFromPercentile(double p, double x, double& mean) { mean = -x / log1pSafe(-p); }

void exponentialMeanFromVariance(double variance, double& mean) { mean = std::sqrt(variance); }

AltSolverStatus solveCauchyAlt(double p1, double x1, double p2, double x2, double& mu,
                               double& lambda) {
  if (!checkPercentilePairs(p1, x1, p2, x2)) return AltSolverStatus::pairsRejected;
  if (isGiven(lambda) && lambda <= 0) return AltSolverStatus::notPositive;
  if (isGiven(x1) && isGiven(x2))
    cauchyFromTwoPercentiles(p1, p2, x1, x2, mu, lambda);
  else if (isGiven(x1) && isGiven(mu))
    cauchyScaleFromPercentile(p1, x1, mu, lambda);
  else if (isGiven(x1) && isGiven(lambda))
    cauchyLocationFromPercentile(p1, x1, lambda, mu);
  else if (!isGiven(mu) || !isGiven(lambda))
    return AltSolverStatus::underdetermined;
  return statusOfSolution({mu, lambda});
}

AltSolverStatus solveChiSquareAlt(double p, double x, double stdev, double& df) {
  return solveOneParameter(p, x, stdev, df, chiSquareDfFromPercentile, chiSquareDfFromVariance);
}

AltSolverStatus solveErfAlt(double p, double x, double stdev, double& scale) {
  return solveOneParameter(p, x, stdev, scale, erfScaleFromPercentile, erfScaleFromVariance);
}

AltSolverStatus solveExponentialAlt(double p, double x, double stdev, double& mean) {
  return solveOneParameter(p, x, stdev, mean, exponentialMeanFromPercentile,
                           exponentialMeanFromVariance);
}

}  // namespace kelvo
