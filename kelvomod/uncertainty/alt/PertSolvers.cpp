/*
 * Turns any workable set of three known quantities into a PERT triple. solvePertAlt picks one
 * routine by which inputs are given. Mean and variance lead to closed forms, while a percentile
 * leads to a search over one unknown, in which the trial value fixes the rest of the triple and
 * pertCdf measures the miss. The searches with a variance or a mean reuse the closed forms inside
 * their residuals, and the least-squares fits in PertFits call back into the shapes, the variance
 * and the one-unknown searches here. No state is kept between calls; failure travels as
 * kAltUnsolved in the results.
 */
#include "kelvomod/uncertainty/alt/PertSolvers.h"

#include "kelvomod/numeric/special/BetaFamilyHelpers.h"
#include "kelvomod/numeric/special/IncompleteBeta.h"
#include "kelvomod/runtime/NumericPredicates.h"
#include "kelvomod/uncertainty/alt/AltRootSearch.h"
#include "kelvomod/uncertainty/alt/AltSolverChecks.h"
#include "kelvomod/uncertainty/alt/PertFits.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kelvo {
namespace {

// What a residual returns for a trial triple that it refuses.
constexpr double kPertRefused = 1.0;

// A bracket end moved by one step of 2^-51 towards larger or smaller values.
double pertNudgeUp(double v) { return v > 0 ? v * 1.0000000000000004 : v * 0.9999999999999996; }
// The step is relative, so the factor swaps with the sign: a negative value moves down by growing
// in magnitude, and 0 stays 0.
double pertNudgeDown(double v) { return v > 0 ? v * 0.9999999999999996 : v * 1.0000000000000004; }

// The range of a PERT of the variance whose likely value sits at an end
// (shapes 1 and 5), the widest that has it.
double pertWidestRange(double variance) { return std::sqrt(252 * variance / 5); }

// q of the stable quadratic roots: the roots of a u^2 + b u + c are q / a
// and c / q.
double pertStableQ(double b, double discriminant) {
  // b and the root are added with the same sign, so no digits cancel when the two are nearly
  // equal. With a = 1, b = -12 and discriminant 144, q is 12. A negative discriminant gives NaN,
  // which passes on to both roots.
  const double root = std::sqrt(discriminant);
  return b > 0 ? -0.5 * (b + root) : -0.5 * (b - root);
}

// Both differences may overshoot by the tolerance, so a likely value sitting on an end is not
// refused for rounding. A NaN in the triple fails the comparisons and is refused.
bool pertWithin(double minimum, double likely, double maximum) {
  return minimum - likely <= kPertTolerance && likely - maximum <= kPertTolerance;
}

}  // namespace

// Equals 1 + 4 (likely - min) / (max - min), so it runs from 1 with the likely value at the min to
// 5 at the max. The triple (0, 3, 12) gives 2, and pertShape2 gives 4. Both divide by the range,
// so min and max must differ.
double pertShape1(double minimum, double likely, double maximum) {
  return (4 * likely - 5 * minimum + maximum) / (maximum - minimum);
}

double pertShape2(double minimum, double likely, double maximum) {
  return (-4 * likely - minimum + 5 * maximum) / (maximum - minimum);
}

// The beta variance divides by (a1 + a2)^2 (a1 + a2 + 1), which is 36 * 7 = 252 for shapes that
// sum to 6. For (0, 3, 12) this is 2 * 4 * 144 / 252 = 32/7.
double pertVariance(double minimum, double likely, double maximum) {
  return pertShape1(minimum, likely, maximum) * pertShape2(minimum, likely, maximum) *
         square(maximum - minimum) / 252;
}

// betaCdfScaled takes the max before the min, the reverse of the order used here.
double pertCdf(double x, double minimum, double likely, double maximum) {
  return betaCdfScaled(pertShape1(minimum, likely, maximum), pertShape2(minimum, likely, maximum),
                       x, maximum, minimum);
}

void pertFromMeanVarianceMin(double mean, double variance, double minimum, double& maximum,
                             double& likely) {
  // The shapes are 6 (mean - min) / range and 6 (max - mean) / range, so the variance reduces to
  // (mean - min)(max - mean) / 7. Mean 4, variance 32/7 and min 0 give max 4 + 32 / 4 = 12 and
  // likely (24 - 0 - 12) / 4 = 3. The mean must lie above the min.
  maximum = mean + 7 * variance / (mean - minimum);
  likely = (6 * mean - minimum - maximum) / 4;
}

