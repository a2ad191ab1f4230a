/*
 * Turns the parameters held in a record into a probability, a mass or a quantile: ranges are
 * checked, counts rounded and end cases settled before the helper functions do the numeric work.
 * The records keep no state between calls, so order does not matter to them; truncatedCountDraw
 * asks cdf for the ends of its window and then quantile for the draw. Callers must test the status
 * before using the value, since some refusals leave out unwritten and others write a non-finite
 * number.
 */
#include "kelvomod/distributions/families/DiscreteCountMath.h"

#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/special/DiscreteHelpers.h"

#include <algorithm>
#include <cmath>

namespace kelvo {

namespace {

// Counts at or beyond this do not fit the 32-bit counts of the draws.
constexpr double kCountRecordLimit = 2147483647.0;

// The negated form counts a NaN u as outside.
bool outsideUnitInterval(double u) { return !(u >= 0.0 && u <= 1.0); }

// Writes v; kEvalRejected when it is not finite.
EvalStatus finiteResult(double v, double* out) {
  *out = v;
  return std::isfinite(v) ? kEvalOk : kEvalRejected;
}

// Writes v, which may be +inf (a quantile at u = 1); kEvalRejected for NaN.
EvalStatus quantileResult(double v, double* out) {
  *out = v;
  return std::isnan(v) ? kEvalRejected : kEvalOk;
}

}  // namespace

// Mass requests leave before the range test, so that test governs the cumulative form only.
EvalStatus BinomialMath::cdf(double x, double* out) const {
  const double n = std::floor(trials);
  if (cumulative == 0.0) return finiteResult(binomialPmf(n, prob, x), out);
  // x is compared with the unrounded trials: with 10.5 trials, x = 10.2 is accepted and evaluated
  // with n = 10.
  if (!(trials >= 0.0 && x >= 0.0 && x <= trials && prob >= 0.0 && prob <= 1.0))
    return kEvalOutOfRange;
  // With prob 0 the whole mass sits at 0, so F is 1 for any x that passed the test.
  if (prob == 0.0) return finiteResult(1.0, out);
  return finiteResult(binomialCdf(n, prob, x), out);
}

EvalStatus BinomialMath::quantile(double u, double* out) const {
  if (outsideUnitInterval(u)) return kEvalOutOfRange;
  const double n = std::floor(trials);
  // The two ends are answered directly, whatever prob is, and need no search.
  if (u == 0.0) return finiteResult(0.0, out);
  if (u == 1.0) return finiteResult(n, out);
  return finiteResult(binomialInv(n, prob, u), out);
}

EvalStatus GeomMath::cdf(double x, double* out) const {
  if (!(prob > 0.0 && prob <= 1.0)) return kEvalOutOfRange;
  if (cumulative == 0.0) return finiteResult(x < 0.0 ? 0.0 : geometricPmf(prob, x), out);
  // Floors before comparing, so x = -0.3 counts as below the support instead of being rounded to
  // 0.
  if (std::floor(x) < 0.0) return finiteResult(0.0, out);
  return finiteResult(geometricCdf(prob, x), out);
}

EvalStatus GeomMath::quantile(double u, double* out) const {
  if (outsideUnitInterval(u)) return kEvalOutOfRange;
  // Goes through quantileResult because finiteResult would reject the infinity.
  if (u == 1.0) return quantileResult(kInf, out);
  return finiteResult(geometricInv(prob, u), out);
}

EvalStatus NegBinomialMath::cdf(double x, double* out) const {
  const double s = std::floor(successes);
  const double k = std::floor(x);
  // Below the support both the mass and the cumulative probability are 0, so the flag need not be
  // read.
  if (k < 0.0) return finiteResult(0.0, out);
  return finiteResult(cumulative != 0.0 ? negBinomialCdf(s, prob, k) : negBinomialPmf(s, prob, k),
                      out);
}

EvalStatus NegBinomialMath::quantile(double u, double* out) const {
  if (outsideUnitInterval(u)) return kEvalOutOfRange;
  const double s = std::floor(successes);
  // prob^s is F(0), the chance of no failure at all: prob 0.5 and s = 2 give 0 for u up to 0.25.
  // Standing before the u == 1 test, it also answers 0 for prob 1 at u = 1.
  if (u <= std::pow(prob, s)) return finiteResult(0.0, out);
  if (u == 1.0) return quantileResult(kInf, out);
  return finiteResult(negBinomialInv(s, prob, u), out);
}

EvalStatus HyperGeoMath::cdf(double x, double* out) const {
  // Any NaN among the arguments fails this conjunction and is rejected as well.
  if (!(std::fabs(x) < kCountRecordLimit && trials < kCountRecordLimit &&
        successes < kCountRecordLimit && population < kCountRecordLimit && trials >= 0.0 &&
        successes >= 0.0 && population >= 0.0 && trials <= population &&
        successes <= population))
    return kEvalRejected;
  const double n = std::floor(trials);
  const double d = std::floor(successes);
  const double m = std::floor(population);
  const double k = std::floor(x);
  // d + n - m is the number of successes forced into the sample: n = 8, d = 7, m = 10 leave only 3
  // failures, so at least 5 successes are drawn.
  if (k < std::max(0.0, d + n - m)) return finiteResult(0.0, out);
  // No more successes can appear than were drawn or exist, so beyond min(n, d) the mass is 0 and F
  // is 1.
  if (k > std::min(n, d)) return finiteResult(cumulative != 0.0 ? 1.0 : 0.0, out);
  return finiteResult(cumulative != 0.0 ? hypergeometricCdf(n, d, m, x)
                                        : hypergeometricPmf(n, d, m, x),
                      out);
}

EvalStatus HyperGeoMath::quantile(double u, double* out) const {
  if (outsideUnitInterval(u)) return kEvalOutOfRange;
  // trials and successes need no limit of their own, being bounded by population.
  if (!(trials >= 0.0 && successes >= 0.0 && trials <= population &&
        successes <= population && population < kCountRecordLimit))
    return kEvalRejected;
  return finiteResult(hypergeometricInv(std::floor(trials), std::floor(successes),
                                        std::floor(population), u),
                      out);
}

EvalStatus LogarithmicMath::cdf(double x, double* out) const {
  if (!(x >= 1.0 && x < kCountRecordLimit && theta > 0.0 && theta < 1.0)) return kEvalOutOfRange;
  return finiteResult(cumulative != 0.0 ? logSeriesCdf(theta, x) : logSeriesPmf(theta, x), out);
}

EvalStatus LogarithmicMath::quantile(double u, double* out) const {
  if (outsideUnitInterval(u) || !(theta > 0.0 && theta < 1.0)) return kEvalOutOfRange;
  // The family has no value 0, so its lowest quantile is 1.
  if (u == 0.0) return finiteResult(1.0, out);
  if (u == 1.0) return quantileResult(kInf, out);
  return finiteResult(logSeriesInv(theta, u), out);
}

// Writes the helper's value without a finiteness test; the ordering test in truncatedCountDraw
// turns a NaN probability into a NaN draw.
EvalStatus PoissonMath::cdf(double x, double* out) const {
  const double k = std::floor(x);
  if (k < 0.0) *out = 0.0;
  else *out = cumulative != 0.0 ? poissonCdf(lambda, k) : poissonPmf(lambda, k);
  return kEvalOk;
}

EvalStatus PoissonMath::quantile(double u, double* out) const {
  if (outsideUnitInterval(u)) return kEvalOutOfRange;
  if (u == 1.0) return quantileResult(kInf, out);
  *out = poissonInv(lambda, u);
  return kEvalOk;
}

// For n = 5, d = 4, m = 10 this is 600 / 900, about 0.667; it falls to 0 when the whole population
// is drawn.
double hyperGeoVariance(double n, double d, double m) {
  // m - 1 is a divisor, so a population of 1 has no value here.
  if (!(m > 1.0)) return kNaN;
  return n * d * (m - d) * (m - n) / (m * m * (m - 1.0));
}

// log1p keeps its precision for small theta, where 1 - theta would round. Theta 0.5 gives a = 1 /
// ln 2 and a mean of about 1.443.
double logSeriesMean(double theta) {
  const double a = -1.0 / std::log1p(-theta);
  return a * theta / (1.0 - theta);
}

// at is the mass at 1. Theta 0.5 gives 0.721 * 0.279 / 0.25, about 0.804.
double logSeriesVariance(double theta) {
  const double at = -theta / std::log1p(-theta);
  return at * (1.0 - at) / ((1.0 - theta) * (1.0 - theta));
}

}  // namespace kelvo
