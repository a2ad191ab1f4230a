/*
 * Implements a distribution made of two triangles that meet at likely, with prob the weight of the
 * lower one and 1 - prob that of the upper. Density, cumulative probability and quantile are
 * evaluated by a DblTriangMath record filled from the four parameters, and sampling is left to the
 * generator. The support mirrors min and max.
 */
#include "kelvomod/distributions/families/CDblTriangDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/BoundedFamilyDescriptors.h"
#include "kelvomod/distributions/families/BoundedMath.h"
#include "kelvomod/distributions/families/RecordEvaluation.h"

namespace kelvo {

CDblTriangDist::CDblTriangDist(double minimum, double mostLikely, double maximum,
                               double probability) {
  setup(minimum, mostLikely, maximum, probability);
}

void CDblTriangDist::setup(double minimum, double mostLikely, double maximum, double probability) {
  // The bounds go straight into the base as the support, so deriveParams is not needed here as it
  // is in setParams.
  setupBase(dist_kind::dblTriang, true, minimum, maximum, 4);
  min = minimum;
  likely = mostLikely;
  max = maximum;
  prob = probability;
}

void CDblTriangDist::deriveParams() {
  supportLower = min;
  supportUpper = max;
}

bool CDblTriangDist::isValid() const {
  // prob is strictly between 0 and 1, so both triangles carry weight, while likely may coincide
  // with either end. A NaN in any of the four fails a comparison.
  return prob > 0.0 && prob < 1.0 && min <= likely && likely <= max;
}

KELVO_DESCRIBED_OPERATIONS(CDblTriangDist, kDblTriangDescriptor)

void CDblTriangDist::formulaText(std::wstring* out) const {
  const double params[] = {min, likely, max, prob};
  writeFormulaText(kDblTriangDescriptor.functionName, params, out);
}

void CDblTriangDist::getParams(double* out) const {
  if (!out) return;
  out[0] = min;
  out[1] = likely;
  out[2] = max;
  out[3] = prob;
}

void CDblTriangDist::setParams(const double* in) {
  if (!in) return;
  min = in[0];
  likely = in[1];
  max = in[2];
  prob = in[3];
  deriveParams();
}

double CDblTriangDist::mean() const {
  // Weighs the triangle means (min + 2 likely)/3 and (2 likely + max)/3 by prob and 1 - prob. For
  // 0, 3, 12 and prob 0.25 they are 2 and 6, giving 0.5 + 4.5 = 5, which the line gets as (0 + 6 +
  // 9)/3.
  return (prob * min + 2.0 * likely + (1.0 - prob) * max) / 3.0;
}
double CDblTriangDist::variance() const { return kNaN; }
double CDblTriangDist::skewness() const { return kNaN; }
double CDblTriangDist::kurtosis() const { return kNaN; }
double CDblTriangDist::mode() const { return likely; }
double CDblTriangDist::median() const { return inverseCdf(0.5); }

double CDblTriangDist::pdf(double x) const {
  return recordOnSupport(DblTriangMath{5, min, likely, max, prob, 0}, supportLower, supportUpper,
                         x);
}

double CDblTriangDist::cdf(double x) const {
  return recordOnSupport(DblTriangMath{5, min, likely, max, prob, 1}, supportLower, supportUpper,
                         x);
}

double CDblTriangDist::inverseCdf(double p) const {
  // Refuses a NaN p along with values outside [0, 1]; median relies on this method with p = 0.5.
  if (!(p >= 0.0 && p <= 1.0)) return kNaN;
  return recordQuantileValue(DblTriangMath{4, min, likely, max, prob, 1}, p);
}

double CDblTriangDist::sample(double u) {
  return censored(generator->drawDblTriang(min, likely, max, prob, truncLower, truncUpper, shift,
                                           u, false));
}

double CDblTriangDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

double CDblTriangDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(generator->sumDblTriang(min, likely, max, prob, truncLower, truncUpper, shift,
                                          -1.0, count, deductible, limit, false));
}

}  // namespace kelvo