void pertFromMeanVarianceMax(double mean, double variance, double maximum, double& minimum,
                             double& likely) {
  // The same product solved for the min: mean 4, variance 32/7 and max 12 give 4 - 32 / 8 = 0. The
  // mean must lie below the max.
  minimum = mean - 7 * variance / (maximum - mean);
  likely = (6 * mean - maximum - minimum) / 4;
}

void pertFromMeanVarianceLikely(double mean, double variance, double likely, double& minimum,
                                double& maximum) {
  // The mean fixes the sum of the ends, 6 mean - 4 likely = -d, and the variance fixes their
  // product, e. The ends are therefore the roots of u^2 + d u + e. Mean 4, variance 32/7 and
  // likely 3 give d = -12 and e = 0, hence 12 and 0.
  const double d = -(6 * mean - 4 * likely);
  const double e = 5 * square(mean) - 4 * likely * mean - 7 * variance;
  const double q = pertStableQ(d, d * d - 4 * e);
  const double larger = std::max(q, e / q);
  // This tests the likely value against the upper end alone; pertFromPercentileMeanVariance checks
  // both ends with pertWithin.
  if (likely >= larger) {
    minimum = maximum = kAltUnsolved;
    return;
  }
  maximum = larger;
  // The product of the roots is e, so the other end follows by division.
  minimum = e / maximum;
}

// The likely value falls inside the range when the mean is at least a sixth of the range away from
// both ends: between 2 and 10 on [0, 12].
double pertLikelyFromMean(double mean, double minimum, double maximum) {
  return (6 * mean - minimum - maximum) / 4;
}

// The mean treats both ends alike, so the same formula gives the max from the min or the min from
// the max.
double pertEndFromMean(double mean, double end, double likely) {
  return 6 * mean - 4 * likely - end;
}

double pertLikelyFromVariance(double variance, double minimum, double maximum) {
  // Setting a1 a2 range^2 = 252 variance gives -16 L^2 + d L + e = 0 for the likely value L. On
  // [0, 12] with variance 32/7, d = 192, e = -432 and q = -144, so r1 = 3 and r2 = 9.
  const double d = 16 * minimum + 16 * maximum;
  const double e =
      5 * square(minimum) + 5 * square(maximum) - 26 * minimum * maximum - 252 * variance;
  const double q = pertStableQ(d, d * d + 64 * e);
  const double r1 = e / q;
  const double r2 = q / -16;
  if (maximum < std::min(r1, r2) || minimum > std::max(r1, r2)) return kAltUnsolved;
  // The roots lie symmetrically about the middle of the range. r2 is the one farther from zero
  // unless min + max is 0, so the same variance on [-12, 0] yields -9.
  return r2 < minimum || r2 > maximum ? r1 : r2;
}

double pertMaxFromVariance(double variance, double minimum, double likely) {
  // The variance equation read as a quadratic in the max, 5 M^2 + d M + e = 0. Min 0, likely 3 and
  // variance 32/7 give d = 48, e = -1296 and q = -108, so the roots are -21.6 and 12.
  const double d = 16 * likely - 26 * minimum;
  const double e =
      16 * minimum * likely + 5 * square(minimum) - 16 * square(likely) - 252 * variance;
  const double q = pertStableQ(d, d * d - 20 * e);
  const double ra = q / 5;
  const double rb = e / q;
  if (likely > std::max(ra, rb)) return kAltUnsolved;
  // The max may not lie below the likely value, which rules out -21.6 in that example and leaves
  // 12.
  return likely > ra ? rb : ra;
}

double pertMinFromVariance(double variance, double maximum, double likely) {
  // The mirror of pertMaxFromVariance, with max and min exchanged. Max 12, likely 3 and variance
  // 32/7 give roots 52.8 and 0; the one above the likely value is passed over.
  const double d = 16 * likely - 26 * maximum;
  const double e =
      16 * maximum * likely + 5 * square(maximum) - 16 * square(likely) - 252 * variance;
  const double q = pertStableQ(d, d * d - 20 * e);
  const double ra = q / 5;
  const double rb = e / q;
  if (likely < std::min(ra, rb)) return kAltUnsolved;
  return likely < ra ? rb : ra;
}

