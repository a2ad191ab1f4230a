/*
 * Finds a gamma shape and scale from whichever two quantities are given, in closed form where the
 * algebra allows and by root search otherwise. The searches share a pattern: estimate a start,
 * widen it to a bracket, then close in with solveIllinois on a residual that receives its data
 * through a context pointer. The two-percentile fit nests one search in another, as each trial
 * scale needs its own fitted shape. A search that fails puts kAltUnsolved in the outputs, which
 * solveGammaAlt passes to statusOfSolution.
 */
#include "kelvomod/uncertainty/alt/GammaSolvers.h"

#include "kelvomod/numeric/solvers/RootBracketing.h"
#include "kelvomod/numeric/special/DiscreteHelpers.h"
#include "kelvomod/numeric/special/GammaFamilyHelpers.h"
#include "kelvomod/numeric/special/IncompleteGamma.h"
#include "kelvomod/numeric/special/NormalHelpers.h"
#include "kelvomod/uncertainty/alt/AltSolverChecks.h"

#include <algorithm>
#include <cmath>

namespace kelvo {
namespace {

// Unit steps (or halvings below 1) that the shape search takes from the
// Poisson start before it gives up; the start is within a few steps.
constexpr int kGammaShapeStepLimit = 200;
// Passes of the fixed-point start of the percentile-and-moment fits.
constexpr int kGammaStartPasses = 60;

// F(x; shape, scale) - p for a trial shape.
struct GammaShapeResidual {
  double p, x, scale;
};

double gammaShapeResidual(void* context, double shape) {
  const auto& r = *static_cast<const GammaShapeResidual*>(context);
  return gammaCdfScaled(shape, r.scale, r.x) - r.p;
}

// F(x2; shape(s), s) - p2 with shape(s) fitting (p1, x1), for a trial scale s.
struct GammaTwoPercentilesResidual {
  double p1, x1, p2, x2;
};

double gammaTwoPercentilesResidual(void* context, double s) {
  const auto& r = *static_cast<const GammaTwoPercentilesResidual*>(context);
  return gammaCdfScaled(gammaShapeFromPercentile(r.p1, r.x1, s), s, r.x2) - r.p2;
}

// A percentile with the scale tied to the trial shape k by the mean
// (mean / k) or by the variance (sqrt(variance / k)).
struct GammaTiedScale {
  // The moment holds the mean or the variance, as byVariance tells. Tying the scale to k leaves a
  // single unknown: a mean of 6 with k = 3 gives scale 2, and a variance of 12 with k = 3 gives
  // sqrt(4), also 2.
  double p, x, moment;
  bool byVariance;
  double scale(double k) const { return byVariance ? std::sqrt(moment / k) : moment / k; }
};

double gammaTiedScaleResidual(void* context, double k) {
  const auto& r = *static_cast<const GammaTiedScale*>(context);
  return gammaCdfScaled(k, r.scale(k), r.x) - r.p;
}

void solveGammaTiedScale(GammaTiedScale tie, double& shape, double& scale) {
  double k = 1;
  for (int pass = 0; pass < kGammaStartPasses && !std::isnan(k); ++pass) {
    const double lambda = tie.x / tie.scale(k);
    const double root = std::sqrt(lambda);
    // For whole k the gamma probability at x equals the chance that a Poisson count of mean lambda
    // is at least k. Here that count is replaced by a normal with mean and variance lambda, cut
    // off below 0. The cut turns the level 1 - p into 1 - p + p Phi(0), with Phi(0) the normal's
    // mass below 0, and so keeps the next k positive.
    const double h = 1 - tie.p + tie.p * normalCdf(0, lambda, root);
    const double next = normalInv(h, lambda, root);
    if (std::fabs(next - k) <= k * 0x1p-52) break;
    k = next;
  }
  // The iteration can end in NaN, for instance when x is negative and the root fails; the bracket
  // search still needs a number to start from.
  if (std::isnan(k)) k = tie.byVariance ? std::sqrt(tie.moment) : tie.moment;
  // The normal approximation gives only a rough k, so the search starts 10% to either side, 9 to
  // 11 for k = 10, and may widen from there.
  double lo = 0.9 * k;
  double hi = 1.1 * k;
  if (!bracketRootGolden(lo, hi, &tie, gammaTiedScaleResidual, 1)) {
    shape = scale = kAltUnsolved;
    return;
  }
  shape = solveIllinois(lo, hi, &tie, gammaTiedScaleResidual);
  // Using the same tie as the residual makes the result reproduce the given mean or variance.
  scale = tie.scale(shape);
}

}  // namespace

double gammaScaleFromPercentile(double p, double x, double shape) {
  // The scale only stretches the distribution, so x is the scale times the quantile at scale 1.
  // For shape 1 and p = 0.5 that quantile is ln 2, and x = 3 gives about 4.33.
  return x / gammaInv(shape, p, -1, 0);
}

double gammaShapeFromPercentile(double p, double x, double scale) {
  if (!(x > 0)) return kAltUnsolved;
  GammaShapeResidual residual{p, x, scale};
  const double k0 = poissonInv(x / scale, 1 - p);
  const double f0 = gammaCdfScaled(k0, scale, x);
  if (!(p > f0) && !(p < f0)) return k0;
  double lo = k0;
  double hi = k0;
  // The probability at a fixed x falls as the shape grows, so a value below p means that the shape
  // is too large. With x / scale = 3, p = 0.5 and a start of 3, the value 0.577 is too high, the
  // step to 4 gives 0.353, and the bracket is [3, 4].
  const bool down = p > f0;
  for (int step = 0;; ++step) {
    if (step == kGammaShapeStepLimit) return kAltUnsolved;
    double f;
    if (down) {
      // Halving at or below 1 keeps the shape positive: 2.5 goes to 1.5, 0.5, then 0.25.
      lo = hi <= 1 ? hi / 2 : hi - 1;
      f = gammaCdfScaled(lo, scale, x);
      if (f >= p) break;
      hi = lo;
    } else {
      hi = lo + 1;
      f = gammaCdfScaled(hi, scale, x);
      if (f <= p) break;
      lo = hi;
    }
    // A NaN fails both break tests, so without this exit the loop would run on to its step limit.
    if (std::isnan(f)) return kAltUnsolved;
  }
  return solveIllinois(lo, hi, &residual, gammaShapeResidual);
}

void fitGammaTwoPercentiles(double p1, double x1, double p2, double x2, double& shape,
                            double& scale) {
  // Taking minima and maxima makes the order of the pairs irrelevant. The pairs (0.1, 2) and (0.9,
  // 10) give a slope of 10 and a first scale range of 1 to 9.
  const double slope =
      (std::max(x1, x2) - std::min(x1, x2)) / (std::max(p1, p2) - std::min(p1, p2));
  double lo = slope * std::min(p1, p2);
  double hi = slope * std::max(p1, p2);
  GammaTwoPercentilesResidual residual{p1, x1, p2, x2};
  if (!bracketRootGolden(lo, hi, &residual, gammaTwoPercentilesResidual, 1)) {
    shape = scale = kAltUnsolved;
    return;
  }
  scale = solveIllinois(lo, hi, &residual, gammaTwoPercentilesResidual);
  // The residual discards the shape it fits for each trial, so it is solved once more at the final
  // scale.
  shape = gammaShapeFromPercentile(p1, x1, scale);
}

void gammaFromPercentileAndMean(double p, double x, double mean, double& shape, double& scale) {
  solveGammaTiedScale({p, x, mean, false}, shape, scale);
}

void gammaFromPercentileAndVariance(double p, double x, double variance, double& shape,
                                    double& scale) {
  solveGammaTiedScale({p, x, variance, true}, shape, scale);
}

AltSolverStatus solveGammaAlt(double p1, double x1, double p2, double x2, double mean, double stdev,
                              double& shape, double& scale) {
  if (!checkPercentilePairs(p1, x1, p2, x2)) return AltSolverStatus::pairsRejected;
  if ((isGiven(shape) && shape <= 0) || (isGiven(scale) && scale <= 0) ||
      (isGiven(stdev) && stdev <= 0))
    return AltSolverStatus::notPositive;
  const double variance = stdev * stdev;
  const bool one = isGiven(p1);
  // The first match decides, so a percentile with the mean is used ahead of the same percentile
  // with a given shape or scale.
  if (one && isGiven(p2))
    fitGammaTwoPercentiles(p1, x1, p2, x2, shape, scale);
  else if (one && isGiven(mean))
    gammaFromPercentileAndMean(p1, x1, mean, shape, scale);
  else if (one && isGiven(variance))
    gammaFromPercentileAndVariance(p1, x1, variance, shape, scale);
  else if (one && isGiven(shape))
    scale = gammaScaleFromPercentile(p1, x1, shape);
  else if (one && isGiven(scale))
    shape = gammaShapeFromPercentile(p1, x1, scale);
  else if (isGiven(mean) && isGiven(shape))
    scale = mean / shape;
  else if (isGiven(mean) && isGiven(scale))
    shape = mean / scale;
  else if (isGiven(variance) && isGiven(shape))
    scale = std::sqrt(variance / shape);
  else if (isGiven(variance) && isGiven(scale))
    shape = variance / (scale * scale);
  else if (isGiven(mean) && isGiven(variance)) {
    // With mean = shape scale and variance = shape scale^2, the ratio leaves the scale: mean 6 and
    // variance 12 give scale 2 and shape 3.
    scale = variance / mean;
    shape = mean / scale;
  } else if (!isGiven(shape) || !isGiven(scale))
    return AltSolverStatus::underdetermined;
  return statusOfSolution({shape, scale});
}

}  // namespace kelvo
