/*
 * Implements the exponential distribution through its mean, beta. Density, probability and
 * quantile are evaluated by filling an ExponentialMath record, whose last value selects density
 * (0) or cumulative probability (1). Draws and sums use the generator with the stored truncation
 * limits and shift, then apply censoring. The private sum method serves both the compound and the
 * fixed-count case.
 */
#include "kelvomod/distributions/families/CExpoDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/FitDataCheck.h"
#include "kelvomod/distributions/families/GammaFamilyDescriptors.h"
#include "kelvomod/distributions/families/GammaMath.h"
#include "kelvomod/distributions/families/RecordEvaluation.h"
#include "kelvomod/numeric/statistics/TrialStatistics.h"

#include <cmath>

namespace kelvo {

CExpoDist::CExpoDist() { setup(1.0); }

CExpoDist::CExpoDist(double mean) { setup(mean); }

void CExpoDist::setup(double mean) {
  setupBase(dist_kind::expo, true, 0.0, kInf, 1);
  domainLower = 0.0;
  beta = mean;
}

// Beta must be positive, finite and below 1e298; a NaN fails the first test.
bool CExpoDist::isValid() const { return std::isfinite(beta) && beta > 0.0 && beta < 1e298; }

KELVO_DESCRIBED_OPERATIONS(CExpoDist, kExpoDescriptor)

void CExpoDist::formulaText(std::wstring* out) const {
  const double params[] = {beta};
  writeFormulaText(kExpoDescriptor.functionName, params, out);
}

void CExpoDist::getParams(double* out) const {
  if (out) out[0] = beta;
}

void CExpoDist::setParams(const double* in) {
  if (in) beta = in[0];
}

double CExpoDist::mean() const { return beta; }
double CExpoDist::variance() const { return beta * beta; }
// Skewness and kurtosis are constants because beta only stretches the curve. Kurtosis is the full
// value 9, not the excess 6, as in the other families here that add 3.
double CExpoDist::skewness() const { return 2.0; }
double CExpoDist::kurtosis() const { return 9.0; }
double CExpoDist::mode() const { return 0.0; }
// Solves 1 - exp(-x/beta) = 0.5, so beta = 10 gives about 6.93. This ignores truncation, as the
// moments above do.
double CExpoDist::median() const { return beta * std::log(2.0); }

// Strict comparisons with the ends: the density at 0 is 1/beta.
double CExpoDist::pdf(double x) const {
  if (x < supportLower || x > supportUpper) return 0.0;
  return recordCdfValue(ExponentialMath{2, beta, 0}, x);
}

double CExpoDist::cdf(double x) const {
  if (x < supportLower) return 0.0;
  if (x > supportUpper) return 1.0;
  return recordCdfValue(ExponentialMath{2, beta, 1}, x);
}

double CExpoDist::inverseCdf(double p) const {
  return recordQuantileValue(ExponentialMath{2, beta, 1}, p);
}

double CExpoDist::sample(double u) {
  return censored(generator->drawExponential(beta, truncLower, truncUpper, shift, u, false));
}

// Data of 1, 2 and 6 give beta = 3. The field is assigned before isValid, so a mean that is not
// positive returns false with beta already changed.
bool CExpoDist::fitFromData(std::int32_t count, const double* values) {
  if (!usableFitData(*this, count, values)) return false;
  beta = trialMean(nullptr, count, values, false);
  return isValid();
}

double CExpoDist::sum(std::int32_t count, double deductible, double limit, bool closedForm) {
  return censored(generator->sumExponential(beta, truncLower, truncUpper, shift, -1.0, closedForm,
                                            count, deductible, limit, false));
}

// The frequency distribution decides how many terms to add; without a usable count the result is
// NaN. closedForm is false on this path and true in sampleSum.
double CExpoDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  std::int32_t count = 0;
  if (!compoundCount(frequency, count)) return kNaN;
  return sum(count, deductible, limit, false);
}

double CExpoDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return sum(count, deductible, limit, true);
}

}  // namespace kelvo
