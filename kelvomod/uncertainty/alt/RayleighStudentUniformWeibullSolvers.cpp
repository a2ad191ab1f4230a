/*
 * Fills in the missing parameters of four distributions from percentile pairs, moments or
 * parameters already given. Each solver checks its inputs, then takes the first branch whose
 * inputs are present, so branch order decides what wins when too much is given. The parameter
 * references carry input as well as output, and a given value may be overwritten. Closed forms are
 * used where the equation inverts; otherwise a residual and its context go to searchPositiveRoot,
 * whose kAltUnsolved must be tested before further arithmetic.
 */
#include "kelvomod/uncertainty/alt/RayleighStudentUniformWeibullSolvers.h"

#include "kelvomod/numeric/solvers/RootBracketing.h"
#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/numeric/special/GammaFunctions.h"
#include "kelvomod/numeric/special/StudentHelpers.h"
#include "kelvomod/runtime/NumericPredicates.h"
#include "kelvomod/uncertainty/alt/AltSolverChecks.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelvo {
namespace {

// 1 - 1/e: the Weibull probability at x = scale for every shape.
constexpr double kWeibullProbabilityAtScale = 0.6321205588285577;

// ln(-ln(1 - p)).
double weibullLogLogSurvival(double p) { return std::log(-log1pSafe(-p)); }

double gammaOf(double y) { return std::exp(logGamma(y)); }

// The root of f from [lo, hi] widened (lower end kept positive), or
// kAltUnsolved without a bracket.
double searchPositiveRoot(double lo, double hi, void* context, ResidualFunction f) {
  if (!bracketRootGolden(lo, hi, context, f, 1)) return kAltUnsolved;
  return solveIllinois(lo, hi, context, f);
}

}  // namespace

// Inverts p = 1 - exp(-x^2 / (2 scale^2)). For p = 0.5 and x = 1 the divisor is sqrt(2 * 0.6931) =
// 1.1774, so the scale is 0.8493.
double rayleighScaleFromPercentile(double p, double x) {
  return x / (std::sqrt(2.0) * std::sqrt(-log1pSafe(-p)));
}

double rayleighScaleFromMean(double mean) {
  return mean * std::sqrt(2.0) / std::sqrt(std::numbers::pi);
}

// Inverts variance = scale^2 (4 - pi) / 2; a variance of 1 gives a scale of about 1.526.
double rayleighScaleFromVariance(double variance) {
  return std::sqrt(2 * variance / (4 - std::numbers::pi));
}

AltSolverStatus solveRayleighAlt(double p1, double x1, double mean, double stdev, double& scale) {
  if (!checkPercentilePairs(p1, x1)) return AltSolverStatus::pairsRejected;
  // Must come before the squaring, which loses the sign: -2 would pass on as a variance of 4.
  if (isGiven(stdev) && stdev <= 0) return AltSolverStatus::notPositive;
  // The chain tests isGiven on the square, so an absent stdev must still count as absent once
  // squared.
  const double variance = square(stdev);
  if (isGiven(p1))
    scale = rayleighScaleFromPercentile(p1, x1);
  else if (isGiven(mean))
    scale = rayleighScaleFromMean(mean);
  else if (isGiven(variance))
    scale = rayleighScaleFromVariance(variance);
  else if (!isGiven(scale))
    return AltSolverStatus::underdetermined;
  return statusOfSolution({scale});
}

double studentPercentileResidual(void* context, double df) {
  const auto& r = *static_cast<const PercentileMomentContext*>(context);
  if (df <= 0) return kAltUnsolved;
  return studentCdf(df, r.x) - r.p;
}

// The CDF at a fixed x > 0 climbs from 0.5 towards the normal value as df grows, so x = 2 can only
// meet a p between 0.5 and about 0.977. At x = 0 it is 0.5 for every df, which leaves nothing to
// search.
double studentDfFromPercentile(double p, double x) {
  PercentileMomentContext residual{p, x, 0};
  return searchPositiveRoot(0.1, 10, &residual, studentPercentileResidual);
}

AltSolverStatus solveStudentAlt(double p1, double x1, double& df) {
  if (!checkPercentilePairs(p1, x1)) return AltSolverStatus::pairsRejected;
  if (isGiven(p1))
    df = studentDfFromPercentile(p1, x1);
  else if (!isGiven(df))
    return AltSolverStatus::underdetermined;
  return statusOfSolution({df});
}

// The quantile is a straight line in p, extended here to p = 0. Pairs (0.25, 2) and (0.75, 4) give
// lower = (1.5 - 1) / 0.5 = 1, then upper = (2 - 1) / 0.25 + 1 = 5. Equal probabilities would
// divide by zero.
void uniformFromTwoPercentiles(double p1, double p2, double x1, double x2, double& lower,
                               double& upper) {
  lower = (x1 * p2 - x2 * p1) / (p2 - p1);
  upper = uniformUpperFromPercentile(p1, x1, lower);
}