double pertLikelyFromPercentile(double p, double x, double minimum, double maximum) {
  return searchPertRoot(minimum, maximum, [&](double t) {
    // The search may widen past [min, max], so the trial is tested again here. Moving the likely
    // value to the right lowers F(x), and the refusal value is no smaller than any F(x) - p.
    return minimum <= t && t <= maximum ? pertCdf(x, minimum, t, maximum) - p : kPertRefused;
  });
}

double pertMaxFromPercentile(double p, double x, double minimum, double likely) {
  // With the likely value at the min the shapes are 1 and 5 whatever the max is, so the inverse
  // beta gives the max directly without a search.
  if (likely <= minimum) return minimum + (x - minimum) / betaIncInv(1, 5, p);
  double lo = std::max(x, likely);
  // The max can lie neither below x nor below the likely value, hence lo. hi is only a first
  // guess: min 0 and likely 3 give 9, and an x of 9 or more replaces it by 2x.
  double hi = likely + 2 * (likely - minimum);
  if (x >= hi) hi = 2 * x;
  // A negative x can turn the bracket round: x = -4 makes 2x = -8, below lo.
  if (lo > hi) std::swap(lo, hi);
  return searchPertRoot(lo, hi, [&](double t) {
    return t >= likely && t >= x ? pertCdf(x, minimum, likely, t) - p : kPertRefused;
  });
}

double pertMinFromPercentile(double p, double x, double maximum, double likely) {
  if (maximum <= likely) {
    // Shapes 5 and 1 hold for any min here, so x = min + (max - min) y is solved for the min.
    const double y = betaIncInv(5, 1, p);
    return (maximum * y - x) / (y - 1);
  }
  double hi = std::min(x, likely);
  double lo = likely - 2 * (maximum - likely);
  // Halving moves a positive x down but a negative one up, so the swap below restores the order.
  if (lo >= x) lo = 0.5 * x;
  if (lo > hi) std::swap(lo, hi);
  return searchPertRoot(lo, hi, [&](double t) {
    return t <= likely && t <= x ? pertCdf(x, t, likely, maximum) - p : kPertRefused;
  });
}

void pertFromPercentileMeanMin(double p, double x, double mean, double minimum, double& maximum,
                               double& likely) {
  const auto maxOf = [&](double t) { return 6 * mean - minimum - 4 * t; };
  // The first limit keeps the likely value at or below the implied max, the second keeps that max
  // above the min. Mean 4 and min 0 give 4.8 and 6, and at 4.8 the max has come down to 4.8 too.
  const double hi = pertNudgeDown(std::min((6 * mean - minimum) / 5, (3 * mean - minimum) / 2));
  likely = searchPertRoot(minimum, hi, [&](double t) {
    const double m = maxOf(t);
    return minimum < m && pertWithin(minimum, t, m) ? pertCdf(x, minimum, t, m) - p : kPertRefused;
  });
  maximum = likely == kAltUnsolved ? kAltUnsolved : maxOf(likely);
}

void pertFromPercentileMeanMax(double p, double x, double mean, double maximum, double& minimum,
                               double& likely) {
  const auto minOf = [&](double t) { return 6 * mean - maximum - 4 * t; };
  // The mirrored limits: the implied min must not pass the likely value or the max. Mean 4 and max
  // 12 give 2.4 and 0, so the search starts at 2.4.
  const double lo = pertNudgeUp(std::max((6 * mean - maximum) / 5, (3 * mean - maximum) / 2));
  likely = searchPertRoot(lo, maximum, [&](double t) {
    const double m = minOf(t);
    return pertWithin(m, t, maximum) ? pertCdf(x, m, t, maximum) - p : kPertRefused;
  });
  minimum = likely == kAltUnsolved ? kAltUnsolved : minOf(likely);
}

