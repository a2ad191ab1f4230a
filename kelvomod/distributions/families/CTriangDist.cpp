/*
 * Evaluates a triangular distribution straight from its minimum, mode and maximum. The ends are
 * held twice, as min and max and as the support: moments, median and quantile read the first pair,
 * pdf and cdf the second. setParams therefore ends with deriveParams, which copies one pair to the
 * other; without it the pdf would keep the old ends.
 */
#include "kelvomod/distributions/families/CTriangDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/BasicFamilyDescriptors.h"
#include "kelvomod/distributions/families/TriangularMath.h"

#include <cmath>

namespace kelvo {

CTriangDist::CTriangDist(double minimum, double mostLikely, double maximum) {
  setup(minimum, mostLikely, maximum);
}

void CTriangDist::setup(double minimum, double mostLikely, double maximum) {
  setupBase(dist_kind::triang, true, minimum, maximum, 3);
  min = minimum;
  likely = mostLikely;
  max = maximum;
}

void CTriangDist::deriveParams() {
  supportLower = min;
  supportUpper = max;
}

bool CTriangDist::isValid() const {
  // Equality is allowed throughout, so the mode may sit on an end and all three may coincide.
  return std::isfinite(min) && std::isfinite(likely) && std::isfinite(max) && min <= likely &&
         likely <= max;
}

KELVO_DESCRIBED_OPERATIONS(CTriangDist, kTriangDescriptor)

void CTriangDist::formulaText(std::wstring* out) const {
  const double params[] = {min, likely, max};
  writeFormulaText(kTriangDescriptor.functionName, params, out);
}

void CTriangDist::getParams(double* out) const {
  if (!out) return;
  out[0] = min;
  out[1] = likely;
  out[2] = max;
}

void CTriangDist::setParams(const double* in) {
  if (!in) return;
  min = in[0];
  likely = in[1];
  max = in[2];
  deriveParams();
}

double CTriangDist::mean() const { return triangularMean(min, likely, max); }
double CTriangDist::variance() const { return triangularVariance(min, likely, max); }
double CTriangDist::skewness() const { return triangularSkewness(min, likely, max); }
double CTriangDist::kurtosis() const { return kTriangularKurtosis; }
double CTriangDist::mode() const { return likely; }

double CTriangDist::median() const {
  // The branch picks the side of the mode on which half the area is reached. For 0, 8, 10 the mode
  // is above the midpoint 5 and the median is sqrt(10 * 8 / 2) = 6.32; for 0, 2, 10 the mirrored
  // form gives 10 - 6.32 = 3.68.
  if (likely >= (min + max) / 2.0) return min + std::sqrt((max - min) * (likely - min) / 2.0);
  return max - std::sqrt((max - min) * (max - likely) / 2.0);
}

double CTriangDist::pdf(double x) const {
  if (!isValid()) return kNaN;
  return triangleDensity(supportLower, likely, supportUpper, x);
}

double CTriangDist::cdf(double x) const {
  if (!isValid()) return kNaN;
  return triangleCumulative(supportLower, likely, supportUpper, x);
}

double CTriangDist::inverseCdf(double p) const {
  // The range test is negated so that a NaN p is refused too.
  if (!isValid() || !(p >= 0.0 && p <= 1.0)) return kNaN;
  // A triangle of zero width is a single point, which is the quantile for each p.
  if (min == max) return min;
  return triangleQuantile(min, likely, max, p);
}

double CTriangDist::sample(double u) {
  return censored(
      generator->drawTriangular(min, likely, max, truncLower, truncUpper, shift, u, false));
}

double CTriangDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

double CTriangDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(generator->sumTriangular(min, likely, max, truncLower, truncUpper, shift, -1.0,
                                           count, deductible, limit, false));
}

}  // namespace kelvo
