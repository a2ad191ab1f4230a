/*
 * Reduces two Pearson families to distributions solved elsewhere: type V to the gamma through 1 /
 * x, type VI to the beta through x / (x + scale). Most cases are then a single call to a gamma or
 * beta routine. Type VI with an unknown scale and several pairs needs a root search in which one
 * pair, or two, is met exactly at each trial and the lowest pair supplies the residual. Both
 * solvers check the input, choose a branch by what is given, and let statusOfSolution classify the
 * result.
 */
#include "kelvomod/uncertainty/alt/PearsonSolvers.h"

#include "kelvomod/numeric/solvers/RootBracketing.h"
#include "kelvomod/numeric/special/BetaFamilyHelpers.h"
#include "kelvomod/numeric/special/IncompleteBeta.h"
#include "kelvomod/uncertainty/alt/AltSolverChecks.h"
#include "kelvomod/uncertainty/alt/BetaGeneralSolvers.h"
#include "kelvomod/uncertainty/alt/GammaSolvers.h"

#include <algorithm>

namespace kelvo {
namespace {

// The beta value y = x / (x + scale) of a Pearson VI value.
double pearson6BetaValue(double x, double scale) { return 1 / (1 + scale / x); }

// F(xLo) - pLo for a trial shape t, the scale reproducing (pHi, xHi) and
// the other shape given.
struct Pearson6ShapeResidual {
  // Says which of the two shapes the trial value stands for; givenShape fills the other role, so
  // one residual serves both searches.
  bool trialIsShape1;
  double givenShape;
  double pLo, pHi, xLo, xHi;
  double shape1(double t) const { return trialIsShape1 ? t : givenShape; }
  double shape2(double t) const { return trialIsShape1 ? givenShape : t; }
  double scale(double t) const {
    // Choosing the scale this way makes the upper pair hold for any trial shape, which reduces two
    // equations to one in t.
    return pearson6ScaleFromPercentile(pHi, xHi, shape1(t), shape2(t));
  }
};

double pearson6ShapeResidual(void* context, double t) {
  const auto& r = *static_cast<const Pearson6ShapeResidual*>(context);
  return fDistCdfScaled(r.shape1(t), r.shape2(t), r.scale(t), r.xLo) - r.pLo;
}

// Solves the trial shape; kAltUnsolved in shape and scale without a bracket.
void solvePearson6Shape(Pearson6ShapeResidual residual, double& shape, double& scale) {
  // The search starts from half to twice the given shape, so a given 3 starts it on [1.5, 6]; the
  // given shape must be positive, which solvePearson6Alt has checked.
  double lo = 0.5 * residual.givenShape;
  double hi = 2 * residual.givenShape;
  if (!bracketRootGolden(lo, hi, &residual, pearson6ShapeResidual, 1)) {
    shape = scale = kAltUnsolved;
    return;
  }
  shape = solveIllinois(lo, hi, &residual, pearson6ShapeResidual);
  // Recomputed from the final shape, so that the returned scale and shape belong together and meet
  // the upper pair.
  scale = residual.scale(shape);
}

// F(xMin) - pMin for a trial scale, the shapes fitting the middle and the
// upper pair.
struct Pearson6ScaleResidual {
  double pMin, pMid, pMax, xMin, xMid, xMax;
};

double pearson6ScaleResidual(void* context, double s) {
  const auto& r = *static_cast<const Pearson6ScaleResidual*>(context);
  double shape1;
  double shape2;
  // Every trial scale runs a complete two-pair shape fit, which makes this residual far dearer
  // than the closed-form ones.
  pearson6ShapesFromTwoPercentiles(r.pMid, r.pMax, r.xMid, r.xMax, s, shape1, shape2);
  // A failed inner fit is passed on as the marker itself, so the marker is not used as a shape in
  // the distribution function.
  if (shape1 == kAltUnsolved || shape2 == kAltUnsolved) return kAltUnsolved;
  return fDistCdfScaled(shape1, shape2, s, r.xMin) - r.pMin;
}

// The one of a, b, c strictly between the other two, tried in that order.
double middleOfThree(double a, double b, double c) {
  const double lo = std::min({a, b, c});
  const double hi = std::max({a, b, c});
  // For 3, 1, 2 the limits are 1 and 3, neither a nor b lies strictly inside, and c = 2 is
  // returned.
  if (a > lo && a < hi) return a;
  return b > lo && b < hi ? b : c;
}

}  // namespace

void pearson5FromTwoPercentiles(double p1, double p2, double x1, double x2, double& shape,
                                double& scale) {
  // The reciprocals below need positive values. The negated comparison also turns away NaN.
  if (!(x1 > 0) || !(x2 > 0)) {
    shape = scale = kAltUnsolved;
    return;
  }
  double s;
  // Taking reciprocals reverses order, so the lower tail at x becomes the upper tail at 1 / x. The
  // pair (0.1, 4) enters the gamma fit as (0.9, 0.25).
  fitGammaTwoPercentiles(1 - p1, 1 / x1, 1 - p2, 1 / x2, shape, s);
  // The gamma scale is the reciprocal of the Pearson V scale. The marker is tested first, because
  // its reciprocal would no longer be recognised as a failure.
  scale = s == kAltUnsolved ? kAltUnsolved : 1 / s;
}

double pearson5ScaleFromPercentile(double p, double x, double shape) {
  // Three inversions work together: the tail is flipped, the value is inverted, and the resulting
  // gamma scale is inverted back.
  return 1 / gammaScaleFromPercentile(1 - p, 1 / x, shape);
}

double pearson5ShapeFromPercentile(double p, double x, double scale) {
  if (!(x > 0)) return kAltUnsolved;
  return gammaShapeFromPercentile(1 - p, 1 / x, 1 / scale);
}

double pearson6ScaleFromPercentile(double p, double x, double shape1, double shape2) {
  // Solves x / (x + scale) = B for the scale, with B the beta quantile at p. With B = 0.25 and x =
  // 2 the scale is 2 * (4 - 1) = 6, and 2 / 8 gives 0.25 again.
  return x * (1 / betaIncInv(shape1, shape2, p) - 1);
}

double pearson6Shape2FromPercentile(double p, double x, double shape1, double scale) {
  // With the scale known, x maps to a fixed beta value in (0, 1), and the type VI shapes are the
  // beta's own shapes in the same order.
  return betaGenShape2FromPercentile(p, pearson6BetaValue(x, scale), 0, 1, shape1);
}

double pearson6Shape1FromPercentile(double p, double x, double shape2, double scale) {
  return betaGenShape1FromPercentile(p, pearson6BetaValue(x, scale), 0, 1, shape2);
}

void pearson6ShapesFromTwoPercentiles(double p1, double p2, double x1, double x2, double scale,
                                      double& shape1, double& shape2) {
  // The pairs go on in the order received; this routine does not sort them as the searches with a
  // given shape do.
  betaGenShapesFromTwoPercentiles(p1, p2, pearson6BetaValue(x1, scale),
                                  pearson6BetaValue(x2, scale), 0, 1, shape1, shape2);
}

void pearson6FromTwoPercentilesAndShape1(double p1, double p2, double x1, double x2, double shape1,
                                         double& shape2, double& scale) {
  // Probabilities and values are sorted separately, which keeps pairs intact as long as the larger
  // p belongs to the larger x: (0.9, 8) and (0.1, 2) become low (0.1, 2) and high (0.9, 8).
  solvePearson6Shape(
      {false, shape1, std::min(p1, p2), std::max(p1, p2), std::min(x1, x2), std::max(x1, x2)},
      shape2, scale);
}

void pearson6FromTwoPercentilesAndShape2(double p1, double p2, double x1, double x2, double shape2,
                                         double& shape1, double& scale) {
  solvePearson6Shape(
      {true, shape2, std::min(p1, p2), std::max(p1, p2), std::min(x1, x2), std::max(x1, x2)},
      shape1, scale);
}

void pearson6FitThreePercentiles(double p1, double p2, double p3, double x1, double x2, double x3,
                                 double& shape1, double& shape2, double& scale) {
  // Sorting gives each pair a fixed role: the middle and upper ones determine the shapes for a
  // trial scale, and the lowest one tests that scale.
  Pearson6ScaleResidual residual{std::min({p1, p2, p3}),    middleOfThree(p1, p2, p3),
                                 std::max({p1, p2, p3}),    std::min({x1, x2, x3}),
                                 middleOfThree(x1, x2, x3), std::max({x1, x2, x3})};
  double lo = 0.1;
  double hi = 10;
  if (!bracketRootGolden(lo, hi, &residual, pearson6ScaleResidual, 1)) {
    shape1 = shape2 = scale = kAltUnsolved;
    return;
  }
  scale = solveIllinois(lo, hi, &residual, pearson6ScaleResidual);
  // The shapes fitted during the search were local to the residual, so they are fitted once more
  // at the final scale.
  pearson6ShapesFromTwoPercentiles(residual.pMid, residual.pMax, residual.xMid, residual.xMax,
                                   scale, shape1, shape2);
}

AltSolverStatus solvePearson5Alt(double p1, double x1, double p2, double x2, double& shape,
                                 double& scale) {
  if (!checkPercentilePairs(p1, x1, p2, x2)) return AltSolverStatus::pairsRejected;
  if ((isGiven(shape) && shape <= 0) || (isGiven(scale) && scale <= 0))
    return AltSolverStatus::notPositive;
  if (isGiven(x1) && isGiven(x2))
    pearson5FromTwoPercentiles(p1, p2, x1, x2, shape, scale);
  else if (isGiven(x1) && isGiven(shape))
    scale = pearson5ScaleFromPercentile(p1, x1, shape);
  else if (isGiven(x1) && isGiven(scale))
    shape = pearson5ShapeFromPercentile(p1, x1, scale);
  else if (!isGiven(shape) || !isGiven(scale))
    return AltSolverStatus::underdetermined;
  return statusOfSolution({shape, scale});
}

AltSolverStatus solvePearson6Alt(double p1, double x1, double p2, double x2, double p3, double x3,
                                 double& shape1, double& shape2, double& scale) {
  if (!checkPercentilePairs(p1, x1, p2, x2, p3, x3)) return AltSolverStatus::pairsRejected;
  if ((isGiven(shape1) && shape1 <= 0) || (isGiven(shape2) && shape2 <= 0) ||
      (isGiven(scale) && scale <= 0))
    return AltSolverStatus::notPositive;
  const bool one = isGiven(x1);
  const bool two = one && isGiven(x2);
  // Cases with more pairs come first, and the searched parameters are overwritten even if given.
  // With two pairs, shape1 and scale all given, shape1 is held and the scale is solved anew.
  if (two && isGiven(x3))
    pearson6FitThreePercentiles(p1, p2, p3, x1, x2, x3, shape1, shape2, scale);
  else if (two && isGiven(shape1))
    pearson6FromTwoPercentilesAndShape1(p1, p2, x1, x2, shape1, shape2, scale);
  else if (two && isGiven(shape2))
    pearson6FromTwoPercentilesAndShape2(p1, p2, x1, x2, shape2, shape1, scale);
  else if (two && isGiven(scale))
    pearson6ShapesFromTwoPercentiles(p1, p2, x1, x2, scale, shape1, shape2);
  else if (one && isGiven(shape1) && isGiven(shape2))
    scale = pearson6ScaleFromPercentile(p1, x1, shape1, shape2);
  else if (one && isGiven(shape1) && isGiven(scale))
    shape2 = pearson6Shape2FromPercentile(p1, x1, shape1, scale);
  else if (one && isGiven(shape2) && isGiven(scale))
    shape1 = pearson6Shape1FromPercentile(p1, x1, shape2, scale);
  else if (!isGiven(shape1) || !isGiven(shape2) || !isGiven(scale))
    return AltSolverStatus::underdetermined;
  return statusOfSolution({shape1, shape2, scale});
}

}  // namespace kelvo
