/*
 * Solves two Pareto families through ln(1 - p), which is the shape times a logarithm containing
 * the scale. The first kind is closed in form throughout. The second needs a root search on the
 * scale when two pairs are given, after which the shape follows. Both solvers reject non-positive
 * given parameters, prefer two pairs over given values, and finish with statusOfSolution.
 */
#include "kelvomod/uncertainty/alt/ParetoSolvers.h"

#include "kelvomod/numeric/solvers/RootBracketing.h"
#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/uncertainty/alt/AltSolverChecks.h"

#include <cmath>

namespace kelvo {
namespace {

// ratio ln(1 + x2 / b) - ln(1 + x1 / b) for a trial scale b, with ratio
// ln(1 - p1) / ln(1 - p2).
struct Pareto2ScaleResidual {
  double ratio;
  double x1;
  double x2;
};

double pareto2ScaleResidual(void* context, double b) {
  const auto& r = *static_cast<const Pareto2ScaleResidual*>(context);
  // Each pair gives ln(1 - p) = -shape ln(1 + x / b), so the quotient of the two logarithms no
  // longer contains the shape. The residual is that equation multiplied out.
  return r.ratio * log1pSafe(r.x2 / b) - log1pSafe(r.x1 / b);
}

}  // namespace

void paretoFromTwoPercentiles(double p1, double p2, double x1, double x2, double& scale,
                              double& shape) {
  const double l1 = log1pSafe(-p1);
  // From ln(1 - p) = shape ln(scale / x), subtraction removes the scale. For (0.75, 2) and
  // (0.9375, 4) this is -1.386 / -0.693 = 2, and the next line gives the scale 2 * 0.5 = 1.
  shape = (log1pSafe(-p2) - l1) / std::log(x1 / x2);
  scale = x1 * std::exp(l1 / shape);
}

double paretoScaleFromPercentile(double p, double x, double shape) {
  return x * std::exp(log1pSafe(-p) / shape);
}

double paretoShapeFromPercentile(double p, double x, double scale) {
  // For x above the scale both logarithms are negative, which makes the shape positive.
  return log1pSafe(-p) / std::log(scale / x);
}

void pareto2FromTwoPercentiles(double p1, double p2, double x1, double x2, double& scale,
                               double& shape) {
  const double l2 = log1pSafe(-p2);
  Pareto2ScaleResidual residual{log1pSafe(-p1) / l2, x1, x2};
  double lo = 0.1;
  double hi = 1.1;
  if (!bracketRootGolden(lo, hi, &residual, pareto2ScaleResidual, 1)) {
    scale = shape = kAltUnsolved;
    return;
  }
  scale = solveIllinois(lo, hi, &residual, pareto2ScaleResidual);
  // The second pair fixes the shape; at the root found above the first pair yields the same one.
  shape = l2 / -log1pSafe(x2 / scale);
}

double pareto2ShapeFromPercentile(double p, double x, double scale) {
  return log1pSafe(-p) / -log1pSafe(x / scale);
}

double pareto2ScaleFromPercentile(double p, double x, double shape) {
  // Inverts 1 + x / scale = (1 - p)^(-1 / shape). With p = 0.75 and shape 2 the power is 2, so the
  // scale equals x.
  return x / expm1Safe(log1pSafe(-p) / -shape);
}

// The shape comes first here but the scale first in paretoFromTwoPercentiles; both are plain
// doubles, so the compiler does not notice a swap.
AltSolverStatus solveParetoAlt(double p1, double x1, double p2, double x2, double& shape,
                               double& scale) {
  if (!checkPercentilePairs(p1, x1, p2, x2)) return AltSolverStatus::pairsRejected;
  if ((isGiven(shape) && shape <= 0) || (isGiven(scale) && scale <= 0))
    return AltSolverStatus::notPositive;
  if (isGiven(x1) && isGiven(x2))
    paretoFromTwoPercentiles(p1, p2, x1, x2, scale, shape);
  else if (isGiven(x1) && isGiven(shape))
    scale = paretoScaleFromPercentile(p1, x1, shape);
  else if (isGiven(x1) && isGiven(scale))
    shape = paretoShapeFromPercentile(p1, x1, scale);
  else if (!isGiven(shape) || !isGiven(scale))
    return AltSolverStatus::underdetermined;
  return statusOfSolution({shape, scale});
}

AltSolverStatus solvePareto2Alt(double p1, double x1, double p2, double x2, double& scale,
                                double& shape) {
  if (!checkPercentilePairs(p1, x1, p2, x2)) return AltSolverStatus::pairsRejected;
  if ((isGiven(scale) && scale <= 0) || (isGiven(shape) && shape <= 0))
    return AltSolverStatus::notPositive;
  if (isGiven(x1) && isGiven(x2))
    pareto2FromTwoPercentiles(p1, p2, x1, x2, scale, shape);
  else if (isGiven(x1) && isGiven(scale))
    shape = pareto2ShapeFromPercentile(p1, x1, scale);
  else if (isGiven(x1) && isGiven(shape))
    scale = pareto2ScaleFromPercentile(p1, x1, shape);
  else if (!isGiven(scale) || !isGiven(shape))
    return AltSolverStatus::underdetermined;
  return statusOfSolution({scale, shape});
}

}  // namespace kelvo
