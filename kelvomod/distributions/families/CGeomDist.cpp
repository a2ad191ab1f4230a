/*
 * Describes the number of failures before the first success through the single parameter prob.
 * Moments are closed formulas, while density, probability and quantile go through a GeomMath
 * record whose last field is 0 for density and 1 for cumulative probability. Draws and sums are
 * left to the variate generator.
 */
#include "kelvomod/distributions/families/CGeomDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/families/DiscreteCountMath.h"
#include "kelvomod/distributions/families/DiscreteCountRules.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/DiscreteFamilyDescriptors.h"
#include "kelvomod/distributions/families/FitDataCheck.h"
#include "kelvomod/distributions/families/RecordEvaluation.h"
#include "kelvomod/numeric/statistics/TrialStatistics.h"

#include <cmath>

namespace kelvo {

CGeomDist::CGeomDist() { setup(0.5); }

CGeomDist::CGeomDist(double p) { setup(p); }

void CGeomDist::setup(double p) {
  setupBase(dist_kind::geom, false, 0.0, kInf, 1);
  domainLower = 0.0;
  prob = p;
}

// Both ends are excluded: prob = 0 would divide by zero in the mean, and prob = 1 in the skewness
// and kurtosis.
bool CGeomDist::isValid() const { return std::isfinite(prob) && prob > 0.0 && prob < 1.0; }

KELVO_DESCRIBED_OPERATIONS(CGeomDist, kGeomDescriptor)
void CGeomDist::formulaText(std::wstring* out) const {
  const double params[] = {prob};
  writeFormulaText(kGeomDescriptor.functionName, params, out);
}

void CGeomDist::getParams(double* out) const {
  if (out) out[0] = prob;
}

void CGeomDist::setParams(const double* in) {
  if (in) prob = in[0];
}

// With prob = 0.25 the mean is 0.75 / 0.25 = 3 and the variance 0.75 / 0.0625 = 12.
double CGeomDist::mean() const { return (1.0 - prob) / prob; }
double CGeomDist::variance() const { return (1.0 - prob) / (prob * prob); }
double CGeomDist::skewness() const { return (2.0 - prob) / std::sqrt(1.0 - prob); }
double CGeomDist::kurtosis() const { return prob * prob / (1.0 - prob) + 9.0; }
// Each further failure multiplies the probability by 1 - prob, so zero failures is the likeliest
// count.
double CGeomDist::mode() const { return 0.0; }

double CGeomDist::median() const { return kNaN; }

double CGeomDist::pdf(double x) const {
  if (x < 0.0) return 0.0;
  return recordCdfValue(GeomMath{prob, 0}, x);
}

double CGeomDist::cdf(double x) const {
  return recordCdfValue(GeomMath{prob, 1}, x);
}

double CGeomDist::inverseCdf(double p) const {
  // Rounds a fractional quantile up to a whole count, since the count below would not yet reach p.
  // With prob = 0.5 and p = 0.6 the answer is 1: the probability up to 0 is 0.5, up to 1 it is
  // 0.75.
  return std::ceil(recordQuantileValue(GeomMath{prob, 1}, p));
}

double CGeomDist::sample(double u) {
  return censored(generator->drawGeometric(prob, truncLower, truncUpper, shift, u, false));
}

bool CGeomDist::fitFromData(std::int32_t count, const double* values) {
  if (!usableFitData(*this, count, values)) return false;
  // Inverts the mean formula: a sample mean of 3 gives 0.25. A mean of 0 gives prob = 1, which
  // isValid then refuses.
  prob = 1.0 / (1.0 + trialMean(nullptr, count, values, false));
  return isValid();
}

double CGeomDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  std::int32_t count = 0;
  if (!compoundCount(frequency, count)) return kNaN;
  // Differs from the call in sampleSum only in the flag after -1.0, which is false here and true
  // there.
  return censored(generator->sumGeometric(prob, truncLower, truncUpper, shift, -1.0, false, count,
                                          deductible, limit, false));
}

double CGeomDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(generator->sumGeometric(prob, truncLower, truncUpper, shift, -1.0, true, count,
                                          deductible, limit, false));
}

}  // namespace kelvo
