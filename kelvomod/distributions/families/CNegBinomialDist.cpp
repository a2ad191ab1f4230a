/*
 * Takes moments from closed forms, and mass, cumulative and quantile values from a NegBinomialMath
 * record built for each call. Draws and sums go to the generator, which is given the success count
 * as a 32-bit integer, and end in censored. Records and generator calls take prob before
 * successes, the reverse of setup and of the parameter arrays, so the order needs care when a call
 * is added.
 */
#include "kelvomod/distributions/families/CNegBinomialDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/families/DiscreteCountMath.h"
#include "kelvomod/distributions/families/DiscreteCountRules.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/DiscreteFamilyDescriptors.h"
#include "kelvomod/distributions/families/FitDataCheck.h"
#include "kelvomod/distributions/families/RecordEvaluation.h"
#include "kelvomod/numeric/special/IncompleteGamma.h"

#include <cmath>

namespace kelvo {

CNegBinomialDist::CNegBinomialDist() { setup(5.0, 0.5); }

CNegBinomialDist::CNegBinomialDist(double s, double p) { setup(s, p); }

void CNegBinomialDist::setup(double s, double p) {
  setupBase(dist_kind::negBinomial, false, 0.0, kInf, 2);
  domainLower = 0.0;
  successes = s;
  prob = p;
}

// successes of at least 1 and prob strictly between 0 and 1 keep the divisors and the square root
// in the moments above zero. A NaN from gammaInv fails the comparison and so counts as invalid.
bool CNegBinomialDist::isValid() const {
  if (!(std::isfinite(successes) && successes >= 1.0 && std::isfinite(prob) && prob > 0.0 &&
        prob < 1.0))
    return false;
  // The far upper tail stays finite.
  return gammaInv((1.0 - prob) * successes, 0.9999999999, -1.0, 0) / prob <= 1e200;
}

KELVO_DESCRIBED_OPERATIONS(CNegBinomialDist, kNegBinomialDescriptor)
void CNegBinomialDist::formulaText(std::wstring* out) const {
  const double params[] = {successes, prob};
  writeFormulaText(kNegBinomialDescriptor.functionName, params, out);
}

void CNegBinomialDist::getParams(double* out) const {
  if (!out) return;
  out[0] = successes;
  out[1] = prob;
}

void CNegBinomialDist::setParams(const double* in) {
  if (!in) return;
  successes = in[0];
  prob = in[1];
}

double CNegBinomialDist::mean() const { return successes * (1.0 - prob) / prob; }
double CNegBinomialDist::variance() const { return successes * (1.0 - prob) / (prob * prob); }

double CNegBinomialDist::skewness() const {
  return (2.0 - prob) / std::sqrt((1.0 - prob) * successes);
}

// Full kurtosis, on the scale where a normal has 3: (5, 0.5) gives 0.25/2.5 + 6/5 + 3 = 4.3.
double CNegBinomialDist::kurtosis() const {
  return prob * prob / (successes * (1.0 - prob)) + 6.0 / successes + 3.0;
}

// The largest mass lies at floor((s - 1)(1 - p) / p) (the lower of two
// equal masses).
double CNegBinomialDist::mode() const {
  return std::floor((successes - 1.0) * (1.0 - prob) / prob);
}

double CNegBinomialDist::median() const { return kNaN; }

double CNegBinomialDist::pdf(double x) const {
  return recordCdfValue(NegBinomialMath{prob, successes, 0}, x);
}

double CNegBinomialDist::cdf(double x) const {
  return recordCdfValue(NegBinomialMath{prob, successes, 1}, x);
}

double CNegBinomialDist::inverseCdf(double p) const {
  return recordQuantileValue(NegBinomialMath{prob, successes, 1}, p);
}

double CNegBinomialDist::sample(double u) {
  return censored(generator->drawNegBinomial(prob, countToInt32(successes), truncLower, truncUpper,
                                             shift, u, false));
}

bool CNegBinomialDist::fitFromData(std::int32_t count, const double* values) {
  if (count < 2 || !usableFitData(*this, count, values)) return false;
  const CountFitSummary data(count, values);
  const double xbar = data.mean;
  // The variance of this distribution is mean/prob, above the mean for any prob below 1, so data
  // with a mean of 3 and a variance of 2 have no fit.
  if (xbar >= data.popVariance) {
    successes = kNaN;
    prob = kNaN;
    return false;
  }
  if (data.largest >= kCountFitDatumLimit) return false;
  // The log-likelihood without its constant part at s, p = s / (xbar + s).
  const auto likelihood = [&](double s) {
    // For a given s this p maximises the likelihood and makes the model mean equal xbar, which
    // leaves a search over s alone: xbar = 10 and s = 5 give p = 1/3 and a mean of 5 * (2/3) /
    // (1/3) = 10.
    const double p = s / (xbar + s);
    return data.survivorLogSum(s - 1.0, 1.0) + data.count * s * std::log(p) +
           data.count * xbar * std::log1p(-p);
  };
  // The predicate holds at an s after which the likelihood falls: if it rises from 3 to 4 and
  // falls from 4 to 5, that is s = 4.
  const double s = firstLikelihoodDecrease(
      1.0, kCountFitSearchLimit, [&](double at) { return likelihood(at) > likelihood(at + 1.0); });
  if (s >= kCountFitSearchLimit) return false;
  successes = s;
  prob = s / (xbar + s);
  return isValid();
}

// Differs from sampleSum in where count comes from and in the flag before it, false here and true
// there.
double CNegBinomialDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  std::int32_t count = 0;
  if (!compoundCount(frequency, count)) return kNaN;
  return censored(generator->sumNegBinomial(prob, countToInt32(successes), truncLower, truncUpper,
                                            shift, -1.0, false, count, deductible, limit, false));
}

double CNegBinomialDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(generator->sumNegBinomial(prob, countToInt32(successes), truncLower, truncUpper,
                                            shift, -1.0, true, count, deductible, limit, false));
}

}  // namespace kelvo
