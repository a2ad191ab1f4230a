/*
 * Describes a value whose logarithm is uniform between ln min and ln max. The mean has its own
 * closed formula, while variance, skewness and kurtosis are converted from raw moments at each
 * call. The support must match the two parameters, because pdf and cdf hand it to recordOnSupport;
 * setParams therefore ends with deriveParams. Sampling goes to the generator with the parameters,
 * truncation bounds and shift.
 */
#include "kelvomod/distributions/families/CReciprocalDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/BoundedFamilyDescriptors.h"
#include "kelvomod/distributions/families/BoundedMath.h"
#include "kelvomod/distributions/families/RecordEvaluation.h"

#include <cmath>

namespace kelvo {

namespace {

// Computes the whole set of moments even when the caller reads just one. Nothing is cached, so the
// result cannot lag behind a change of min or max.
CentralMoments reciprocalCentral(double min, double max) {
  double r[4];
  reciprocalRawMoments(min, max, r);
  return centralFromRaw(r);
}

}  // namespace

CReciprocalDist::CReciprocalDist(double minimum, double maximum) { setup(minimum, maximum); }

void CReciprocalDist::setup(double minimum, double maximum) {
  setupBase(dist_kind::reciprocal, true, minimum, maximum, 2);
  min = minimum;
  max = maximum;
}

void CReciprocalDist::deriveParams() {
  supportLower = min;
  supportUpper = max;
}

bool CReciprocalDist::isValid() const {
  // Equal bounds are refused: ln max - ln min would be 0, and the mean 0 / 0.
  return std::isfinite(min) && std::isfinite(max) && max > min;
}

KELVO_DESCRIBED_OPERATIONS(CReciprocalDist, kReciprocalDescriptor)

void CReciprocalDist::formulaText(std::wstring* out) const {
  const double params[] = {min, max};
  writeFormulaText(kReciprocalDescriptor.functionName, params, out);
}

void CReciprocalDist::getParams(double* out) const {
  if (!out) return;
  out[0] = min;
  out[1] = max;
}

void CReciprocalDist::setParams(const double* in) {
  if (!in) return;
  min = in[0];
  max = in[1];
  // Without this the support would keep the previous bounds after the parameters change.
  deriveParams();
}

// For 1 and 100 this is 99 / 4.605, about 21.5, well above the median of 10, since the density
// favours small values.
double CReciprocalDist::mean() const { return (max - min) / (std::log(max) - std::log(min)); }
double CReciprocalDist::variance() const { return reciprocalCentral(min, max).variance; }
double CReciprocalDist::skewness() const { return reciprocalCentral(min, max).skewness; }
double CReciprocalDist::kurtosis() const { return reciprocalCentral(min, max).kurtosis; }
// For positive bounds the density falls as 1/x, so its peak is at the lower end.
double CReciprocalDist::mode() const { return min; }
double CReciprocalDist::median() const { return inverseCdf(0.5); }

double CReciprocalDist::pdf(double x) const {
  return recordOnSupport(ReciprocalMath{3, min, max, 0}, supportLower, supportUpper, x);
}

double CReciprocalDist::cdf(double x) const {
  return recordOnSupport(ReciprocalMath{3, min, max, 1}, supportLower, supportUpper, x);
}

double CReciprocalDist::inverseCdf(double p) const {
  // The negated form also catches NaN, which fails both comparisons.
  if (!(p >= 0.0 && p <= 1.0)) return kNaN;
  return recordQuantileValue(ReciprocalMath{2, min, max, 1}, p);
}

double CReciprocalDist::sample(double u) {
  return censored(generator->drawReciprocal(min, max, truncLower, truncUpper, shift, u, false));
}

double CReciprocalDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

double CReciprocalDist::sampleSum(std::int32_t count, double deductible, double limit) {
  // No u is received here, so -1.0 is passed in its position.
  return censored(generator->sumReciprocal(min, max, truncLower, truncUpper, shift, -1.0, count,
                                           deductible, limit, false));
}

}  // namespace kelvo
