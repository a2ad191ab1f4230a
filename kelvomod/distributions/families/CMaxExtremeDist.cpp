/*
 * Adapts the shared extreme value functions to the maximum form, with m as the mode and s as the
 * scale. The class holds only these two parameters: moments, fitting and draws go to helpers that
 * also take a flag for the form, and density, probability and quantile to a temporary
 * ExtremeValueMath record. The flag is false, and the record's matching entry 0, throughout;
 * changing one place alone would mix two distributions.
 */
#include "kelvomod/distributions/families/CMaxExtremeDist.h"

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
constexpr ParamDescriptor kMaxExtremeParams[] = {
    {21, L"mode", L"m", -kInf, kInf},
    {24, L"scale", L"s", 0.0, kInf},
};

const DistDescriptor kMaxExtremeDescriptor = {
    L"QorMaxExtreme",
    L"Max Extreme (Gumbel)",
    L"QorMaxExtreme is the positively skewed form of the Extreme Value distribution, which is the "
    L"limiting distribution of a very large collection of random observations. ",
    kMaxExtremeParams,
};

}  // namespace

CMaxExtremeDist::CMaxExtremeDist() { setup(0.0, 1.0); }

CMaxExtremeDist::CMaxExtremeDist(double mValue, double sValue) { setup(mValue, sValue); }

// Stores the parameters without testing them; a scale of 0 or a NaN is left for isValid to report.
void CMaxExtremeDist::setup(double mValue, double sValue) {
  setupBase(dist_kind::maxExtreme, true, -kInf, kInf, 2);
  m = mValue;
  s = sValue;
}

KELVO_DESCRIBED_OPERATIONS(CMaxExtremeDist, kMaxExtremeDescriptor)

void CMaxExtremeDist::formulaText(std::wstring* out) const {
  const double params[] = {m, s};
  writeFormulaText(kMaxExtremeDescriptor.functionName, params, out);
}

void CMaxExtremeDist::getParams(double* out) const {
  if (!out) return;
  out[0] = m;
  out[1] = s;
}

// The order m, s is that of getParams and formulaText. A null pointer leaves the parameters as
// they are, and deriveParams runs once both are stored.
void CMaxExtremeDist::setParams(const double* in) {
  if (!in) return;
  m = in[0];
  s = in[1];
  deriveParams();
}

bool CMaxExtremeDist::isValid() const {
  return std::isfinite(s) && std::isfinite(m) && extremeValueDrawable(m, s, false);
}

double CMaxExtremeDist::mean() const { return extremeValueMean(m, s, false); }
// Takes no form flag, since mirroring a distribution leaves its variance unchanged.
double CMaxExtremeDist::variance() const { return extremeValueVariance(s); }
// Skewness and kurtosis are constants because neither depends on location or scale. The kurtosis
// is not the excess: 3 + 12/5 = 5.4.
double CMaxExtremeDist::skewness() const { return 1.139547; }
double CMaxExtremeDist::kurtosis() const { return 5.4; }
double CMaxExtremeDist::mode() const { return m; }
double CMaxExtremeDist::median() const { return extremeValueMedian(m, s, false); }

double CMaxExtremeDist::pdf(double x) const {
  // The last entry selects the density with 0 and the cumulative probability with 1, as in cdf
  // below.
  return densityInside(ExtremeValueMath{4, m, s, 0, 0}, supportLower, supportUpper, x);
}

double CMaxExtremeDist::cdf(double x) const {
  return probabilityInside(ExtremeValueMath{4, m, s, 0, 1}, supportLower, supportUpper, x);
}

double CMaxExtremeDist::inverseCdf(double p) const {
  return recordQuantileValue(ExtremeValueMath{4, m, s, 0, 1}, p);
}

bool CMaxExtremeDist::fitFromData(std::int32_t count, const double* values) {
  if (!usableFitData(*this, count, values)) return false;
  // m and s are handed over as the places for the fitted values, so a false return from isValid
  // can leave them changed.
  fitExtremeValue(count, values, false, m, s);
  return isValid();
}

double CMaxExtremeDist::sample(double u) {
  return censored(
      generator->drawExtremeValue(m, s, false, truncLower, truncUpper, shift, u, false));
}

double CMaxExtremeDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

double CMaxExtremeDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(generator->sumExtremeValue(m, s, false, truncLower, truncUpper, shift, -1.0,
                                             count, deductible, limit, false));
}

}  // namespace kelvo