double uniformUpperFromPercentile(double p, double x, double lower) {
  return (x - lower) / p + lower;
}

double uniformLowerFromPercentile(double p, double x, double upper) {
  return (x - upper * p) / (1 - p);
}

AltSolverStatus solveUniformAlt(double p1, double x1, double p2, double x2, double& lower,
                                double& upper) {
  if (!checkPercentilePairs(p1, x1, p2, x2)) return AltSolverStatus::pairsRejected;
  if (isGiven(lower) && isGiven(upper) && lower >= upper) return AltSolverStatus::notPositive;
  // Two pairs override any given bounds. With one pair and both bounds given, lower is kept and
  // upper is recomputed.
  if (isGiven(x1) && isGiven(x2))
    uniformFromTwoPercentiles(p1, p2, x1, x2, lower, upper);
  else if (isGiven(x1) && isGiven(lower))
    upper = uniformUpperFromPercentile(p1, x1, lower);
  else if (isGiven(x1) && isGiven(upper))
    lower = uniformLowerFromPercentile(p1, x1, upper);
  else if (!isGiven(lower) || !isGiven(upper))
    return AltSolverStatus::underdetermined;
  return statusOfSolution({lower, upper});
}

void weibullFromTwoPercentiles(double p1, double p2, double x1, double x2, double& shape,
                               double& scale) {
  // ln(-ln(1 - p)) is linear in ln x with the shape as slope. Pairs (0.5, 1) and (0.9375, 2) give
  // ln(4) / ln(2) = 2, and then a scale of 1.2011.
  shape = (weibullLogLogSurvival(p2) - weibullLogLogSurvival(p1)) / std::log(x2 / x1);
  scale = weibullScaleFromPercentile(p1, x1, shape);
}

double weibullScaleFromPercentile(double p, double x, double shape) {
  return x / std::pow(-log1pSafe(-p), 1 / shape);
}

// Positive only when p lies on the same side of 1 - 1/e as x does of the scale; x equal to the
// scale makes the divisor zero.
double weibullShapeFromPercentile(double p, double x, double scale) {
  return weibullLogLogSurvival(p) / std::log(x / scale);
}

double weibullScaleFromVariance(double variance, double shape) {
  const double k = shape;
  // Uses Gamma(1 + y) = y Gamma(y) on the usual variance formula. Shape 1 reduces the bracket to 2
  // - 1, so a variance of 4 gives a scale of 2.
  return std::sqrt(variance * k / (2 * gammaOf(2 / k) - square(gammaOf(1 / k)) / k));
}

double weibullScaleVarianceResidual(void* context, double shape) {
  const double target = *static_cast<const double*>(context);
  if (shape <= 0) return kAltUnsolved;
  const double k = shape;
  return (2 * gammaOf(2 / k) - square(gammaOf(1 / k)) / k) / k - target;
}

double weibullShapeFromVariance(double variance, double scale) {
  // Dividing by the squared scale leaves an equation in the shape alone; a variance of 4 with
  // scale 2 has target 1, met at shape 1.
  double target = variance / square(scale);
  return searchPositiveRoot(0.1, 10, &target, weibullScaleVarianceResidual);
}

double weibullShapeFromMean(double mean, double scale) {
  // mean / scale equals Gamma(1 + 1 / shape), so c is 1 + 1 / shape. A ratio of 2 gives c = 3 and
  // shape 0.5.
  const double c = logGammaInverse(std::log(mean / scale));
  return c == kAltUnsolved ? kAltUnsolved : 1 / (c - 1);
}

double weibullScaleFromMean(double mean, double shape) { return mean * shape / gammaOf(1 / shape); }

double weibullPercentileMeanResidual(void* context, double shape) {
  const auto& r = *static_cast<const PercentileMomentContext*>(context);
  if (shape <= 0) return kAltUnsolved;
  // The scale is eliminated as mean / Gamma(1 + 1 / shape) and the percentile equation compared in
  // logarithms, which stay finite at shape 0.001, where Gamma(1001) would overflow.
  return shape * (std::log(r.x / r.moment) + logGamma(1 + 1 / shape)) - weibullLogLogSurvival(r.p);
}

void weibullFromPercentileAndMean(double p, double x, double mean, double& shape, double& scale) {
  PercentileMomentContext residual{p, x, mean};
  shape = searchPositiveRoot(0.001, 1, &residual, weibullPercentileMeanResidual);
  if (shape == kAltUnsolved) {
    scale = kAltUnsolved;
    return;
  }
  // Both forms mean mean / Gamma(1 + 1 / shape); above shape 1 it is computed through the
  // reciprocal of Gamma instead.
  scale =
      shape <= 1 ? mean / gammaOf(1 + 1 / shape) : mean * (reciprocalGammaMinusOne(1 / shape) + 1);
}

