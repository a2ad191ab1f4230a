/*
 * Finds the missing shapes and bounds of a beta distribution scaled to [minimum, maximum] from
 * percentiles. solveBetaGenAlt checks the input, picks a routine by which values are given and
 * judges the outcome. When both shapes are known, bounds follow in closed form from standard beta
 * quantiles; an unknown shape needs a root search, in which bracketRootGolden looks for a sign
 * change and solveIllinois then takes the root. The residuals receive their data as a void pointer
 * to a small struct. A failed search leaves kAltUnsolved in the outputs, which the last check of
 * solveBetaGenAlt turns into a status.
 */
#include "kelvomod/uncertainty/alt/BetaGeneralSolvers.h"

#include "kelvomod/numeric/solvers/RootBracketing.h"
#include "kelvomod/numeric/special/BetaFamilyHelpers.h"
#include "kelvomod/numeric/special/IncompleteBeta.h"
#include "kelvomod/numeric/special/IncompleteGamma.h"
#include "kelvomod/uncertainty/alt/AltSolverChecks.h"

#include <algorithm>
#include <cmath>

namespace kelvo {
namespace {

// Largest squared misfit on the two given pairs that a two-percentile fit
// may leave.
constexpr double kBetaGenFitTolerance = 1e-6;

double standardBetaQuantile(double shape1, double shape2, double p) {
  return betaIncInv(shape1, shape2, p);
}

// Squared misfit of Beta(shape1, shape2) on [min, max] at both pairs, or
// kAltUnsolved when it exceeds the tolerance or is NaN.
double betaGenMisfit(double p1, double p2, double x1, double x2, double shape1, double shape2,
                     double minimum, double maximum) {
  // betaCdfScaled takes the upper bound before the lower one, the reverse of the parameter order
  // used in this file.
  const double d1 = betaCdfScaled(shape1, shape2, x1, maximum, minimum) - p1;
  const double d2 = betaCdfScaled(shape1, shape2, x2, maximum, minimum) - p2;
  const double misfit = d1 * d1 + d2 * d2;
  // The tolerance applies to the sum of squares: errors of 0.0007 at both pairs give 0.98e-6 and
  // pass, while 0.001 at both gives 2e-6 and fails. Written as <= so that a NaN misfit fails too.
  return misfit <= kBetaGenFitTolerance ? misfit : kAltUnsolved;
}

// The pairs sorted by probability and by value, each on its own.
struct SortedPairs {
  double pL, pH, xL, xH;
};

// Sorting probabilities and values separately keeps the pairs together only because
// checkPercentilePairs has already required them to rise together: (0.9, 20) and (0.1, 5) become
// (0.1, 5) and (0.9, 20).
SortedPairs sortPairs(double p1, double p2, double x1, double x2) {
  return {std::min(p1, p2), std::max(p1, p2), std::min(x1, x2), std::max(x1, x2)};
}

// r(t) = F(shape1, t, x, max, min) - p.
struct BetaGenShape2Residual {
  double p, x, minimum, maximum, shape1;
};

double betaGenShape2Residual(void* context, double t) {
  const auto& r = *static_cast<const BetaGenShape2Residual*>(context);
  return betaCdfScaled(r.shape1, t, r.x, r.maximum, r.minimum) - r.p;
}

// r(t) = F(shape1(t), t, zH, 1, 0) - pH, shape1(t) fitting (pL, zL).
struct BetaGenShapesResidual {
  double pL, pH, zL, zH;
};

// Refits shape1 to the low pair at every t, so a zero of this residual fits both pairs. Each
// evaluation therefore runs a complete inner root search.
double betaGenShapesResidual(void* context, double t) {
  const auto& r = *static_cast<const BetaGenShapesResidual*>(context);
  const double shape1 = betaGenShape1FromPercentile(r.pL, r.zL, 0, 1, t);
  return betaCdfScaled(shape1, t, r.zH, 1, 0) - r.pH;
}

// One shape t and one bound from two pairs: the bound follows from the
// bound pair given both shapes, and t fits the other pair.
struct BetaGenShapeAndBound {
  bool solvesShape1;  // else shape2
  bool solvesMax;     // else min
  double givenShape;
  double givenBound;
  double pBound, xBound;
  double pFit, xFit;

