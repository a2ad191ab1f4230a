/*
 * Implements the chi-square distribution by handing density and cumulative probability to
 * GammaMath with shape df/2 and scale 2, and quantiles to chiSquareInv. These use df as it stands,
 * whereas draws and sums first pass it through chiSquareWholeDf. Both sum methods meet in the
 * private sum, differing in where the count comes from and in the closedForm flag.
 */
#include "kelvomod/distributions/families/CChiSqDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/FitDataCheck.h"
#include "kelvomod/distributions/families/GammaFamilyDescriptors.h"
#include "kelvomod/distributions/families/GammaMath.h"
#include "kelvomod/distributions/families/RecordEvaluation.h"
#include "kelvomod/numeric/special/GammaFamilyHelpers.h"
#include "kelvomod/numeric/statistics/TrialStatistics.h"

#include <cmath>
#include <cstdint>

namespace kelvo {

namespace {

// df truncated to a whole number for the draws; 0 (no draw) when it does
// not fit an int.
std::int32_t chiSquareWholeDf(double df) {
  // The range test must come before the cast, because converting an out-of-range double to an
  // integer is undefined. 7.9 gives 7; 0.5 and NaN give 0.
  return df >= 1.0 && df <= INT32_MAX ? static_cast<std::int32_t>(df) : 0;
}

}  // namespace

CChiSqDist::CChiSqDist() { setup(5.0); }

CChiSqDist::CChiSqDist(double degrees) { setup(degrees); }

void CChiSqDist::setup(double degrees) {
  setupBase(dist_kind::chiSq, true, 0.0, kInf, 1);
  domainLower = 0.0;
  df = degrees;
}

bool CChiSqDist::isValid() const { return std::isfinite(df) && df >= 1.0; }

KELVO_DESCRIBED_OPERATIONS(CChiSqDist, kChiSqDescriptor)

void CChiSqDist::formulaText(std::wstring* out) const {
  const double params[] = {df};
  writeFormulaText(kChiSqDescriptor.functionName, params, out);
}

void CChiSqDist::getParams(double* out) const {
  if (out) out[0] = df;
}

void CChiSqDist::setParams(const double* in) {
  if (in) df = in[0];
}

double CChiSqDist::mean() const { return df; }
double CChiSqDist::variance() const { return 2.0 * df; }
// Equal to sqrt(8 / df), so 8 degrees of freedom give a skewness of 1.
double CChiSqDist::skewness() const { return 2.0 / std::sqrt(df / 2.0); }
// This is the full kurtosis, not the excess: it falls towards the normal distribution's 3 as df
// grows, and is 4 at df = 12.
double CChiSqDist::kurtosis() const { return 3.0 + 12.0 / df; }
double CChiSqDist::mode() const { return df < 2.0 ? 0.0 : std::trunc(df) - 2.0; }
double CChiSqDist::median() const { return inverseCdf(0.5); }

double CChiSqDist::pdf(double x) const {
  return recordOnSupport(GammaMath{3, df / 2.0, 2.0, 0}, supportLower, supportUpper, x);
}

double CChiSqDist::cdf(double x) const {
  return recordOnSupport(GammaMath{3, df / 2.0, 2.0, 1}, supportLower, supportUpper, x);
}

double CChiSqDist::inverseCdf(double p) const { return chiSquareInv(df, p); }

double CChiSqDist::sample(double u) {
  return censored(
      generator->drawChiSquare(chiSquareWholeDf(df), truncLower, truncUpper, shift, u, false));
}

bool CChiSqDist::fitFromData(std::int32_t count, const double* values) {
  if (!usableFitData(*this, count, values)) return false;
  // The mean of a chi-square variable is df itself. The assignment comes before the check, so a
  // sample mean below 1 returns false with df already replaced.
  df = 2.0 * (trialMean(nullptr, count, values, false) / 2.0);
  return isValid();
}

double CChiSqDist::sum(std::int32_t count, double deductible, double limit, bool closedForm) {
  return censored(generator->sumChiSquare(chiSquareWholeDf(df), truncLower, truncUpper, shift,
                                          -1.0, closedForm, count, deductible, limit, false));
}

double CChiSqDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  // The number of terms is itself random here, and sum is then told not to use the closed form.
  std::int32_t count = 0;
  if (!compoundCount(frequency, count)) return kNaN;
  return sum(count, deductible, limit, false);
}

double CChiSqDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return sum(count, deductible, limit, true);
}

}  // namespace kelvo
