/*
 * Evaluates, fits and samples a distribution that puts equal mass on each whole number from a to
 * b. Moments, density, cumulative probability and quantile are closed forms in the number of
 * points, b - a + 1. The density and cumulative functions compare x with supportLower and
 * supportUpper, so a change to a or b must be followed by deriveParams, as setParams and
 * fitFromData do. Draws and sums are delegated to the shared uniform helpers and pass through
 * censored.
 */
#include "kelvomod/distributions/families/CIntUniformDist.h"

#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/BasicFamilyDescriptors.h"
#include "kelvomod/distributions/families/UniformSampling.h"
#include "kelvomod/numeric/statistics/TrialStatistics.h"

#include <algorithm>
#include <cmath>

namespace kelvo {

namespace {

// 7/3 as the kurtosis formula writes it.
constexpr double kSevenThirds = 2.3333333333333335;

}  // namespace

CIntUniformDist::CIntUniformDist() { setup(0.0, 10.0); }

CIntUniformDist::CIntUniformDist(double lower, double upper) { setup(lower, upper); }

void CIntUniformDist::setup(double lower, double upper) {
  setupBase(dist_kind::intUniform, false, lower, upper, 2);
  allowsShiftFit = false;
  a = lower;
  b = upper;
}

void CIntUniformDist::deriveParams() {
  supportLower = a;
  supportUpper = b;
}

// The strict b > a rules out a single-point distribution, which also keeps the divisor n * n - 1
// in kurtosis above zero.
bool CIntUniformDist::isValid() const { return std::isfinite(a) && std::isfinite(b) && b > a; }

KELVO_DESCRIBED_OPERATIONS(CIntUniformDist, kIntUniformDescriptor)

void CIntUniformDist::formulaText(std::wstring* out) const {
  const double params[] = {a, b};
  writeFormulaText(kIntUniformDescriptor.functionName, params, out);
}

void CIntUniformDist::getParams(double* out) const {
  if (!out) return;
  out[0] = a;
  out[1] = b;
}

void CIntUniformDist::setParams(const double* in) {
  if (!in) return;
  a = in[0];
  b = in[1];
  deriveParams();
}

double CIntUniformDist::mean() const { return (a + b) / 2.0; }
// With n = b - a + 1 points this is (n * n - 1) / 12; for 0 to 10, n = 11 and the variance is 120
// / 12 = 10.
double CIntUniformDist::variance() const { return ((b - a + 1.0) * (b - a + 1.0) - 1.0) / 12.0; }
double CIntUniformDist::skewness() const { return 0.0; }

double CIntUniformDist::kurtosis() const {
  const double n = b - a + 1.0;
  return 1.8 * (n * n - kSevenThirds) / (n * n - 1.0);
}

// All points carry equal mass, so no single value is the most likely one.
double CIntUniformDist::mode() const { return kNaN; }
double CIntUniformDist::median() const { return kNaN; }

double CIntUniformDist::pdf(double x) const {
  if (x < supportLower || x > supportUpper) return 0.0;
  return 1.0 / (b - a + 1.0);
}

double CIntUniformDist::cdf(double x) const {
  if (x < supportLower) return 0.0;
  if (x > supportUpper) return 1.0;
  // The whole numbers at or below x: floor, so that a negative x between
  // two of them does not count the one above it.
  return (std::floor(x) - a + 1.0) / (b - a + 1.0);
}

double CIntUniformDist::inverseCdf(double p) const {
  if (!(p >= 0.0 && p <= 1.0)) return kNaN;
  // Picks the smallest whole number whose cumulative probability reaches p. For 0 to 10 and p =
  // 0.5, 5.5 - 1 = 4.5 rounds up to 5, where cdf is 6/11, while at 4 it is 5/11. At p = 0 the
  // formula gives a - 1, which max lifts to a.
  return std::max(a, std::ceil(p * (b - a + 1.0) + a - 1.0));
}

double CIntUniformDist::sample(double u) {
  return censored(uniformClassDraw(*this, a, b, true, u));
}

bool CIntUniformDist::fitFromData(std::int32_t count, const double* values) {
  if (!values || !acceptsData(count, values)) return false;
  // The parameters are overwritten before they are tested. Data of 3.2 and 3.9 truncate to a = b =
  // 3, so isValid returns false and the object keeps those values.
  a = std::trunc(trialMin(nullptr, count, values, false));
  b = std::trunc(trialMax(nullptr, count, values, false));
  deriveParams();
  return isValid();
}

double CIntUniformDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

double CIntUniformDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(uniformClassSum(*this, a, b, true, count, deductible, limit));
}

}  // namespace kelvo
