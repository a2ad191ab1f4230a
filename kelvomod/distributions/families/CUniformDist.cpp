/*
 * Evaluates the uniform distribution in closed form from its ends a and b. The support holds the
 * same ends; pdf and cdf compare x with the support but divide by b - a, so setParams and
 * fitFromData call deriveParams after changing a and b. Draws and sums hand the object itself to
 * the uniform helpers and pass the result through censored.
 */
#include "kelvomod/distributions/families/CUniformDist.h"

#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/BasicFamilyDescriptors.h"
#include "kelvomod/distributions/families/UniformSampling.h"
#include "kelvomod/numeric/statistics/TrialStatistics.h"

#include <cmath>

namespace kelvo {

CUniformDist::CUniformDist() { setup(0.0, 1.0); }

CUniformDist::CUniformDist(double lower, double upper) { setup(lower, upper); }

void CUniformDist::setup(double lower, double upper) {
  setupBase(dist_kind::uniform, true, lower, upper, 2);
  // A shifted uniform is again a uniform with both ends moved, so a and b already cover a shift.
  allowsShiftFit = false;
  a = lower;
  b = upper;
}

void CUniformDist::deriveParams() {
  supportLower = a;
  supportUpper = b;
}

bool CUniformDist::isValid() const { return std::isfinite(a) && std::isfinite(b) && b >= a; }

KELVO_DESCRIBED_OPERATIONS(CUniformDist, kUniformDescriptor)

void CUniformDist::formulaText(std::wstring* out) const {
  const double params[] = {a, b};
  writeFormulaText(kUniformDescriptor.functionName, params, out);
}

void CUniformDist::getParams(double* out) const {
  if (!out) return;
  out[0] = a;
  out[1] = b;
}

void CUniformDist::setParams(const double* in) {
  if (!in) return;
  a = in[0];
  b = in[1];
  deriveParams();
}

double CUniformDist::mean() const { return (a + b) / 2.0; }
double CUniformDist::variance() const { return (b - a) * (b - a) / 12.0; }
double CUniformDist::skewness() const { return 0.0; }
double CUniformDist::kurtosis() const { return 1.8; }
// The density is flat, so no single value is the mode.
double CUniformDist::mode() const { return kNaN; }
double CUniformDist::median() const { return (a + b) / 2.0; }

double CUniformDist::pdf(double x) const {
  // Both ends count as outside. When a equals b this returns 0 for each number x, and the division
  // by zero width is not reached.
  if (x <= supportLower || x >= supportUpper) return 0.0;
  return 1.0 / (b - a);
}

double CUniformDist::cdf(double x) const {
  if (x <= supportLower) return 0.0;
  if (x > supportUpper) return 1.0;
  return (x - a) / (b - a);
}

double CUniformDist::inverseCdf(double p) const {
  if (!(p >= 0.0 && p <= 1.0)) return kNaN;
  // For a = 2 and b = 6, p = 0.25 gives 3, and cdf(3) gives back 0.25.
  return a + p * (b - a);
}

double CUniformDist::sample(double u) { return censored(uniformClassDraw(*this, a, b, false, u)); }

bool CUniformDist::fitFromData(std::int32_t count, const double* values) {
  if (!values || !acceptsData(count, values)) return false;
  // Data whose values are all equal give a = b, which isValid accepts.
  a = trialMin(nullptr, count, values, false);
  b = trialMax(nullptr, count, values, false);
  deriveParams();
  return isValid();
}

double CUniformDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

double CUniformDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(uniformClassSum(*this, a, b, false, count, deductible, limit));
}

}  // namespace kelvo