void pertFromPercentileMeanLikely(double p, double x, double mean, double likely, double& minimum,
                                  double& maximum) {
  const auto maxOf = [&](double t) { return 6 * mean - 4 * likely - t; };
  // The three limits keep the min below the likely value, the implied max above the likely value,
  // and the min below the max. Mean 4 and likely 3 give 3, 9 and 6, so hi is 3.
  const double hi = pertNudgeDown(std::min({likely, 6 * mean - 5 * likely, 3 * mean - 2 * likely}));
  // lo is a starting guess and no bound: with hi = 3 it is 0.3, yet (0, 3, 12) has its min at 0,
  // which the search reaches by widening.
  const double lo = hi > 0 ? 0.1 * hi : 10 * hi;
  minimum = searchPertRoot(lo, hi, [&](double t) {
    const double m = maxOf(t);
    return pertWithin(t, likely, m) ? pertCdf(x, t, likely, m) - p : kPertRefused;
  });
  maximum = minimum == kAltUnsolved ? kAltUnsolved : maxOf(minimum);
}

void pertFromPercentileMeanVariance(double p, double x, double mean, double variance,
                                    double& minimum, double& maximum, double& likely) {
  // With the likely value at an end, the mean is a sixth of the range away from it, which bounds
  // the likely value on both sides. Variance 5/7 gives range 6, so the search covers mean - 1 to
  // mean + 1.
  const double range = pertWidestRange(variance);
  likely =
      searchPertRoot(pertNudgeUp(mean - range / 6), pertNudgeDown(mean + range / 6), [&](double t) {
        double m, M;
        pertFromMeanVarianceLikely(mean, variance, t, m, M);
        return m != kAltUnsolved && pertWithin(m, t, M) ? pertCdf(x, m, t, M) - p : kPertRefused;
      });
  // The ends are computed again from the accepted root, because those of the trials are local to
  // the residual.
  if (likely == kAltUnsolved)
    minimum = maximum = kAltUnsolved;
  else
    pertFromMeanVarianceLikely(mean, variance, likely, minimum, maximum);
}

void pertFromPercentileVarianceMin(double p, double x, double variance, double minimum,
                                   double& maximum, double& likely) {
  // The likely value can be no farther from the min than the widest range, where it meets the max.
  // Each trial gets its max from the variance before the percentile is tested.
  likely =
      searchPertRoot(minimum, pertNudgeDown(minimum + pertWidestRange(variance)), [&](double t) {
        const double M = pertMaxFromVariance(variance, minimum, t);
        return M != kAltUnsolved && pertWithin(minimum, t, M) ? pertCdf(x, minimum, t, M) - p
                                                              : kPertRefused;
      });
  maximum = likely == kAltUnsolved ? kAltUnsolved : pertMaxFromVariance(variance, minimum, likely);
}

void pertFromPercentileVarianceMax(double p, double x, double variance, double maximum,
                                   double& minimum, double& likely) {
  likely = searchPertRoot(pertNudgeUp(maximum - pertWidestRange(variance)), maximum, [&](double t) {
    const double m = pertMinFromVariance(variance, maximum, t);
    return m != kAltUnsolved && pertWithin(m, t, maximum) ? pertCdf(x, m, t, maximum) - p
                                                          : kPertRefused;
  });
  minimum = likely == kAltUnsolved ? kAltUnsolved : pertMinFromVariance(variance, maximum, likely);
}

void pertFromPercentileVarianceLikely(double p, double x, double variance, double likely,
                                      double& minimum, double& maximum) {
  // The min is the unknown here, at most one widest range below the likely value.
  minimum = searchPertRoot(pertNudgeUp(likely - pertWidestRange(variance)), likely, [&](double t) {
    const double M = pertMaxFromVariance(variance, t, likely);
    return M != kAltUnsolved && pertWithin(t, likely, M) ? pertCdf(x, t, likely, M) - p
                                                         : kPertRefused;
  });
  maximum = minimum == kAltUnsolved ? kAltUnsolved : pertMaxFromVariance(variance, minimum, likely);
}

