/*
 * Models the number of successes in a number of trials held as a double, so a fractional count can
 * be stored. Moments are closed forms, mass and cumulative go through a BinomialMath record, and
 * draws and sums go to the generator. The upper support end follows the trial count, so writes to
 * it outside setup are followed by deriveParams. Fitting searches whole trial counts, with the
 * success probability tied to the sample mean.
 */
#include "kelvomod/distributions/families/CBinomialDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/families/DiscreteCountMath.h"
#include "kelvomod/distributions/families/DiscreteCountRules.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/DiscreteFamilyDescriptors.h"
#include "kelvomod/distributions/families/FitDataCheck.h"
#include "kelvomod/distributions/families/RecordEvaluation.h"

#include <algorithm>
#include <cmath>

namespace kelvo {

CBinomialDist::CBinomialDist() { setup(10.0, 0.5); }

CBinomialDist::CBinomialDist(double n, double p) { setup(n, p); }

void CBinomialDist::setup(double n, double p) {
  setupBase(dist_kind::binomial, false, 0.0, n, 2);
  domainLower = 0.0;
  trials = n;
  prob = p;
}

void CBinomialDist::deriveParams() {
  supportLower = 0.0;
  supportUpper = trials;
}

bool CBinomialDist::isValid() const {
  // Zero trials and fractional trials are both accepted.
  return std::isfinite(trials) && trials >= 0.0 && std::isfinite(prob) && prob >= 0.0 &&
         prob <= 1.0;
}

KELVO_DESCRIBED_OPERATIONS(CBinomialDist, kBinomialDescriptor)
void CBinomialDist::formulaText(std::wstring* out) const {
  const double params[] = {trials, prob};
  writeFormulaText(kBinomialDescriptor.functionName, params, out);
}

void CBinomialDist::getParams(double* out) const {
  if (!out) return;
  out[0] = trials;
  out[1] = prob;
}

void CBinomialDist::setParams(const double* in) {
  if (!in) return;
  trials = in[0];
  prob = in[1];
  deriveParams();
}

double CBinomialDist::mean() const { return trials * prob; }
double CBinomialDist::variance() const { return trials * prob * (1.0 - prob); }

double CBinomialDist::skewness() const {
  return (1.0 - 2.0 * prob) / std::sqrt(trials * prob * (1.0 - prob));
}

double CBinomialDist::kurtosis() const {
  // Plain kurtosis, not the excess: 10 trials at 0.5 give 1 / 2.5 + 3 - 0.6 = 2.8.
  return 1.0 / (trials * prob * (1.0 - prob)) + 3.0 - 6.0 / trials;
}

double CBinomialDist::mode() const { return std::trunc((trials + 1.0) * prob); }

double CBinomialDist::median() const { return kNaN; }

double CBinomialDist::pdf(double x) const {
  if (x < 0.0 || x > trials) return 0.0;
  return recordCdfValue(BinomialMath{prob, trials, 0}, x);
}

double CBinomialDist::cdf(double x) const {
  if (x < 0.0) return 0.0;
  if (x > trials) return 1.0;
  return recordCdfValue(BinomialMath{prob, trials, 1}, x);
}

double CBinomialDist::inverseCdf(double p) const {
  if (!(p >= 0.0 && p <= 1.0)) return kNaN;
  // A stored count of 10.7 is used as 10 trials, and the record's result is rounded up to a whole
  // number of successes.
  return std::ceil(recordQuantileValue(BinomialMath{prob, std::floor(trials), 1}, p));
}

double CBinomialDist::sample(double u) {
  return censored(generator->drawBinomial(prob, trials, truncLower, truncUpper, shift, u, false));
}

bool CBinomialDist::fitFromData(std::int32_t count, const double* values) {
  if (count < 2 || !usableFitData(*this, count, values)) return false;
  const CountFitSummary data(count, values);
  const double xbar = data.mean;
  const double v = data.popVariance;
  // A binomial has variance below its mean. Data that break this have no estimate, so both
  // parameters become NaN; the later failure exits leave them as they were.
  if (xbar <= v) {
    trials = kNaN;
    prob = kNaN;
    return false;
  }
  if (data.largest >= kCountFitDatumLimit) return false;
  // The log-likelihood without its constant part at n, p = xbar / n.
  const auto likelihood = [&](double n) {
    // Tying p to n through the sample mean turns a two-parameter search into one over n.
    const double p = xbar / n;
    return data.survivorLogSum(n + 1.0, -1.0) + data.count * n * std::log1p(-p) +
           data.count * xbar * std::log(p / (1.0 - p));
  };
  // The search starts at the largest datum, since there cannot be fewer trials than observed
  // successes.
  const double k = data.largest;
  // 1 - v / xbar is the moment estimate of p, positive because of the dispersion test above. Mean
  // 4, variance 2 and largest value 7 give 4 * 6 / 0.5 = 48.
  const double bound = std::trunc(xbar * (k - 1.0) / (1.0 - v / xbar));
  // Taking the maximum with k keeps the end of the range from falling below its start.
  const double limit = std::min(std::max(k, bound), kCountFitSearchLimit);
  // The predicate is true at an n that is more likely than n + 1.
  const double n = firstLikelihoodDecrease(
      k, limit, [&](double at) { return likelihood(at) > likelihood(at + 1.0); });
  // Hitting the cap counts as failure, tested before either parameter is written.
  if (n >= kCountFitSearchLimit) return false;
  trials = n;
  prob = xbar / n;
  deriveParams();
  return isValid();
}

double CBinomialDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  std::int32_t count = 0;
  if (!compoundCount(frequency, count)) return kNaN;
  // The flag after -1.0 is false here and true in sampleSum; the other arguments match.
  return censored(generator->sumBinomial(prob, trials, truncLower, truncUpper, shift, -1.0, false,
                                         count, deductible, limit, false));
}

double CBinomialDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(generator->sumBinomial(prob, trials, truncLower, truncUpper, shift, -1.0, true,
                                         count, deductible, limit, false));
}

}  // namespace kelvo
