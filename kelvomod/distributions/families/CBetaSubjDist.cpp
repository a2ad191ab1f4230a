/*
 * Builds a scaled beta from a minimum, a most likely value, a mean and a maximum by solving for
 * the two shapes that reproduce that mode and mean. The shapes and the midpoint are derived state,
 * computed in deriveParams after each change of the four inputs. Mean and mode simply return the
 * inputs, and the remaining operations use the derived shapes or equivalent closed forms.
 */
#include "kelvomod/distributions/families/CBetaSubjDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/BetaFamilyDescriptors.h"
#include "kelvomod/distributions/families/BetaMath.h"
#include "kelvomod/distributions/families/RecordEvaluation.h"
#include "kelvomod/numeric/special/BetaFamilyHelpers.h"

#include <cmath>

namespace kelvo {

CBetaSubjDist::CBetaSubjDist(double minimum, double mostLikely, double mean, double maximum) {
  setup(minimum, mostLikely, mean, maximum);
}

void CBetaSubjDist::setup(double minimum, double mostLikely, double mean, double maximum) {
  setupBase(dist_kind::betaSubj, true, minimum, maximum, 4);
  min = minimum;
  likely = mostLikely;
  meanValue = mean;
  max = maximum;
  deriveParams();
}

void CBetaSubjDist::deriveParams() {
  // With min 0, likely 2, mean 3 and max 10, mid is 5, a1 is 0.6 * 3 / 1 = 1.8 and a2 is 1.8 * 7 /
  // 3 = 4.2. The mean is then 10 * 1.8 / 6 = 3 and the mode 10 * 0.8 / 4 = 2, as asked.
  mid = (min + max) / 2.0;
  // Equal mean and mode would divide by zero below, so the shapes become those of the uniform
  // distribution.
  if (meanValue == likely) {
    a1 = 1.0;
    a2 = 1.0;
  } else {
    a1 = 2.0 * (meanValue - min) / (max - min) * (mid - likely) / (meanValue - likely);
    a2 = a1 * (max - meanValue) / (meanValue - min);
  }
  supportLower = min;
  supportUpper = max;
}

bool CBetaSubjDist::isValid() const {
  if (!(min < likely && likely < max && min < meanValue && meanValue < max && min < max))
    return false;
  // The mean must lie strictly between the mode and the midpoint, or all three must coincide. This
  // makes (mid - likely) / (meanValue - likely) exceed 1, and the shapes, whose sum is twice that
  // ratio, both come out above 1.
  return (meanValue == likely && likely == mid) || (likely < meanValue && meanValue < mid) ||
         (mid < meanValue && meanValue < likely);
}

KELVO_DESCRIBED_OPERATIONS(CBetaSubjDist, kBetaSubjDescriptor)

void CBetaSubjDist::formulaText(std::wstring* out) const {
  const double params[] = {min, likely, meanValue, max};
  writeFormulaText(kBetaSubjDescriptor.functionName, params, out);
}

void CBetaSubjDist::getParams(double* out) const {
  if (!out) return;
  out[0] = min;
  out[1] = likely;
  out[2] = meanValue;
  out[3] = max;
}

void CBetaSubjDist::setParams(const double* in) {
  if (!in) return;
  min = in[0];
  likely = in[1];
  meanValue = in[2];
  max = in[3];
  deriveParams();
}

double CBetaSubjDist::mean() const { return meanValue; }

double CBetaSubjDist::variance() const {
  // The closed form below would be 0 / 0 when mean, mode and midpoint coincide.
  if (meanValue == likely) return (max - min) * (max - min) * betaVariance(a1, a2);
  // For 0, 2, 3, 10 this is 3 * 7 * 1 / 7 = 3, the same as the scaled beta variance with shapes
  // 1.8 and 4.2.
  return (meanValue - min) * (max - meanValue) * (meanValue - likely) /
         (2.0 * mid + meanValue - 3.0 * likely);
}

double CBetaSubjDist::skewness() const {
  if (meanValue == likely) return betaSkewness(a1, a2);
  // The sign comes from mid - meanValue alone: the absolute value keeps the divisor positive, and
  // under the root both factors change sign together when the mode lies above the mean.
  return 2.0 * (mid - meanValue) / std::fabs(meanValue + mid - 2.0 * likely) *
         std::sqrt((meanValue - likely) * (2.0 * mid + meanValue - 3.0 * likely) /
                   ((meanValue - min) * (max - meanValue)));
}

double CBetaSubjDist::kurtosis() const { return betaKurtosis(a1, a2); }
double CBetaSubjDist::mode() const { return likely; }
double CBetaSubjDist::median() const { return inverseCdf(0.5); }

double CBetaSubjDist::pdf(double x) const {
  return recordOnSupport(BetaMath{5, a1, a2, min, max, 0}, supportLower, supportUpper, x);
}

double CBetaSubjDist::cdf(double x) const {
  return recordOnSupport(BetaMath{5, a1, a2, min, max, 1}, supportLower, supportUpper, x);
}

// Takes max before min.
double CBetaSubjDist::inverseCdf(double p) const { return betaInvScaled(a1, a2, p, max, min); }

double CBetaSubjDist::sample(double u) {
  return censored(
      generator->drawBetaGeneral(a1, a2, min, max, truncLower, truncUpper, shift, u, false));
}

double CBetaSubjDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

double CBetaSubjDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(generator->sumBetaGeneral(a1, a2, min, max, truncLower, truncUpper, shift, -1.0,
                                            count, deductible, limit, false));
}

}  // namespace kelvo
