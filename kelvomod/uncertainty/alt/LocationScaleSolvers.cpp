/*
 * Solves two-parameter families by inverting x = location + scale q(p) algebraically, without
 * iteration. Four solvers share one pattern: check the pairs and the signs, compute the standard
 * quantile of p1, take the first branch whose quantities are given, and let statusOfSolution judge
 * the outcome. Two pairs take precedence and overwrite both parameters, even given ones. If both
 * parameters are given and no pair applies, they reach the final check unchanged.
 */
#include "kelvomod/uncertainty/alt/LocationScaleSolvers.h"

#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/numeric/special/ErrorFunctions.h"
#include "kelvomod/runtime/NumericPredicates.h"
#include "kelvomod/uncertainty/alt/AltSolverChecks.h"

#include <cmath>

namespace kelvo {
namespace {

constexpr double kTwoOverPi = 0.6366197723675814;

// Zero at the median: for p = 0.5 the tangent is tan(pi/4) = 1 and its logarithm 0.
double hypSecantQuantile(double p) { return kTwoOverPi * std::log(tanWrap(kPi * p / 2)); }

// The upper half is -ln(2(1 - p)), split so that log1pSafe takes p directly. The halves mirror
// each other: p = 0.25 gives ln 0.5 = -0.693 and p = 0.75 gives 0.693.
double laplaceQuantile(double p) { return p <= 0.5 ? std::log(2 * p) : -(log1pSafe(-p) + kLn2); }

// This is scale / (x - loc), the reciprocal of the standard quantile, so it falls as p rises.
double levyReciprocalQuantile(double p) {
  const double e = erfInv(1 - p);
  return 2 * e * e;
}

double logisticQuantile(double p) { return std::log(p) - log1pSafe(-p); }

}  // namespace

AltSolverStatus solveHypSecantAlt(double p1, double x1, double p2, double x2, double& loc,
                                  double& scale) {
  if (!checkPercentilePairs(p1, x1, p2, x2)) return AltSolverStatus::pairsRejected;
  if (isGiven(scale) && scale <= 0) return AltSolverStatus::notPositive;
  const double t1 = hypSecantQuantile(p1);
  if (isGiven(x1) && isGiven(x2)) {
    scale = (x2 - x1) / (hypSecantQuantile(p2) - t1);
    loc = x1 - t1 * scale;
  } else if (isGiven(x1) && isGiven(loc)) {
    scale = (x1 - loc) / t1;
  } else if (isGiven(x1) && isGiven(scale)) {
    loc = x1 - t1 * scale;
  } else if (!isGiven(loc) || !isGiven(scale)) {
    return AltSolverStatus::underdetermined;
  }
  return statusOfSolution({loc, scale});
}

AltSolverStatus solveLevyAlt(double p1, double x1, double p2, double x2, double& loc,
                             double& scale) {
  if (!checkPercentilePairs(p1, x1, p2, x2)) return AltSolverStatus::pairsRejected;
  if (isGiven(scale) && scale <= 0) return AltSolverStatus::notPositive;
  const double g1 = levyReciprocalQuantile(p1);
  if (isGiven(x1) && isGiven(x2)) {
    const double g2 = levyReciprocalQuantile(p2);
    // Both pairs satisfy g (x - loc) = scale, and equating them eliminates the scale. With g1 = 2,
    // x1 = 2, g2 = 1, x2 = 3, loc is (3 - 4) / (1 - 2) = 1 and the scale 2 (2 - 1) = 2.
    loc = (x2 * g2 - x1 * g1) / (g2 - g1);
    scale = g1 * (x1 - loc);
  } else if (isGiven(x1) && isGiven(loc)) {
    scale = g1 * (x1 - loc);
  } else if (isGiven(x1) && isGiven(scale)) {
    loc = x1 - scale / g1;
  } else if (!isGiven(loc) || !isGiven(scale)) {
    return AltSolverStatus::underdetermined;
  }
  return statusOfSolution({loc, scale});
}

AltSolverStatus solveLaplaceAlt(double p1, double x1, double p2, double x2, double stdev,
                                double& mean, double& scale) {
  if (!checkPercentilePairs(p1, x1, p2, x2)) return AltSolverStatus::pairsRejected;
  if (isGiven(stdev) && stdev <= 0) return AltSolverStatus::notPositive;
  // A stdev that is not given is NaN and stays NaN when squared, so isGiven(variance) below
  // answers for stdev.
  const double variance = square(stdev);
  const double l1 = laplaceQuantile(p1);
  if (isGiven(x1) && isGiven(x2)) {
    scale = (x2 - x1) / (laplaceQuantile(p2) - l1);
    mean = x1 - l1 * scale;
  } else if (isGiven(x1) && isGiven(variance)) {
    // The Laplace variance is 2 scale^2. This branch precedes the one for a given mean, so a pair
    // with both stdev and mean recomputes the mean.
    scale = std::sqrt(variance / 2);
    mean = x1 - scale * l1;
  } else if (isGiven(x1) && isGiven(mean)) {
    scale = (x1 - mean) / l1;
  } else if (isGiven(x1) && isGiven(scale)) {
    mean = x1 - scale * l1;
  } else if (isGiven(variance) && isGiven(mean)) {
    scale = std::sqrt(variance / 2);
  } else if (!isGiven(mean) || !isGiven(scale)) {
    return AltSolverStatus::underdetermined;
  }
  return statusOfSolution({mean, scale});
}

AltSolverStatus solveLogisticAlt(double p1, double x1, double p2, double x2, double stdev,
                                 double& mean, double& scale) {
  if (!checkPercentilePairs(p1, x1, p2, x2)) return AltSolverStatus::pairsRejected;
  if ((isGiven(scale) && scale <= 0) || (isGiven(stdev) && stdev <= 0))
    return AltSolverStatus::notPositive;
  const double variance = square(stdev);
  const double l1 = logisticQuantile(p1);
  if (isGiven(x1) && isGiven(x2)) {
    const double l2 = logisticQuantile(p2);
    scale = (x2 - x1) / (l2 - l1);
    // The second pair serves as well as the first, because the scale above puts both on the same
    // line.
    mean = x2 - scale * l2;
  } else if (isGiven(x1) && isGiven(mean)) {
    scale = (x1 - mean) / l1;
  } else if (isGiven(x1) && isGiven(scale)) {
    mean = x1 - scale * l1;
  } else if (isGiven(x1) && isGiven(variance)) {
    // The logistic variance is (pi scale)^2 / 3, solved here for the scale. Unlike in the Laplace
    // solver, a given mean is tried before the variance.
    scale = std::sqrt(3 * variance) / kPi;
    mean = x1 - scale * l1;
  } else if (isGiven(variance) && isGiven(mean)) {
    scale = std::sqrt(3 * variance) / kPi;
  } else if (!isGiven(mean) || !isGiven(scale)) {
    return AltSolverStatus::underdetermined;
  }
  return statusOfSolution({mean, scale});
}

}  // namespace kelvo
