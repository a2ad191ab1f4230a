/*
 * Puts the minimum form of the extreme value distribution behind the CDist interface. Its own
 * state is m and s; moments, evaluation, fitting and drawing are handed to shared extreme value
 * helpers, with a flag of true or 1 where the form matters. pdf, cdf and inverseCdf build a small
 * record for each call, so a changed m or s takes effect at once. Draws go through the generator
 * with the truncation limits and the shift, and the result then passes through censored.
 */
#include "kelvomod/distributions/families/CMinExtremeDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/ExtremeValueMath.h"
#include "kelvomod/distributions/families/FitDataCheck.h"
#include "kelvomod/distributions/families/InverseTransformFamily.h"
#include "kelvomod/distributions/families/RecordEvaluation.h"

#include <cmath>

namespace kelvo {

namespace {

// Transcribed by a one-off script from the distribution descriptions;
// edit only to fix a transcription error.
constexpr ParamDescriptor kMinExtremeParams[] = {
    {21, L"mode", L"m", -kInf, kInf},
    {24, L"scale", L"s", 0.0, kInf},
};

const DistDescriptor kMinExtremeDescriptor = {
    L"QorMinExtreme",
    L"Min Extreme",
    L"QorMinExtreme is the negatively skewed form of the Extreme Value distribution, which is the "
    L"limiting distribution of a very large collection of random observations. ",
    kMinExtremeParams,
};

}  // namespace

CMinExtremeDist::CMinExtremeDist() { setup(0.0, 1.0); }

CMinExtremeDist::CMinExtremeDist(double mValue, double sValue) { setup(mValue, sValue); }

void CMinExtremeDist::setup(double mValue, double sValue) {
  setupBase(dist_kind::minExtreme, true, -kInf, kInf, 2);
  m = mValue;
  s = sValue;
}

KELVO_DESCRIBED_OPERATIONS(CMinExtremeDist, kMinExtremeDescriptor)

void CMinExtremeDist::formulaText(std::wstring* out) const {
  const double params[] = {m, s};
  writeFormulaText(kMinExtremeDescriptor.functionName, params, out);
}

// m comes before s here, in setParams, in formulaText and in the descriptor table; all four must
// keep the same order.
void CMinExtremeDist::getParams(double* out) const {
  if (!out) return;
  out[0] = m;
  out[1] = s;
}

void CMinExtremeDist::setParams(const double* in) {
  if (!in) return;
  m = in[0];
  s = in[1];
  deriveParams();
}

bool CMinExtremeDist::isValid() const {
  return std::isfinite(s) && std::isfinite(m) && extremeValueDrawable(m, s, true);
}

double CMinExtremeDist::mean() const { return extremeValueMean(m, s, true); }
double CMinExtremeDist::variance() const { return extremeValueVariance(s); }
// Constant, since m only moves the curve and s only stretches it; the sign is negative because the
// long tail is on the left. The kurtosis below is the full one, 3 + 12/5 = 5.4, not the excess
// over 3.
double CMinExtremeDist::skewness() const { return -1.139547; }
double CMinExtremeDist::kurtosis() const { return 5.4; }
double CMinExtremeDist::mode() const { return m; }
double CMinExtremeDist::median() const { return extremeValueMedian(m, s, true); }

double CMinExtremeDist::pdf(double x) const {
  return densityInside(ExtremeValueMath{4, m, s, 1, 0}, supportLower, supportUpper, x);
}

double CMinExtremeDist::cdf(double x) const {
  return probabilityInside(ExtremeValueMath{4, m, s, 1, 1}, supportLower, supportUpper, x);
}

double CMinExtremeDist::inverseCdf(double p) const {
  return recordQuantileValue(ExtremeValueMath{4, m, s, 1, 1}, p);
}

bool CMinExtremeDist::fitFromData(std::int32_t count, const double* values) {
  // Data refused here leave m and s untouched, whereas a false from isValid comes after the fit
  // has run on them.
  if (!usableFitData(*this, count, values)) return false;
  fitExtremeValue(count, values, true, m, s);
  return isValid();
}

double CMinExtremeDist::sample(double u) {
  return censored(generator->drawExtremeValue(m, s, true, truncLower, truncUpper, shift, u, false));
}

double CMinExtremeDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

// No uniform is supplied to this method, so -1.0 fills the place where sample hands over u.
double CMinExtremeDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(generator->sumExtremeValue(m, s, true, truncLower, truncUpper, shift, -1.0, count,
                                             deductible, limit, false));
}

}  // namespace kelvo
