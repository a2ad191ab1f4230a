/*
 * Models a single trial that yields 1 with chance prob and 0 otherwise. prob is the only
 * parameter, so the moments, mass, cumulative and quantile are closed forms in it and nothing has
 * to be derived when it changes. Single draws compare one uniform with the chance of 0, while sums
 * and compounds go to the generator as a binomial with one trial.
 */
#include "kelvomod/distributions/families/CBernoulliDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/families/DiscreteCountRules.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/DiscreteFamilyDescriptors.h"
#include "kelvomod/distributions/families/FitDataCheck.h"
#include "kelvomod/distributions/families/RecordEvaluation.h"
#include "kelvomod/numeric/statistics/TrialStatistics.h"

#include <cmath>

namespace kelvo {

CBernoulliDist::CBernoulliDist() { setup(0.5); }

CBernoulliDist::CBernoulliDist(double p) { setup(p); }

void CBernoulliDist::setup(double p) {
  // The last argument matches the number of values getParams writes and setParams reads.
  setupBase(dist_kind::bernoulli, false, 0.0, 1.0, 1);
  domainLower = 0.0;
  domainUpper = 1.0;
  allowsShiftFit = false;
  prob = p;
}

bool CBernoulliDist::isValid() const { return std::isfinite(prob) && prob >= 0.0 && prob <= 1.0; }

KELVO_DESCRIBED_OPERATIONS(CBernoulliDist, kBernoulliDescriptor)
void CBernoulliDist::formulaText(std::wstring* out) const {
  const double params[] = {prob};
  writeFormulaText(kBernoulliDescriptor.functionName, params, out);
}

void CBernoulliDist::getParams(double* out) const {
  if (out) out[0] = prob;
}

void CBernoulliDist::setParams(const double* in) {
  if (in) prob = in[0];
}

double CBernoulliDist::mean() const { return prob; }
double CBernoulliDist::variance() const { return prob * (1.0 - prob); }
double CBernoulliDist::skewness() const {
  // At prob 0 or 1 the variance is zero, so the division gives plus or minus infinity.
  return (1.0 - 2.0 * prob) / std::sqrt(prob * (1.0 - prob));
}
// Plain kurtosis, not the excess: prob 0.5 gives 1 / 0.25 - 3 = 1.
double CBernoulliDist::kurtosis() const { return 1.0 / (prob * (1.0 - prob)) - 3.0; }
// A tie at prob 0.5 goes to 0.
double CBernoulliDist::mode() const { return prob > 0.5 ? 1.0 : 0.0; }

double CBernoulliDist::median() const { return kNaN; }

double CBernoulliDist::pdf(double x) const {
  if (x == 0.0) return 1.0 - prob;
  if (x == 1.0) return prob;
  return 0.0;
}

double CBernoulliDist::cdf(double x) const {
  if (x < 0.0) return 0.0;
  if (x >= 1.0) return 1.0;
  return 1.0 - prob;
}

double CBernoulliDist::inverseCdf(double p) const {
  // Written as a negated range test so that a NaN p is refused too.
  if (!(p >= 0.0 && p <= 1.0)) return kNaN;
  // A p equal to the chance of 0 still gives 0, in step with cdf(0). With prob 0.25, p = 0.75
  // gives 0 and p = 0.76 gives 1.
  return p <= 1.0 - prob ? 0.0 : 1.0;
}

double CBernoulliDist::sample(double u) {
  // A single trial ignores the truncation bounds.
  const double a = generator->drawUniform(0.0, 1.0, false, u, 0);
  // Same threshold as inverseCdf; the shift is added before censoring, so censoring acts on the
  // shifted value.
  return censored(shift + (a <= 1.0 - prob ? 0.0 : 1.0));
}

bool CBernoulliDist::fitFromData(std::int32_t count, const double* values) {
  if (!usableFitData(*this, count, values)) return false;
  prob = trialMean(nullptr, count, values, false);
  return isValid();
}

double CBernoulliDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  std::int32_t count = 0;
  if (!compoundCount(frequency, count)) return kNaN;
  // Differs from the call in sampleSum only in the flag after -1.0 and in count coming from the
  // frequency distribution.
  return censored(generator->sumBinomial(prob, 1.0, truncLower, truncUpper, shift, -1.0, false,
                                         count, deductible, limit, false));
}

double CBernoulliDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(generator->sumBinomial(prob, 1.0, truncLower, truncUpper, shift, -1.0, true,
                                         count, deductible, limit, false));
}

}  // namespace kelvo