AltSolverStatus solvePertAlt(double p1, double x1, double p2, double x2, double p3, double x3,
                             double mean, double stdev, double& minimum, double& likely,
                             double& maximum) {
  // The min, likely value and max are inputs as well as results, so what is given is recorded
  // before a routine writes to them.
  if (!checkPercentilePairs(p1, x1, p2, x2, p3, x3)) return AltSolverStatus::pairsRejected;
  if (isGiven(stdev) && stdev <= 0) return AltSolverStatus::notPositive;
  const double variance = square(stdev);
  const bool one = isGiven(x1);
  // A later pair counts only when the earlier ones are given.
  const bool two = one && isGiven(x2);
  const bool hasMean = isGiven(mean);
  // This relies on the square of a stdev that is not given also testing as not given.
  const bool hasVariance = isGiven(variance);
  const bool hasMin = isGiven(minimum);
  const bool hasLikely = isGiven(likely);
  const bool hasMax = isGiven(maximum);
  // The first matching branch wins and surplus inputs are ignored. A given value can even be
  // replaced: with one percentile and all three natural parameters, the likely value is computed
  // anew.
  if (two && isGiven(x3))
    pertFitThreePercentiles(p1, p2, p3, x1, x2, x3, minimum, likely, maximum);
  else if (one && hasMin && hasMax)
    likely = pertLikelyFromPercentile(p1, x1, minimum, maximum);
  else if (one && hasMin && hasLikely)
    maximum = pertMaxFromPercentile(p1, x1, minimum, likely);
  else if (one && hasMax && hasLikely)
    minimum = pertMinFromPercentile(p1, x1, maximum, likely);
  else if (two && hasMin)
    pertFromTwoPercentilesAndMin(p1, p2, x1, x2, minimum, likely, maximum);
  else if (two && hasMax)
    pertFromTwoPercentilesAndMax(p1, p2, x1, x2, maximum, minimum, likely);
  else if (two && hasLikely)
    pertFromTwoPercentilesAndLikely(p1, p2, x1, x2, likely, minimum, maximum);
  else if (hasMean && hasVariance && hasMin)
    pertFromMeanVarianceMin(mean, variance, minimum, maximum, likely);
  else if (hasMean && hasVariance && hasMax)
    pertFromMeanVarianceMax(mean, variance, maximum, minimum, likely);
  else if (hasMean && hasVariance && hasLikely)
    pertFromMeanVarianceLikely(mean, variance, likely, minimum, maximum);
  else if (hasMean && hasMin && hasMax)
    likely = pertLikelyFromMean(mean, minimum, maximum);
  else if (hasMean && hasMin && hasLikely)
    maximum = pertEndFromMean(mean, minimum, likely);
  else if (hasMean && hasMax && hasLikely)
    minimum = pertEndFromMean(mean, maximum, likely);
  else if (hasVariance && hasMin && hasMax)
    likely = pertLikelyFromVariance(variance, minimum, maximum);
  else if (hasVariance && hasMin && hasLikely)
    maximum = pertMaxFromVariance(variance, minimum, likely);
  else if (hasVariance && hasMax && hasLikely)
    minimum = pertMinFromVariance(variance, maximum, likely);
  else if (two && hasMean)
    pertFitTwoPercentilesAndMean(p1, p2, x1, x2, mean, minimum, likely, maximum);
  else if (two && hasVariance)
    pertFitTwoPercentilesAndVariance(p1, p2, x1, x2, variance, minimum, likely, maximum);
  else if (one && hasMean && hasMin)
    pertFromPercentileMeanMin(p1, x1, mean, minimum, maximum, likely);
  else if (one && hasMean && hasMax)
    pertFromPercentileMeanMax(p1, x1, mean, maximum, minimum, likely);
  else if (one && hasMean && hasLikely)
    pertFromPercentileMeanLikely(p1, x1, mean, likely, minimum, maximum);
  else if (one && hasMean && hasVariance)
    pertFromPercentileMeanVariance(p1, x1, mean, variance, minimum, maximum, likely);
  else if (one && hasVariance && hasMin)
    pertFromPercentileVarianceMin(p1, x1, variance, minimum, maximum, likely);
  else if (one && hasVariance && hasMax)
    pertFromPercentileVarianceMax(p1, x1, variance, maximum, minimum, likely);
  else if (one && hasVariance && hasLikely)
    pertFromPercentileVarianceLikely(p1, x1, variance, likely, minimum, maximum);
  else if (!hasMin || !hasLikely || !hasMax)
    return AltSolverStatus::underdetermined;
  // Solved triples end here, and so do three given natural parameters that matched no branch. A
  // kAltUnsolved left by a routine is passed on in the same list.
  return statusOfSolution({minimum, maximum, likely});
}

}  // namespace kelvo