double weibullMeanVarianceResidual(void* context, double shape) {
  const double target = *static_cast<const double*>(context);
  if (shape <= 0) return kAltUnsolved;
  // E[X^2] / mean^2, in which the scale cancels. Subtracting logarithms first keeps the ratio
  // finite even where Gamma(1 + 2 / shape) alone would overflow.
  return std::exp(logGamma(1 + 2 / shape) - 2 * logGamma(1 + 1 / shape)) - target;
}

void weibullFromMeanAndVariance(double mean, double variance, double& shape, double& scale) {
  // A mean of 2 and variance of 4 give target 2, hence shape 1 and scale 2.
  double target = 1 + variance / square(mean);
  shape = searchPositiveRoot(0.1, 10, &target, weibullMeanVarianceResidual);
  scale = shape == kAltUnsolved ? kAltUnsolved : mean / gammaOf(1 + 1 / shape);
}

double weibullPercentileVarianceResidual(void* context, double scale) {
  const auto& r = *static_cast<const PercentileMomentContext*>(context);
  if (scale <= 0) return kAltUnsolved;
  // Each trial scale gets the shape that meets the percentile exactly, leaving only the variance
  // to match.
  const double k = weibullShapeFromPercentile(r.p, r.x, scale);
  if (k <= 0) return kAltUnsolved;
  const double c = logGamma(1 + 2 / k);
  const double d = 2 * logGamma(1 + 1 / k);
  // exp(c) - exp(d) is the variance at scale 1. Factoring out the smaller exponential and using
  // expm1 keeps digits when a large shape brings c and d close together.
  const double e = c >= d ? expm1Safe(c - d) : -expm1Safe(d - c);
  return square(scale) * std::exp(std::min(c, d)) * e - r.moment;
}

void weibullFromPercentileAndVariance(double p, double x, double variance, double& shape,
                                      double& scale) {
  double lo;
  double hi;
  // Above 1 - 1/e the scale must lie below x, otherwise above it; the 5% margin avoids ln(x /
  // scale) = 0. With x = 20, p = 0.9 starts from [0.1, 10] and p = 0.5 from [21, 42].
  if (p > kWeibullProbabilityAtScale) {
    hi = std::min(10.0, 0.95 * x);
    lo = std::min(0.1, 0.5 * hi);
  } else {
    lo = 1.05 * x;
    hi = std::max(10.0, 2 * lo);
  }
  PercentileMomentContext residual{p, x, variance};
  scale = searchPositiveRoot(lo, hi, &residual, weibullPercentileVarianceResidual);
  shape = scale == kAltUnsolved ? kAltUnsolved : weibullShapeFromPercentile(p, x, scale);
}

AltSolverStatus solveWeibullAlt(double p1, double x1, double p2, double x2, double mean,
                                double stdev, double& shape, double& scale) {
  if (!checkPercentilePairs(p1, x1, p2, x2)) return AltSolverStatus::pairsRejected;
  if ((isGiven(shape) && shape <= 0) || (isGiven(scale) && scale <= 0) ||
      (isGiven(stdev) && stdev <= 0))
    return AltSolverStatus::notPositive;
  const double variance = square(stdev);
  const bool one = isGiven(x1);
  // With one pair, shape and scale all given, the shape is kept and the scale recomputed. Given a
  // shape or scale but no pair, stdev takes precedence and the mean goes unused.
  if (one && isGiven(x2))
    weibullFromTwoPercentiles(p1, p2, x1, x2, shape, scale);
  else if (one && isGiven(shape))
    scale = weibullScaleFromPercentile(p1, x1, shape);
  else if (one && isGiven(scale))
    shape = weibullShapeFromPercentile(p1, x1, scale);
  else if (isGiven(variance) && isGiven(shape))
    scale = weibullScaleFromVariance(variance, shape);
  else if (isGiven(variance) && isGiven(scale))
    shape = weibullShapeFromVariance(variance, scale);
  else if (isGiven(mean) && isGiven(scale))
    shape = weibullShapeFromMean(mean, scale);
  else if (isGiven(mean) && isGiven(shape))
    scale = weibullScaleFromMean(mean, shape);
  else if (one && isGiven(mean))
    weibullFromPercentileAndMean(p1, x1, mean, shape, scale);
  else if (isGiven(mean) && isGiven(variance))
    weibullFromMeanAndVariance(mean, variance, shape, scale);
  else if (one && isGiven(variance))
    weibullFromPercentileAndVariance(p1, x1, variance, shape, scale);
  else if (!isGiven(shape) || !isGiven(scale))
    return AltSolverStatus::underdetermined;
  return statusOfSolution({shape, scale});
}

}  // namespace kelvo
