/*
 * Provides the beta distribution on the fixed interval from 0 to 1, with the two shapes as its
 * only state. Density and cumulative each build a temporary BetaMath record from the current
 * shapes, so a changed shape takes effect at the next call with no derive step. The quantile uses
 * a scaled inverse with ends 0 and 1, and draws and sums come from the generator and are then
 * censored.
 */
#include "kelvomod/distributions/families/CBetaDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/BetaFamilyDescriptors.h"
#include "kelvomod/distributions/families/BetaFitTable.h"
#include "kelvomod/distributions/families/BetaMath.h"
#include "kelvomod/distributions/families/FitDataCheck.h"
#include "kelvomod/distributions/families/RecordEvaluation.h"
#include "kelvomod/numeric/special/BetaFamilyHelpers.h"

#include <cmath>

namespace kelvo {

CBetaDist::CBetaDist() { setup(1.5, 3.0); }

CBetaDist::CBetaDist(double shape1, double shape2) { setup(shape1, shape2); }

void CBetaDist::setup(double shape1, double shape2) {
  setupBase(dist_kind::beta, true, 0.0, 1.0, 2);
  domainLower = 0.0;
  domainUpper = 1.0;
  alpha1 = shape1;
  alpha2 = shape2;
}

bool CBetaDist::isValid() const {
  return std::isfinite(alpha1) && alpha1 > 0.0 && std::isfinite(alpha2) && alpha2 > 0.0;
}

KELVO_DESCRIBED_OPERATIONS(CBetaDist, kBetaDescriptor)

void CBetaDist::formulaText(std::wstring* out) const {
  const double params[] = {alpha1, alpha2};
  writeFormulaText(kBetaDescriptor.functionName, params, out);
}

void CBetaDist::getParams(double* out) const {
  if (!out) return;
  out[0] = alpha1;
  out[1] = alpha2;
}

void CBetaDist::setParams(const double* in) {
  if (!in) return;
  alpha1 = in[0];
  alpha2 = in[1];
}

double CBetaDist::mean() const { return alpha1 / (alpha1 + alpha2); }
double CBetaDist::variance() const { return betaVariance(alpha1, alpha2); }
double CBetaDist::skewness() const { return betaSkewness(alpha1, alpha2); }
double CBetaDist::kurtosis() const { return betaKurtosis(alpha1, alpha2); }

double CBetaDist::mode() const {
  // Interior peak, present only when both shapes exceed 1: shapes 1.5 and 3 give 0.5 / 2.5 = 0.2.
  if (alpha1 > 1.0 && alpha2 > 1.0) return (alpha1 - 1.0) / (alpha1 + alpha2 - 2.0);
  // A first shape below 1 reports 0 whatever the second is, even when the density also rises
  // towards 1. CBetaGeneralDist::mode gives NaN for two shapes below 1.
  if (alpha1 < 1.0 || (alpha1 == 1.0 && alpha2 > 1.0)) return 0.0;
  if ((alpha1 >= 1.0 && alpha2 < 1.0) || (alpha1 > 1.0 && alpha2 == 1.0)) return 1.0;
  // Reached with both shapes equal to 1, where the density is flat and has no single peak.
  return kNaN;
}

double CBetaDist::median() const { return inverseCdf(0.5); }

double CBetaDist::pdf(double x) const {
  // The last record field picks the result: 0 for the density here, 1 for the cumulative in cdf.
  return recordOnSupport(BetaMath{5, alpha1, alpha2, 0.0, 1.0, 0}, 0.0, 1.0, x);
}

double CBetaDist::cdf(double x) const {
  return recordOnSupport(BetaMath{5, alpha1, alpha2, 0.0, 1.0, 1}, 0.0, 1.0, x);
}

// The upper end comes before the lower one in this call.
double CBetaDist::inverseCdf(double p) const { return betaInvScaled(alpha1, alpha2, p, 1.0, 0.0); }

double CBetaDist::sample(double u) {
  return censored(generator->drawBeta(alpha1, alpha2, truncLower, truncUpper, shift, u, false));
}

bool CBetaDist::fitFromData(std::int32_t count, const double* values) {
  if (!usableFitData(*this, count, values)) return false;
  // The shapes are passed as the in-out arguments, so a successful fit lands directly in the
  // members.
  if (!betaGeometricMeanFit(count, values, alpha1, alpha2)) return false;
  return isValid();
}

double CBetaDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

double CBetaDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(generator->sumBeta(alpha1, alpha2, truncLower, truncUpper, shift, -1.0, count,
                                     deductible, limit, false));
}

}  // namespace kelvo
