/*
 * Models counts with a single parameter, lambda, which is both mean and variance. Density,
 * cumulative probability and quantile evaluate PoissonMath records through shared helpers, and
 * random values and their sums come from the generator. Unlike the sibling families that hand
 * compound sums to compoundBySum, this one obtains the count itself and then asks the generator
 * for the whole sum.
 */
#include "kelvomod/distributions/families/CPoissonDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/families/DiscreteCountMath.h"
#include "kelvomod/distributions/families/DiscreteCountRules.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/DiscreteFamilyDescriptors.h"
#include "kelvomod/distributions/families/FitDataCheck.h"
#include "kelvomod/distributions/families/RecordEvaluation.h"
#include "kelvomod/numeric/special/NormalHelpers.h"
#include "kelvomod/numeric/statistics/TrialStatistics.h"

#include <cmath>

namespace kelvo {

CPoissonDist::CPoissonDist() { setup(1.0); }

CPoissonDist::CPoissonDist(double mean) { setup(mean); }

void CPoissonDist::setup(double mean) {
  setupBase(dist_kind::poisson, false, 0.0, kInf, 1);
  domainLower = 0.0;
  lambda = mean;
}

bool CPoissonDist::isValid() const {
  // Rejects NaN, zero and negative values before the square root and the normal functions use
  // lambda.
  if (!(std::isfinite(lambda) && lambda > 0.0)) return false;
  // The far upper tail stays finite.
  const double sd = std::sqrt(lambda);
  // Uses a normal curve with the same mean and variance, cut off at 0. A quantile p of the cut
  // curve lies at p + (1 - p) * F(0) of the full one, and 1 - p is 1e-10 here. For large lambda
  // the spread is small beside the mean, so the limit is in effect about 1e200 on lambda.
  return normalInv(0.9999999999 + 1e-10 * normalCdf(0.0, lambda, sd), lambda, sd) <= 1e200;
}

KELVO_DESCRIBED_OPERATIONS(CPoissonDist, kPoissonDescriptor)
void CPoissonDist::formulaText(std::wstring* out) const {
  const double params[] = {lambda};
  writeFormulaText(kPoissonDescriptor.functionName, params, out);
}

void CPoissonDist::getParams(double* out) const {
  if (out) out[0] = lambda;
}

void CPoissonDist::setParams(const double* in) {
  if (in) lambda = in[0];
}

double CPoissonDist::mean() const { return lambda; }
double CPoissonDist::variance() const { return lambda; }
double CPoissonDist::skewness() const { return 1.0 / std::sqrt(lambda); }
double CPoissonDist::kurtosis() const { return 1.0 / lambda; }
// A lambda of 2.7 gives 2. For a whole lambda such as 3, the counts 2 and 3 are equally likely and
// the larger is returned.
double CPoissonDist::mode() const { return std::trunc(lambda); }

// No median is computed; a caller that wants the middle quantile has to ask inverseCdf(0.5).
double CPoissonDist::median() const { return kNaN; }

double CPoissonDist::pdf(double x) const {
  return recordCdfValue(PoissonMath{lambda, 0}, x);
}

double CPoissonDist::cdf(double x) const {
  return recordCdfValue(PoissonMath{lambda, 1}, x);
}

double CPoissonDist::inverseCdf(double p) const {
  return recordQuantileValue(PoissonMath{lambda, 1}, p);
}

double CPoissonDist::sample(double u) {
  return censored(generator->drawPoisson(lambda, truncLower, truncUpper, shift, u, false));
}

bool CPoissonDist::fitFromData(std::int32_t count, const double* values) {
  if (!usableFitData(*this, count, values)) return false;
  // Assigned before the validity test: data with mean 0 would return false and leave lambda at 0.
  lambda = trialMean(nullptr, count, values, false);
  return isValid();
}

double CPoissonDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  std::int32_t count = 0;
  // compoundCount fills count by reference. When it returns false, the result is NaN and no sum is
  // requested.
  if (!compoundCount(frequency, count)) return kNaN;
  return censored(generator->sumPoisson(lambda, truncLower, truncUpper, shift, -1.0, false, count,
                                        deductible, limit, false));
}

double CPoissonDist::sampleSum(std::int32_t count, double deductible, double limit) {
  // The same generator call as in sampleCompound, except for the flag before count: true for a
  // count given by the caller, false for one taken from a frequency distribution.
  return censored(generator->sumPoisson(lambda, truncLower, truncUpper, shift, -1.0, true, count,
                                        deductible, limit, false));
}

}  // namespace kelvo
