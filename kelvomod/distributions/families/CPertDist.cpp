/*
 * Turns a minimum, a most likely value and a maximum into a beta distribution on that interval,
 * then evaluates and samples it as such. deriveParams is the link: it computes the mean, both
 * shapes and the support, which the moments, density, quantiles and draws read instead of the raw
 * parameters. It must therefore run after any change to min, likely or max, as setup and setParams
 * make sure.
 */
#include "kelvomod/distributions/families/CPertDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/BetaFamilyDescriptors.h"
#include "kelvomod/distributions/families/BetaMath.h"
#include "kelvomod/distributions/families/RecordEvaluation.h"
#include "kelvomod/numeric/special/BetaFamilyHelpers.h"

#include <cmath>

namespace kelvo {

CPertDist::CPertDist(double minimum, double mostLikely, double maximum) {
  setup(minimum, mostLikely, maximum);
}

void CPertDist::setup(double minimum, double mostLikely, double maximum) {
  setupBase(dist_kind::pert, true, minimum, maximum, 3);
  min = minimum;
  likely = mostLikely;
  max = maximum;
  // Must follow the three assignments, since it reads the fields and not the arguments.
  deriveParams();
}

// min = max leaves NaN shapes; the operations that need them give NaN.
void CPertDist::deriveParams() {
  // For 0, 2, 10 the mean is 18 / 6 = 3 and the shapes are 6 * 3 / 10 = 1.8 and 6 * 7 / 10 = 4.2.
  // The shapes sum to 6 whenever max differs from min.
  meanValue = (min + 4.0 * likely + max) / 6.0;
  a1 = 6.0 * (meanValue - min) / (max - min);
  a2 = 6.0 * (max - meanValue) / (max - min);
  supportLower = min;
  supportUpper = max;
}

// Equality is allowed, so a single point is valid, as is a most likely value at either end. NaN
// fails.
bool CPertDist::isValid() const { return min <= likely && likely <= max; }

KELVO_DESCRIBED_OPERATIONS(CPertDist, kPertDescriptor)

void CPertDist::formulaText(std::wstring* out) const {
  const double params[] = {min, likely, max};
  writeFormulaText(kPertDescriptor.functionName, params, out);
}

void CPertDist::getParams(double* out) const {
  if (!out) return;
  out[0] = min;
  out[1] = likely;
  out[2] = max;
}

void CPertDist::setParams(const double* in) {
  if (!in) return;
  min = in[0];
  likely = in[1];
  max = in[2];
  deriveParams();
}

double CPertDist::mean() const { return meanValue; }
// The 7 is a1 + a2 + 1. For 0, 2, 10 this is 3 * 7 / 7 = 3. It needs no shapes, so min = max gives
// 0 and not NaN.
double CPertDist::variance() const { return (meanValue - min) * (max - meanValue) / 7.0; }

double CPertDist::skewness() const {
  // Positive when the mean lies below the middle of the interval: 0, 2, 10 give 4 / 4 * sqrt(7 /
  // 21), about 0.577.
  return (min + max - 2.0 * meanValue) / 4.0 *
         std::sqrt(7.0 / ((meanValue - min) * (max - meanValue)));
}

double CPertDist::kurtosis() const { return betaKurtosis(a1, a2); }
double CPertDist::mode() const { return likely; }
double CPertDist::median() const { return inverseCdf(0.5); }

double CPertDist::pdf(double x) const {
  return recordOnSupport(BetaMath{5, a1, a2, min, max, 0}, supportLower, supportUpper, x);
}

double CPertDist::cdf(double x) const {
  return recordOnSupport(BetaMath{5, a1, a2, min, max, 1}, supportLower, supportUpper, x);
}

double CPertDist::inverseCdf(double p) const {
  // With NaN shapes the beta quantile has no meaning, so the single point is returned, whatever p
  // is.
  if (min == max) return min;
  // The upper bound comes before the lower one here, the reverse of the order in BetaMath and the
  // generator calls.
  return betaInvScaled(a1, a2, p, max, min);
}

double CPertDist::sample(double u) {
  return censored(
      generator->drawBetaGeneral(a1, a2, min, max, truncLower, truncUpper, shift, u, false));
}

double CPertDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

double CPertDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(generator->sumBetaGeneral(a1, a2, min, max, truncLower, truncUpper, shift, -1.0,
                                            count, deductible, limit, false));
}

}  // namespace kelvo
