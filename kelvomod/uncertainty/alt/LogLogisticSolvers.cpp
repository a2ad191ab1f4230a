/*
 * Recovers location, scale and shape by working with the log odds L(p) = ln(1/p - 1), in which
 * ln((x - loc) / scale) equals -L / shape. solveLogLogisticAlt checks the input and picks a case.
 * Where the shape cannot be isolated, a residual free of the location is searched for its root,
 * and the remaining parameters then follow directly from that shape. The residual records live on
 * the caller's stack and reach the root finder as an untyped context.
 */
#include "kelvomod/uncertainty/alt/LogLogisticSolvers.h"

#include "kelvomod/numeric/solvers/RootBracketing.h"
#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/uncertainty/alt/AltSolverChecks.h"

#include <cmath>

namespace kelvo {
namespace {

// ln(1/p - 1), the log odds against p.
double logOddsAgainst(double p) { return log1pSafe(-p) - std::log(p); }

// u(p, s) = (1/p - 1)^(-1/s), the standard quantile.
double logLogisticUnitQuantile(double p, double shape) {
  // At p = 0.5 the log odds are 0 and the result is 1 for any shape, so loc + scale is the median.
  return std::exp(-logOddsAgainst(p) / shape);
}

// e(p, s) = u(p, s) - 1, formed without cancellation.
double logLogisticUnitQuantileMinusOne(double p, double shape) {
  // For a large shape the exponent is close to zero and the quantile close to 1, where subtracting
  // 1 afterwards would lose digits.
  return expm1Safe(-logOddsAgainst(p) / shape);
}

double logLogisticScaleFromTwoPercentiles(double p1, double p2, double x1, double x2,
                                          double shape) {
  // The location drops out of x2 - x1, and the two subtracted ones cancel, so the difference of e
  // equals the difference of u.
  return (x2 - x1) /
         (logLogisticUnitQuantileMinusOne(p2, shape) - logLogisticUnitQuantileMinusOne(p1, shape));
}

// A / B - (x3 - x1) / (x2 - x1) for a trial shape s, in which loc and
// scale cancel.
struct LogLogisticRatioResidual {
  double l12, l13, ratio;
};

double logLogisticRatioResidual(void* context, double s) {
  const auto& r = *static_cast<const LogLogisticRatioResidual*>(context);
  // Dividing u3 - u1 and u2 - u1 by u1 leaves exp((L1 - L3) / s) - 1 over exp((L1 - L2) / s) - 1,
  // which is why the record holds differences from the first pair.
  return expm1Safe(r.l13 / s) / expm1Safe(r.l12 / s) - r.ratio;
}

// e(p2, s) - e(p1, s) - (x2 - x1) / scale for a trial shape s.
struct LogLogisticSpreadResidual {
  double p1, p2, spread;
};

double logLogisticSpreadResidual(void* context, double s) {
  const auto& r = *static_cast<const LogLogisticSpreadResidual*>(context);
  return logLogisticUnitQuantileMinusOne(r.p2, s) - logLogisticUnitQuantileMinusOne(r.p1, s) -
         r.spread;
}

// The shape from [0.1, 1.1] widened, or kAltUnsolved without a bracket.
double logLogisticShapeSearch(void* context, ResidualFunction f) {
  double lo = 0.1;
  double hi = 1.1;
  if (!bracketRootGolden(lo, hi, context, f, 1)) return kAltUnsolved;
  return solveIllinois(lo, hi, context, f);
}

}  // namespace

void logLogisticFitThreePercentiles(double p1, double p2, double p3, double x1, double x2,
                                    double x3, double& shape, double& scale, double& loc) {
  const double l1 = logOddsAgainst(p1);
  LogLogisticRatioResidual residual{l1 - logOddsAgainst(p2), l1 - logOddsAgainst(p3),
                                    (x3 - x1) / (x2 - x1)};
  shape = logLogisticShapeSearch(&residual, logLogisticRatioResidual);
  // The marker has to be caught before any arithmetic, which would turn it into an
  // ordinary-looking scale and location.
  if (shape == kAltUnsolved) {
    scale = loc = kAltUnsolved;
    return;
  }
  scale = logLogisticScaleFromTwoPercentiles(p1, p2, x1, x2, shape);
  loc = x1 - scale * logLogisticUnitQuantile(p1, shape);
}

void logLogisticFitShapeLoc(double p1, double p2, double x1, double x2, double scale, double& shape,
                            double& loc) {
  LogLogisticSpreadResidual residual{p1, p2, (x2 - x1) / scale};
  shape = logLogisticShapeSearch(&residual, logLogisticSpreadResidual);
  loc = shape == kAltUnsolved ? kAltUnsolved : x1 - scale * logLogisticUnitQuantile(p1, shape);
}

AltSolverStatus solveLogLogisticAlt(double p1, double x1, double p2, double x2, double p3,
                                    double x3, double& loc, double& scale, double& shape) {
  if (!checkPercentilePairs(p1, x1, p2, x2, p3, x3)) return AltSolverStatus::pairsRejected;
  if ((isGiven(shape) && shape <= 0) || (isGiven(scale) && scale <= 0))
    return AltSolverStatus::notPositive;
  // Pairs are recognised here by their probabilities, and a second pair counts only together with
  // the first.
  const bool one = isGiven(p1);
  const bool two = one && isGiven(p2);
  if (two && isGiven(p3)) {
    logLogisticFitThreePercentiles(p1, p2, p3, x1, x2, x3, shape, scale, loc);
  } else if (two && isGiven(shape)) {
    scale = logLogisticScaleFromTwoPercentiles(p1, p2, x1, x2, shape);
    loc = x1 - scale * logLogisticUnitQuantile(p1, shape);
  } else if (two && isGiven(scale)) {
    logLogisticFitShapeLoc(p1, p2, x1, x2, scale, shape, loc);
  } else if (two && isGiven(loc)) {
    // Subtracting the two log equations removes the scale. With loc = 0, (0.5, 1) and (0.8, 2),
    // the log odds are 0 and -1.386, so the shape is 1.386 / 0.693 = 2 and the scale 1.
    shape = (logOddsAgainst(p1) - logOddsAgainst(p2)) / std::log((x2 - loc) / (x1 - loc));
    scale = (x1 - loc) * std::exp(logOddsAgainst(p1) / shape);
  } else if (one && isGiven(loc) && isGiven(scale)) {
    shape = -logOddsAgainst(p1) / std::log((x1 - loc) / scale);
  } else if (one && isGiven(loc) && isGiven(shape)) {
    scale = (x1 - loc) * std::exp(logOddsAgainst(p1) / shape);
  } else if (one && isGiven(scale) && isGiven(shape)) {
    loc = x1 - scale * logLogisticUnitQuantile(p1, shape);
  } else if (!isGiven(loc) || !isGiven(scale) || !isGiven(shape)) {
    return AltSolverStatus::underdetermined;
  }
  return statusOfSolution({shape, scale, loc});
}

}  // namespace kelvo