  double shape1(double t) const { return solvesShape1 ? t : givenShape; }
  double shape2(double t) const { return solvesShape1 ? givenShape : t; }
  // Reduces two unknowns to one: for any trial shape t, this bound makes the bound pair fit,
  // leaving only the other pair for the residual to test.
  double solvedBound(double t) const {
    return solvesMax ? betaGenMaxFromPercentile(pBound, xBound, shape1(t), shape2(t), givenBound)
                     : betaGenMinFromPercentile(pBound, xBound, shape1(t), shape2(t), givenBound);
  }
  double minimum(double bound) const { return solvesMax ? givenBound : bound; }
  double maximum(double bound) const { return solvesMax ? bound : givenBound; }
};

double betaGenShapeAndBoundResidual(void* context, double t) {
  const auto& s = *static_cast<const BetaGenShapeAndBound*>(context);
  const double bound = s.solvedBound(t);
  return betaCdfScaled(s.shape1(t), s.shape2(t), s.xFit, s.maximum(bound), s.minimum(bound)) -
         s.pFit;
}

// Takes s by value because the root finders need a non-const pointer to it. The search starts
// around the known shape, so a given shape of 3 starts from [1.5, 6].
void solveBetaGenShapeAndBound(BetaGenShapeAndBound s, double p1, double p2, double x1, double x2,
                               double& shape, double& bound) {
  // Set first so that either early return below leaves both outputs marked as unsolved.
  shape = bound = kAltUnsolved;
  double lo = 0.5 * s.givenShape;
  double hi = 2 * s.givenShape;
  if (!bracketRootGolden(lo, hi, &s, betaGenShapeAndBoundResidual, 1)) return;
  const double t = solveIllinois(lo, hi, &s, betaGenShapeAndBoundResidual);
  const double b = s.solvedBound(t);
  // The search looked only at the fit pair; here both pairs must fit before the root is accepted.
  if (betaGenMisfit(p1, p2, x1, x2, s.shape1(t), s.shape2(t), s.minimum(b), s.maximum(b)) ==
      kAltUnsolved)
    return;
  shape = t;
  bound = b;
}

}  // namespace

// Solves x = minimum + q * (maximum - minimum) for maximum, q being the standard quantile at p.
// With minimum 0, x 5 and q 0.25 the result is 5 * 4 + 0 = 20.
double betaGenMaxFromPercentile(double p, double x, double shape1, double shape2, double minimum) {
  return (x - minimum) * (1 / standardBetaQuantile(shape1, shape2, p)) + minimum;
}

double betaGenMinFromPercentile(double p, double x, double shape1, double shape2, double maximum) {
  const double q = standardBetaQuantile(shape1, shape2, p);
  // The same relation solved for minimum: q 0.25, maximum 20 and x 8 give (5 - 8) / -0.75 = 4, and
  // 4 + 0.25 * 16 is 8 again.
  return (q * maximum - x) / (q - 1);
}

void betaGenBoundsFromTwoPercentiles(double p1, double p2, double x1, double x2, double shape1,
                                     double shape2, double& minimum, double& maximum) {
  const double q1 = standardBetaQuantile(shape1, shape2, p1);
  const double q2 = standardBetaQuantile(shape1, shape2, p2);
  // Eliminates minimum from the two quantile equations, so maximum must come first and minimum
  // follows from it. With q 0.25 and 0.75 at x 8 and 16, maximum is (8 + 6 - 4) / 0.5 = 20 and
  // minimum is (8 - 5) / 0.75 = 4. Equal quantiles divide by zero, and the final check refuses the
  // result.
  maximum = (x2 - x1 + x1 * q2 - q1 * x2) / (q2 - q1);
  minimum = (x1 - maximum * q1) / (1 - q1);
}

double betaGenShape2FromPercentile(double p, double x, double minimum, double maximum,
                                   double shape1) {
  BetaGenShape2Residual residual{p, x, minimum, maximum, shape1};
  double start;
  // For a small shape1 the start is whichever of half and twice its value leaves the smaller
  // residual; shape1 1 compares 0.5 with 2.
  if (shape1 < 2) {
    const double half = std::fabs(betaGenShape2Residual(&residual, shape1 / 2));
    const double twice = std::fabs(betaGenShape2Residual(&residual, 2 * shape1));
    start = twice > half ? shape1 / 2 : 2 * shape1;
  } else {
    const double z = (x - minimum) / (maximum - minimum);
    start = gammaInv(shape1 * (1 - z), p, -1, 0) / z;
  }
  // An exact hit needs no search and is returned at once; otherwise the bracket starts 10% to
  // either side, so a start of 2 gives [1.8, 2.2].
  if (betaGenShape2Residual(&residual, start) == 0) return start;
  double lo = 0.9 * start;
  double hi = 1.1 * start;
  if (!bracketRootGolden(lo, hi, &residual, betaGenShape2Residual, 1)) return kAltUnsolved;
  return solveIllinois(lo, hi, &residual, betaGenShape2Residual);
}

// Mirrors the problem so that the unknown shape1 takes the place of shape2 and one search serves
// both. With p 0.2 and x 8 on [4, 20], z is 0.25 and the mirrored pair is (0.8, 0.75) on [0, 1].
double betaGenShape1FromPercentile(double p, double x, double minimum, double maximum,
                                   double shape2) {
  // 1 - Z follows Beta(shape2, shape1).
  return betaGenShape2FromPercentile(1 - p, 1 - (x - minimum) / (maximum - minimum), 0, 1, shape2);
}

// Searches over shape2 with shape1 tied to it by the low pair. Returns the squared misfit, or
// kAltUnsolved with both shapes left unsolved.
double betaGenShapesFromTwoPercentiles(double p1, double p2, double x1, double x2, double minimum,
                                       double maximum, double& shape1, double& shape2) {
  const SortedPairs s = sortPairs(p1, p2, x1, x2);
  const double width = maximum - minimum;
  // Both values are moved to the unit interval once, so the nested searches work with bounds 0 and
  // 1.
  BetaGenShapesResidual residual{s.pL, s.pH, (s.xL - minimum) / width, (s.xH - minimum) / width};
  shape1 = shape2 = kAltUnsolved;
  double lo = 0.1;
  double hi = 10;
  if (!bracketRootGolden(lo, hi, &residual, betaGenShapesResidual, 1)) return kAltUnsolved;
  const double t = solveIllinois(lo, hi, &residual, betaGenShapesResidual);
  // The residual does not hand back the shape1 it found, so it is computed again at the root.
  const double a = betaGenShape1FromPercentile(residual.pL, residual.zL, 0, 1, t);
  const double misfit = betaGenMisfit(p1, p2, x1, x2, a, t, minimum, maximum);
  if (misfit == kAltUnsolved) return kAltUnsolved;
  shape1 = a;
  shape2 = t;
  return misfit;
}

void betaGenShape2AndMaxFromTwoPercentiles(double p1, double p2, double x1, double x2,
                                           double shape1, double minimum, double& shape2,
                                           double& maximum) {
  const SortedPairs s = sortPairs(p1, p2, x1, x2);
  // The high pair fixes maximum for each trial shape2, and the low pair decides which shape2 fits.
  solveBetaGenShapeAndBound({false, true, shape1, minimum, s.pH, s.xH, s.pL, s.xL}, p1, p2, x1, x2,
                            shape2, maximum);
}

void betaGenShape2AndMinFromTwoPercentiles(double p1, double p2, double x1, double x2,
                                           double shape1, double maximum, double& shape2,
                                           double& minimum) {
  const SortedPairs s = sortPairs(p1, p2, x1, x2);
  // Here the low pair fixes minimum and the high pair is the one that shape2 must fit.
  solveBetaGenShapeAndBound({false, false, shape1, maximum, s.pL, s.xL, s.pH, s.xH}, p1, p2, x1, x2,
                            shape2, minimum);
}

void betaGenShape1AndMaxFromTwoPercentiles(double p1, double p2, double x1, double x2,
                                           double shape2, double minimum, double& shape1,
                                           double& maximum) {
  const SortedPairs s = sortPairs(p1, p2, x1, x2);
  // As for shape2 and maximum, but the known shape is shape2, so the bracket for shape1 starts
  // from half and twice shape2.
  solveBetaGenShapeAndBound({true, true, shape2, minimum, s.pH, s.xH, s.pL, s.xL}, p1, p2, x1, x2,
                            shape1, maximum);
}

void betaGenShape1AndMinFromTwoPercentiles(double p1, double p2, double x1, double x2,
                                           double shape2, double maximum, double& shape1,
                                           double& minimum) {
  const SortedPairs s = sortPairs(p1, p2, x1, x2);
  solveBetaGenShapeAndBound({true, false, shape2, maximum, s.pH, s.xH, s.pL, s.xL}, p1, p2, x1, x2,
                            shape1, minimum);
}

// A parameter that is finite on entry counts as given and the others are solved in place, so
// callers must pass NaN for what is absent.
AltSolverStatus solveBetaGenAlt(double p1, double x1, double p2, double x2, double p3, double x3,
                                double p4, double x4, double& shape1, double& shape2,
                                double& minimum, double& maximum) {
  if (!checkPercentilePairs(p1, x1, p2, x2, p3, x3, p4, x4)) return AltSolverStatus::pairsRejected;
  if ((isGiven(shape1) && shape1 <= 0) || (isGiven(shape2) && shape2 <= 0))
    return AltSolverStatus::notPositive;
  // The flags build on each other: a second pair counts only when the first is present, and a
  // third only after the second.
  const bool one = isGiven(p1);
  const bool two = one && isGiven(p2);
  const bool three = two && isGiven(p3);
  const bool a = isGiven(shape1);
  const bool b = isGiven(shape2);
  const bool lo = isGiven(minimum);
  const bool hi = isGiven(maximum);
  const auto anyAbove = [&](double bound, int count) {
    const double xs[] = {x1, x2, x3};
    return std::any_of(xs, xs + count, [&](double x) { return x > bound; });
  };
  const auto anyBelow = [&](double bound, int count) {
    const double xs[] = {x1, x2, x3};
    return std::any_of(xs, xs + count, [&](double x) { return x < bound; });
  };
  // Used when both bounds are given; it also refuses crossed bounds, while equal ones pass this
  // test.
  const auto outside = [&](int count) {
    return anyBelow(minimum, count) || anyAbove(maximum, count) || minimum > maximum;
  };
  constexpr auto contradicted = AltSolverStatus::boundsContradicted;
  // The first matching case wins, which matters if more than four values are given: with p1, both
  // shapes and both bounds, minimum is computed anew from maximum. Each case tests the given
  // bounds against its percentile values before solving.
  if (one && a && b && hi) {
    if (anyAbove(maximum, 1)) return contradicted;
    minimum = betaGenMinFromPercentile(p1, x1, shape1, shape2, maximum);
  } else if (one && a && b && lo) {
    if (anyBelow(minimum, 1)) return contradicted;
    maximum = betaGenMaxFromPercentile(p1, x1, shape1, shape2, minimum);
  } else if (one && lo && hi && a) {
    if (outside(1)) return contradicted;
    shape2 = betaGenShape2FromPercentile(p1, x1, minimum, maximum, shape1);
  } else if (one && lo && hi && b) {
    if (outside(1)) return contradicted;
    shape1 = betaGenShape1FromPercentile(p1, x1, minimum, maximum, shape2);
  } else if (two && a && b) {
    // Neither bound is an input in this case, so there is nothing to contradict.
    betaGenBoundsFromTwoPercentiles(p1, p2, x1, x2, shape1, shape2, minimum, maximum);
  } else if (two && a && lo) {
    if (anyBelow(minimum, 2)) return contradicted;
    betaGenShape2AndMaxFromTwoPercentiles(p1, p2, x1, x2, shape1, minimum, shape2, maximum);
  } else if (two && a && hi) {
    if (anyAbove(maximum, 2)) return contradicted;
    betaGenShape2AndMinFromTwoPercentiles(p1, p2, x1, x2, shape1, maximum, shape2, minimum);
  } else if (two && b && lo) {
    if (anyBelow(minimum, 2)) return contradicted;
    betaGenShape1AndMaxFromTwoPercentiles(p1, p2, x1, x2, shape2, minimum, shape1, maximum);
  } else if (two && b && hi) {
    if (anyAbove(maximum, 2)) return contradicted;
    betaGenShape1AndMinFromTwoPercentiles(p1, p2, x1, x2, shape2, maximum, shape1, minimum);
  } else if (two && lo && hi) {
    if (outside(2)) return contradicted;
    betaGenShapesFromTwoPercentiles(p1, p2, x1, x2, minimum, maximum, shape1, shape2);
  } else if (three) {
    // Three percentiles with one natural parameter, or four percentiles:
    // only the bound tests apply; the open parameters stay absent, which
    // the final check refuses.
    if ((hi && anyAbove(maximum, 3)) || (lo && anyBelow(minimum, 3))) return contradicted;
  } else if (a && b && lo && hi) {
    if (minimum > maximum) return contradicted;
  } else {
    return AltSolverStatus::underdetermined;
  }
  // The search routines report failure only through their outputs here, so this check is what
  // turns an unsolved or non-finite parameter into unusableSolution.
  return statusOfSolution({shape1, shape2, minimum, maximum});
}

}  // namespace kelvo
