/*
 * Evaluates and samples a Kumaraswamy distribution stretched from the unit interval to [min, max].
 * Moments are computed for the unit interval from alpha1 and alpha2 and then rescaled, while
 * density, cumulative probability and quantile go through a KumaraswamyMath record carrying all
 * four parameters. Draws and sums are left to the generator and pass through censored. The support
 * bounds duplicate min and max and must be refreshed with deriveParams when those change.
 */
#include "kelvomod/distributions/families/CKumaraswamyDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/BoundedFamilyDescriptors.h"
#include "kelvomod/distributions/families/BoundedMath.h"
#include "kelvomod/distributions/families/RecordEvaluation.h"

#include <cmath>

namespace kelvo {

CKumaraswamyDist::CKumaraswamyDist(double shape1, double shape2, double minimum, double maximum) {
  setup(shape1, shape2, minimum, maximum);
}

void CKumaraswamyDist::setup(double shape1, double shape2, double minimum, double maximum) {
  // The bounds go straight to setupBase here, whereas setParams relies on deriveParams to bring
  // the support into line.
  setupBase(dist_kind::kumaraswamy, true, minimum, maximum, 4);
  alpha1 = shape1;
  alpha2 = shape2;
  min = minimum;
  max = maximum;
}

void CKumaraswamyDist::deriveParams() {
  supportLower = min;
  supportUpper = max;
}

bool CKumaraswamyDist::isValid() const {
  return std::isfinite(min) && std::isfinite(max) && max > min && std::isfinite(alpha1) &&
         alpha1 > 0.0 && std::isfinite(alpha2) && alpha2 > 0.0;
}

KELVO_DESCRIBED_OPERATIONS(CKumaraswamyDist, kKumaraswamyDescriptor)

void CKumaraswamyDist::formulaText(std::wstring* out) const {
  const double params[] = {alpha1, alpha2, min, max};
  writeFormulaText(kKumaraswamyDescriptor.functionName, params, out);
}

// The caller must provide room for four doubles. setParams and formulaText use the same order.
void CKumaraswamyDist::getParams(double* out) const {
  if (!out) return;
  out[0] = alpha1;
  out[1] = alpha2;
  out[2] = min;
  out[3] = max;
}

void CKumaraswamyDist::setParams(const double* in) {
  if (!in) return;
  alpha1 = in[0];
  alpha2 = in[1];
  min = in[2];
  max = in[3];
  deriveParams();
}

namespace {

// Works on the unit interval. Skewness and kurtosis do not depend on position or scale, so they
// are used as returned; the variance still needs the factor (max - min) squared.
CentralMoments kumaraswamyCentral(double alpha1, double alpha2) {
  double m[4];
  kumaraswamyRawMoments(alpha1, alpha2, m);
  return centralFromRaw(m);
}

}  // namespace

double CKumaraswamyDist::mean() const {
  double m[4];
  kumaraswamyRawMoments(alpha1, alpha2, m);
  // m[0] is the first raw moment on the unit interval; with bounds 10 and 20, a value of 0.5
  // becomes 15.
  return min + (max - min) * m[0];
}

double CKumaraswamyDist::variance() const {
  return (max - min) * (max - min) * kumaraswamyCentral(alpha1, alpha2).variance;
}

double CKumaraswamyDist::skewness() const { return kumaraswamyCentral(alpha1, alpha2).skewness; }
double CKumaraswamyDist::kurtosis() const { return kumaraswamyCentral(alpha1, alpha2).kurtosis; }

double CKumaraswamyDist::mode() const {
  // An interior peak needs both shapes above 1. For shapes 2 and 2 on [0, 10], the position is
  // sqrt(1 / 3) = 0.577, so the mode is 5.77.
  if (alpha1 > 1.0 && alpha2 > 1.0)
    return min + (max - min) * std::pow((alpha1 - 1.0) / (alpha1 * alpha2 - 1.0), 1.0 / alpha1);
  // Otherwise the density is highest at one end: min when it falls throughout, max when it rises.
  // What remains is both shapes equal to 1, which is flat, or both below 1, which peaks at both
  // ends; neither has a single mode, hence NaN.
  if ((alpha1 < 1.0 && alpha2 >= 1.0) || (alpha1 == 1.0 && alpha2 > 1.0)) return min;
  if ((alpha1 > 1.0 && alpha2 <= 1.0) || (alpha1 == 1.0 && alpha2 < 1.0)) return max;
  return kNaN;
}

double CKumaraswamyDist::median() const { return inverseCdf(0.5); }

double CKumaraswamyDist::pdf(double x) const {
  return recordOnSupport(KumaraswamyMath{5, alpha1, alpha2, min, max, 0}, supportLower,
                         supportUpper, x);
}

double CKumaraswamyDist::cdf(double x) const {
  return recordOnSupport(KumaraswamyMath{5, alpha1, alpha2, min, max, 1}, supportLower,
                         supportUpper, x);
}

double CKumaraswamyDist::inverseCdf(double p) const {
  // The negated range test turns a NaN p into NaN along with values outside 0 to 1.
  if (!(p >= 0.0 && p <= 1.0)) return kNaN;
  return recordQuantileValue(KumaraswamyMath{4, alpha1, alpha2, min, max, 1}, p);
}

double CKumaraswamyDist::sample(double u) {
  return censored(generator->drawKumaraswamy(alpha1, alpha2, min, max, truncLower, truncUpper,
                                             shift, u, false));
}

double CKumaraswamyDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

double CKumaraswamyDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(generator->sumKumaraswamy(alpha1, alpha2, min, max, truncLower, truncUpper,
                                            shift, -1.0, count, deductible, limit, false));
}

}  // namespace kelvo
