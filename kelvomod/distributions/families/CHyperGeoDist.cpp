/*
 * Models the number of successes in a number of trials drawn without replacement from a finite
 * population. The possible range depends on all three parameters, so setup and setParams both end
 * in deriveParams, and pdf and cdf answer from that range before they build a HyperGeoMath record.
 * Parameters are kept as doubles and turned into 32-bit integers only for the generator.
 */
#include "kelvomod/distributions/families/CHyperGeoDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/families/DiscreteCountMath.h"
#include "kelvomod/distributions/families/DiscreteCountRules.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/DiscreteFamilyDescriptors.h"
#include "kelvomod/distributions/families/RecordEvaluation.h"

#include <algorithm>
#include <cmath>

namespace kelvo {

CHyperGeoDist::CHyperGeoDist(double n, double d, double m) { setup(n, d, m); }

void CHyperGeoDist::setup(double n, double d, double m) {
  // The support 0 to 0 is provisional; deriveParams below replaces it once the parameters are
  // stored.
  setupBase(dist_kind::hyperGeo, false, 0.0, 0.0, 3);
  domainLower = 0.0;
  trials = n;
  successes = d;
  population = m;
  deriveParams();
}

void CHyperGeoDist::deriveParams() {
  // When the trials outnumber the failures, some successes are certain. With 8 trials, 7 successes
  // and a population of 10 there are only 3 failures, so the count runs from 5 to 7.
  supportLower = std::max(0.0, trials + successes - population);
  supportUpper = std::min(trials, successes);
}

// Neither the trials nor the successes may exceed the population, which also keeps the lower end
// of the support at or below the upper one.
bool CHyperGeoDist::isValid() const {
  return std::isfinite(trials) && trials > 0.0 && std::isfinite(successes) && successes > 0.0 &&
         std::isfinite(population) && population > 0.0 && population >= trials &&
         population >= successes;
}

KELVO_DESCRIBED_OPERATIONS(CHyperGeoDist, kHyperGeoDescriptor)
void CHyperGeoDist::formulaText(std::wstring* out) const {
  const double params[] = {trials, successes, population};
  writeFormulaText(kHyperGeoDescriptor.functionName, params, out);
}

void CHyperGeoDist::getParams(double* out) const {
  if (!out) return;
  out[0] = trials;
  out[1] = successes;
  out[2] = population;
}

void CHyperGeoDist::setParams(const double* in) {
  if (!in) return;
  trials = in[0];
  successes = in[1];
  population = in[2];
  deriveParams();
}

double CHyperGeoDist::mean() const { return trials * successes / population; }

double CHyperGeoDist::variance() const { return hyperGeoVariance(trials, successes, population); }

double CHyperGeoDist::skewness() const {
  const double n = trials, d = successes, m = population;
  // Keeps the divisor m - 2 positive. The result is zero when the successes or the trials are half
  // of the population.
  if (!(m > 2.0)) return kNaN;
  return (m - 2.0 * d) * (m - 2.0 * n) / (m - 2.0) *
         std::sqrt((m - 1.0) / (n * d * (m - d) * (m - n)));
}

double CHyperGeoDist::kurtosis() const {
  const double n = trials, d = successes, m = population;
  // Keeps m - 2 and m - 3 positive. The value is not reduced by 3: one trial from a very large
  // population, half of it successes, gives about 4 + 3 - 6 = 1, as for a fair coin.
  if (!(m > 3.0)) return kNaN;
  return m * m * (m - 1.0) / (n * (m - 2.0) * (m - 3.0) * (m - n)) *
         ((m * (m + 1.0) - 6.0 * n * (m - n)) / (d * (m - d)) +
          3.0 * n * (m - n) * (m + 6.0) / (m * m) - 6.0);
}

double CHyperGeoDist::mode() const {
  // Truncation picks the whole count: 5 trials, 4 successes and a population of 20 give 5 * 6 / 22
  // = 1.36, so the mode is 1.
  return std::trunc((successes + 1.0) * (trials + 1.0) / (population + 2.0));
}

double CHyperGeoDist::median() const { return kNaN; }

double CHyperGeoDist::pdf(double x) const {
  if (x < supportLower || x > supportUpper) return 0.0;
  return recordCdfValue(HyperGeoMath{trials, successes, population, 0}, x);
}

double CHyperGeoDist::cdf(double x) const {
  // Outside the support the answer is exactly 0 or 1, without evaluating the record.
  if (x < supportLower) return 0.0;
  if (x > supportUpper) return 1.0;
  return recordCdfValue(HyperGeoMath{trials, successes, population, 1}, x);
}

double CHyperGeoDist::inverseCdf(double p) const {
  return recordQuantileValue(HyperGeoMath{trials, successes, population, 1}, p);
}

double CHyperGeoDist::sample(double u) {
  return censored(generator->drawHyperGeometric(countToInt32(trials), countToInt32(successes),
                                                countToInt32(population), truncLower, truncUpper,
                                                shift, u, false));
}

double CHyperGeoDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

double CHyperGeoDist::sampleSum(std::int32_t count, double deductible, double limit) {
  // The integer conversions match those in sample, so single draws and sums use the same counts.
  return censored(generator->sumHyperGeometric(countToInt32(trials), countToInt32(successes),
                                               countToInt32(population), truncLower, truncUpper,
                                               shift, -1.0, count, deductible, limit, false));
}

}  // namespace kelvo
