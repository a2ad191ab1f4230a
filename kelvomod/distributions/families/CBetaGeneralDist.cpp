/*
 * Stretches the beta distribution onto an interval whose ends are parameters. Location and width
 * enter the mean, variance and mode directly, while skewness and kurtosis depend on the shapes
 * alone. Density and cumulative are bounded by the support fields, which copy min and max and must
 * be refreshed whenever those change. Fitting estimates the ends first and then fits the shapes to
 * the data rescaled between them.
 */
#include "kelvomod/distributions/families/CBetaGeneralDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/BetaFamilyDescriptors.h"
#include "kelvomod/distributions/families/BetaFitTable.h"
#include "kelvomod/distributions/families/BetaMath.h"
#include "kelvomod/distributions/families/FitDataCheck.h"
#include "kelvomod/distributions/families/RecordEvaluation.h"
#include "kelvomod/numeric/special/BetaFamilyHelpers.h"
#include "kelvomod/numeric/statistics/OrderStatistics.h"
#include "kelvomod/numeric/statistics/TrialStatistics.h"

#include <cmath>
#include <vector>

namespace kelvo {

CBetaGeneralDist::CBetaGeneralDist() { setup(1.5, 3.0, 0.0, 10.0); }

CBetaGeneralDist::CBetaGeneralDist(double shape1, double shape2, double minimum, double maximum) {
  setup(shape1, shape2, minimum, maximum);
}

void CBetaGeneralDist::setup(double shape1, double shape2, double minimum, double maximum) {
  // The ends go in as the support here, which is why setup does not need deriveParams.
  setupBase(dist_kind::betaGeneral, true, minimum, maximum, 4);
  allowsShiftFit = false;
  alpha1 = shape1;
  alpha2 = shape2;
  min = minimum;
  max = maximum;
}

// pdf and cdf pass these copies, not min and max, as the bounds, so code that writes min or max
// must call this afterwards.
void CBetaGeneralDist::deriveParams() {
  supportLower = min;
  supportUpper = max;
}

bool CBetaGeneralDist::isValid() const {
  // Equal ends are accepted and describe a single point, which inverseCdf handles separately. A
  // NaN end fails the comparison.
  return std::isfinite(alpha1) && alpha1 > 0.0 && std::isfinite(alpha2) && alpha2 > 0.0 &&
         max >= min;
}

KELVO_DESCRIBED_OPERATIONS(CBetaGeneralDist, kBetaGeneralDescriptor)

void CBetaGeneralDist::formulaText(std::wstring* out) const {
  const double params[] = {alpha1, alpha2, min, max};
  writeFormulaText(kBetaGeneralDescriptor.functionName, params, out);
}

void CBetaGeneralDist::getParams(double* out) const {
  if (!out) return;
  out[0] = alpha1;
  out[1] = alpha2;
  out[2] = min;
  out[3] = max;
}

void CBetaGeneralDist::setParams(const double* in) {
  if (!in) return;
  alpha1 = in[0];
  alpha2 = in[1];
  min = in[2];
  max = in[3];
  deriveParams();
}

double CBetaGeneralDist::mean() const { return min + (max - min) * alpha1 / (alpha1 + alpha2); }
double CBetaGeneralDist::variance() const {
  return (max - min) * (max - min) * betaVariance(alpha1, alpha2);
}
double CBetaGeneralDist::skewness() const { return betaSkewness(alpha1, alpha2); }
double CBetaGeneralDist::kurtosis() const { return betaKurtosis(alpha1, alpha2); }

double CBetaGeneralDist::mode() const {
  // Shapes 1.5 and 3 on 0 to 10 give 10 * 0.5 / 2.5 = 2.
  if (alpha1 > 1.0 && alpha2 > 1.0)
    return min + (max - min) * (alpha1 - 1.0) / (alpha1 + alpha2 - 2.0);
  if ((alpha1 < 1.0 && alpha2 >= 1.0) || (alpha1 == 1.0 && alpha2 > 1.0)) return min;
  if ((alpha1 >= 1.0 && alpha2 < 1.0) || (alpha1 > 1.0 && alpha2 == 1.0)) return max;
  // Two shapes below 1 put a peak at each end, and two shapes equal to 1 give a flat density;
  // neither has a single mode.
  return kNaN;
}

double CBetaGeneralDist::median() const { return inverseCdf(0.5); }

double CBetaGeneralDist::pdf(double x) const {
  return recordOnSupport(BetaMath{5, alpha1, alpha2, min, max, 0}, supportLower, supportUpper, x);
}

double CBetaGeneralDist::cdf(double x) const {
  return recordOnSupport(BetaMath{5, alpha1, alpha2, min, max, 1}, supportLower, supportUpper, x);
}

double CBetaGeneralDist::inverseCdf(double p) const {
  // A zero-width range returns its one point for every p, before p is looked at.
  if (min == max) return min;
  return betaInvScaled(alpha1, alpha2, p, max, min);
}

double CBetaGeneralDist::sample(double u) {
  return censored(generator->drawBetaGeneral(alpha1, alpha2, min, max, truncLower, truncUpper,
                                             shift, u, false));
}

bool CBetaGeneralDist::fitFromData(std::int32_t count, const double* values) {
  // At least two values are needed because the ends are extrapolated from the second lowest and
  // second highest.
  if (!usableFitData(*this, count, values) || count < 2) return false;
  const double lo = trialMin(nullptr, count, values, false);
  const double hi = trialMax(nullptr, count, values, false);
  if (!(hi > lo)) return false;
  // The data are 1-based, in slots 1 to count, hence the extra element. Selection works on the
  // copy because the rescaling below reads the original values again.
  std::vector<double> scratch(values, values + count + 1);
  const double secondLowest = selectKth(2, count, scratch.data(), false, true);
  const double secondHighest = selectKth(count - 1, count, scratch.data(), false, true);
  // Steps outward by the gap between the two lowest values: 3 and 5 as the lowest give 1.
  double lower = 2.0 * lo - secondLowest;
  // A tie at the lowest value leaves no gap, so the end moves out by a thousandth of the range.
  // Otherwise that value would rescale to 0 and make the geometric mean 0. The upper end is
  // treated the same way.
  if (lower == lo) lower -= 0.001 * (hi - lo);
  double upper = 2.0 * hi - secondHighest;
  if (upper == hi) upper += 0.001 * (hi - lo);
  for (std::int32_t i = 1; i <= count; ++i) scratch[i] = (values[i] - lower) / (upper - lower);
  // Local copies keep the members unchanged if the shape fit fails.
  double shape1 = alpha1;
  double shape2 = alpha2;
  if (!betaGeometricMeanFit(count, scratch.data(), shape1, shape2)) return false;
  alpha1 = shape1;
  alpha2 = shape2;
  min = lower;
  max = upper;
  deriveParams();
  return isValid();
}

double CBetaGeneralDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

double CBetaGeneralDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(generator->sumBetaGeneral(alpha1, alpha2, min, max, truncLower, truncUpper,
                                            shift, -1.0, count, deductible, limit, false));
}

}  // namespace kelvo
