// Draws and sums of the discrete count families, members of
// CVariateGenerator.

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/families/DiscreteCountMath.h"
#include "kelvomod/distributions/families/DiscreteCountRules.h"
#include "kelvomod/numeric/NonFinite.h"

#include <cmath>
#include <limits>

namespace kelvo {

namespace {

// The moments of one draw that the normal approximations of the sums use.
struct CountMoments {
  // Mean of one draw without bounds or shift; countSum takes it per term and the scaling by count
  // comes later.
  double mean;
  // Standard deviation, not variance: for a sum of count draws the spread grows with sqrt(count),
  // so 100 draws of sd 2 have spread 20.
  double sd;
};

// With prob 0.5 and 10 trials this gives mean 5 and sd sqrt(2.5), about 1.58.
CountMoments binomialDrawMoments(double prob, double trials) {
  return {trials * prob, std::sqrt(trials * prob * (1.0 - prob))};
}

// Moments of the number of failures, not of trials. With prob 0.5 and 4 successes the mean is 4 *
// 0.5 / 0.5 = 4 and the sd sqrt(2 / 0.25), about 2.83.
CountMoments negBinomialDrawMoments(double prob, double successes) {
  return {successes * (1.0 - prob) / prob, std::sqrt(successes * (1.0 - prob) / (prob * prob))};
}

}  // namespace

// Inverse-transform draw: the parameters are checked, u is settled, and truncatedCountDraw maps it
// into the window and takes the quantile. Bad parameters or an empty window give NaN.
double CVariateGenerator::drawBinomial(double prob, double trials, double lower, double upper,
                                       double shift, double u, bool boundShift) {
  // Written as a negated conjunction so that a NaN parameter, for which each comparison is false,
  // is refused too.
  if (!(prob >= 0.0 && prob <= 1.0 && trials >= 0.0)) return kNaN;
  u = uniformOrGiven(u);
  // The trailing 1 sets the cumulative flag, which the window's probabilities need;
  // truncatedCountDraw clears it on a copy when it wants the mass.
  const BinomialMath record{prob, trials, 1};
  // An upper bound at or above the trials cuts nothing.
  const auto upperCdf = [&record](double x, double* f) {
    // BinomialMath::cdf reports out of range for x above trials, which would turn a harmless bound
    // into a NaN draw. With 10 trials and an upper bound of 25, F is 1 here and the draw goes on.
    if (x >= std::floor(record.trials)) {
      *f = 1.0;
      return kEvalOk;
    }
    // A negative x still reaches the record, is out of range there and makes the draw NaN: no
    // count lies below 0.
    return record.cdf(x, f);
  };
  // The least value is 0, so a lower bound of 0 or less takes no part.
  return truncatedCountDraw(record, upperCdf, 0.0, lower, upper, shift, u, boundShift);
}

// Binomial draws of equal prob add up to a binomial draw over the added trials: 3 terms of 10
// trials become one draw of 30. Where bounds, a limit or closedForm rule that out, countSum
// approximates or adds single draws.
double CVariateGenerator::sumBinomial(double prob, double trials, double lower, double upper,
                                      double shift, double u, bool closedForm,
                                      std::int32_t count, double deductible, double limit,
                                      bool boundShift) {
  // Must precede the exact form, where a negative count would give negative trials and so NaN
  // instead of an empty sum.
  if (count <= 0) return 0.0;
  // The single draw is made without shift; shift and deductible belong to each term and are added
  // count times. Shift 2, deductible 0.5 and count 4 add 6.
  if (exactCountSum(closedForm, lower, upper, limit))
    return drawBinomial(prob, count * trials, -kInf, kInf, 0.0, u, false) +
           (shift - deductible) * count;
  const CountMoments one = binomialDrawMoments(prob, trials);
  // The moments ignore the bounds, so they serve only the normal approximation; the lambda serves
  // the term-by-term path.
  return countSum(*this, count, one.mean, one.sd, lower, upper, shift, u, deductible, limit,
                  [&](double fresh) {
                    // Each term gets its own uniform. Reusing u would make the terms equal and
                    // their spread grow with count rather than sqrt(count).
                    return drawBinomial(prob, trials, lower, upper, shift, fresh, boundShift);
                  });
}

// Counts the failures before the first success, from 0 up.
double CVariateGenerator::drawGeometric(double prob, double lower, double upper, double shift,
                                        double u, bool boundShift) {
  // Both ends are refused, although GeomMath::cdf itself would accept prob 1.
  if (!(prob > 0.0 && prob < 1.0)) return kNaN;
  u = uniformOrGiven(u);
  // An upper bound of -2 gives F = 0 at both ends of the window; the window start 0 then lies
  // above the bound and the draw is NaN.
  return truncatedCountDraw(GeomMath{prob, 1}, 0.0, lower, upper, shift, u, boundShift);
}

// The failures before count successive successes follow the negative binomial law, so the exact
// form is one drawNegBinomial with count as its successes.
double CVariateGenerator::sumGeometric(double prob, double lower, double upper, double shift,
                                       double u, bool closedForm, std::int32_t count,
                                       double deductible, double limit, bool boundShift) {
  if (count <= 0) return 0.0;
  if (exactCountSum(closedForm, lower, upper, limit))
    return drawNegBinomial(prob, count, -kInf, kInf, 0.0, u, false) +
           (shift - deductible) * count;
  // A geometric draw is a negative binomial one with 1 success: prob 0.2 gives mean 4 and sd
  // sqrt(20), about 4.47.
  const CountMoments one = negBinomialDrawMoments(prob, 1.0);
  return countSum(*this, count, one.mean, one.sd, lower, upper, shift, u, deductible, limit,
                  [&](double fresh) {
                    return drawGeometric(prob, lower, upper, shift, fresh, boundShift);
                  });
}

// Draws the failures before the given number of successes, by the same path as the other families.
double CVariateGenerator::drawNegBinomial(double prob, std::int32_t successes, double lower,
                                          double upper, double shift, double u,
                                          bool boundShift) {
  // The test for at least 1 success also catches the 0 that countToInt32 returns for a number that
  // does not fit.
  if (!(prob > 0.0 && prob < 1.0 && successes >= 1)) return kNaN;
  u = uniformOrGiven(u);
  return truncatedCountDraw(NegBinomialMath{prob, static_cast<double>(successes), 1}, 0.0, lower,
                            upper, shift, u, boundShift);
}

// Terms of equal prob add their successes: 3 terms of 4 successes become one draw of 12.
double CVariateGenerator::sumNegBinomial(double prob, std::int32_t successes, double lower,
                                         double upper, double shift, double u, bool closedForm,
                                         std::int32_t count, double deductible, double limit,
                                         bool boundShift) {
  if (count <= 0) return 0.0;
  // The successes of the whole sum must fit the draw's 32-bit count; else
  // the sum is approximated or drawn term by term.
  const double sumSuccesses = static_cast<double>(successes) * count;
  // The product is formed in double, so it cannot wrap. 100000 successes times 100000 terms is
  // 1e10, above 2147483647, and goes to countSum even when closedForm is set.
  if (exactCountSum(closedForm, lower, upper, limit) &&
      sumSuccesses <= std::numeric_limits<std::int32_t>::max())
    return drawNegBinomial(prob, countToInt32(sumSuccesses), -kInf, kInf, 0.0, u, false) +
           (shift - deductible) * count;
  const CountMoments one = negBinomialDrawMoments(prob, successes);
  return countSum(*this, count, one.mean, one.sd, lower, upper, shift, u, deductible, limit,
                  [&](double fresh) {
                    return drawNegBinomial(prob, successes, lower, upper, shift, fresh,
                                           boundShift);
                  });
}

// The number of successes among trials items taken without replacement. Taking the whole
// population is allowed, and then the draw can only be successes.
double CVariateGenerator::drawHyperGeometric(std::int32_t trials, std::int32_t successes,
                                             std::int32_t population, double lower, double upper,
                                             double shift, double u, bool boundShift) {
  // Beyond refusing empty counts, this keeps both the sample and the successes within the
  // population, which the record requires.
  if (trials <= 0 || successes <= 0 || population <= 0 || population < trials ||
      population < successes)
    return kNaN;
  u = uniformOrGiven(u);
  const HyperGeoMath record{static_cast<double>(trials), static_cast<double>(successes),
                            static_cast<double>(population), 1};
  // The support can start above 0: 8 trials, 7 successes and a population of 10 give at least 5.
  // Passing 0 as the least value still works, since a lower bound of 3 then reads F(2) = 0 and
  // moves nothing.
  return truncatedCountDraw(record, 0.0, lower, upper, shift, u, boundShift);
}

// Takes no closedForm flag: such sums are not hypergeometric in general, so countSum approximates
// or adds draws.
double CVariateGenerator::sumHyperGeometric(std::int32_t trials, std::int32_t successes,
                                            std::int32_t population, double lower, double upper,
                                            double shift, double u, std::int32_t count,
                                            double deductible, double limit, bool boundShift) {
  // Widened before multiplying, since n * d in 32 bits would overflow for 100000 and 50000.
  const double n = trials;
  const double d = successes;
  const double m = population;
  return countSum(*this, count, n * d / m, std::sqrt(hyperGeoVariance(n, d, m)), lower, upper,
                  shift, u, deductible, limit, [&](double fresh) {
                    return drawHyperGeometric(trials, successes, population, lower, upper, shift,
                                              fresh, boundShift);
                  });
}

// The family starts at 1, not 0, which is why it needs its own upperCdf and a least value of 1.
double CVariateGenerator::drawLogarithmic(double theta, double lower, double upper, double shift,
                                          double u, bool boundShift) {
  if (!(theta > 0.0 && theta < 1.0)) return kNaN;
  u = uniformOrGiven(u);
  const LogarithmicMath record{theta, 1};
  // The record answers from 1 on; below it nothing is kept.
  const auto upperCdf = [&record](double x, double* f) {
    // An upper bound of 0.5 is floored to 0 and answers F = 0; the window start 1 then lies above
    // it and the draw is NaN.
    if (x < 1.0) {
      *f = 0.0;
      return kEvalOk;
    }
    return record.cdf(x, f);
  };
  // A lower bound takes part only above 1, so ceil(L) - 1 is at least 1 and within the record's
  // range: 1.2 becomes 2 and asks for F(1).
  return truncatedCountDraw(record, upperCdf, 1.0, lower, upper, shift, u, boundShift);
}

// Logarithmic sums have no one-draw form within this family, hence no closedForm flag. The count
// test is left to countSum.
double CVariateGenerator::sumLogarithmic(double theta, double lower, double upper, double shift,
                                         double u, std::int32_t count, double deductible,
                                         double limit, bool boundShift) {
  return countSum(*this, count, logSeriesMean(theta), std::sqrt(logSeriesVariance(theta)), lower,
                  upper, shift, u, deductible, limit, [&](double fresh) {
                    return drawLogarithmic(theta, lower, upper, shift, fresh, boundShift);
                  });
}

// A rate of 0 is valid and puts the whole mass at 0; an infinite or NaN rate gives NaN.
double CVariateGenerator::drawPoisson(double lambda, double lower, double upper, double shift,
                                      double u, bool boundShift) {
  if (!(lambda >= 0.0 && std::isfinite(lambda))) return kNaN;
  u = uniformOrGiven(u);
  return truncatedCountDraw(PoissonMath{lambda, 1}, 0.0, lower, upper, shift, u, boundShift);
}

// Independent Poisson rates add, so 5 terms of rate 2.5 become one draw of rate 12.5.
double CVariateGenerator::sumPoisson(double lambda, double lower, double upper, double shift,
                                     double u, bool closedForm, std::int32_t count,
                                     double deductible, double limit, bool boundShift) {
  if (count <= 0) return 0.0;
  if (exactCountSum(closedForm, lower, upper, limit))
    return drawPoisson(count * lambda, -kInf, kInf, 0.0, u, false) + (shift - deductible) * count;
  // The variance of a Poisson count equals its mean, hence sqrt(lambda) as the sd.
  return countSum(*this, count, lambda, std::sqrt(lambda), lower, upper, shift, u, deductible,
                  limit, [&](double fresh) {
                    return drawPoisson(lambda, lower, upper, shift, fresh, boundShift);
                  });
}

}  // namespace kelvo
