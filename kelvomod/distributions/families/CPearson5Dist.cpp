/*
 * Gives the moments, density, quantiles, draws and data fit of the inverse gamma distribution from
 * just two fields, alpha and beta. Nothing derived from them is stored here, so new parameters
 * take effect at the next call. The density and the cumulative probability evaluate one record
 * type whose last value tells them apart, while quantiles, median and validity go through
 * gammaInvRate. Setters accept what they are given; isValid is the separate test to make before
 * relying on the results.
 */
#include "kelvomod/distributions/families/CPearson5Dist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/FitDataCheck.h"
#include "kelvomod/distributions/families/FitShapeTable.h"
#include "kelvomod/distributions/families/LogMeanFit.h"
#include "kelvomod/distributions/families/PearsonFamilyDescriptors.h"
#include "kelvomod/distributions/families/PearsonMath.h"
#include "kelvomod/distributions/families/RecordEvaluation.h"
#include "kelvomod/numeric/special/GammaFamilyHelpers.h"
#include "kelvomod/numeric/statistics/TrialStatistics.h"

#include <cmath>
#include <vector>

namespace kelvo {

CPearson5Dist::CPearson5Dist() { setup(10.0, 100.0); }

CPearson5Dist::CPearson5Dist(double shape, double scale) { setup(shape, scale); }

void CPearson5Dist::setup(double shape, double scale) {
  setupBase(dist_kind::pearson5, true, 0.0, kInf, 2);
  domainLower = 0.0;
  alpha = shape;
  beta = scale;
}

// The quantile at 0.9999999999 must stay at most 1e300.
bool CPearson5Dist::isValid() const {
  // Tested first so that gammaInvRate gets only finite, positive parameters. NaN fails here, and a
  // NaN quantile would fail the comparison below.
  if (!(std::isfinite(alpha) && alpha > 0.0 && std::isfinite(beta) && beta > 0.0)) return false;
  return gammaInvRate(alpha, beta, 0.9999999999) <= 1e300;
}

KELVO_DESCRIBED_OPERATIONS(CPearson5Dist, kPearson5Descriptor)

void CPearson5Dist::formulaText(std::wstring* out) const {
  const double params[] = {alpha, beta};
  writeFormulaText(kPearson5Descriptor.functionName, params, out);
}

void CPearson5Dist::getParams(double* out) const {
  if (!out) return;
  out[0] = alpha;
  out[1] = beta;
}

void CPearson5Dist::setParams(const double* in) {
  if (!in) return;
  alpha = in[0];
  beta = in[1];
}

double CPearson5Dist::mean() const { return pearson5Mean(alpha, beta); }
double CPearson5Dist::variance() const { return pearson5Variance(alpha, beta); }

double CPearson5Dist::skewness() const {
  // The third moment exists only for alpha above 3. With alpha = 6 the result is 4 * sqrt(4) / 3,
  // about 2.67.
  return alpha > 3.0 ? 4.0 * std::sqrt(alpha - 2.0) / (alpha - 3.0) : kNaN;
}

double CPearson5Dist::kurtosis() const {
  if (!(alpha > 4.0)) return kNaN;
  // Not the excess: the value tends to 3 as alpha grows. With alpha = 6 it is 3 * 11 * 4 / (3 * 2)
  // = 22.
  return 3.0 * (alpha + 5.0) * (alpha - 2.0) / ((alpha - 3.0) * (alpha - 4.0));
}

double CPearson5Dist::mode() const { return beta / (alpha + 1.0); }
double CPearson5Dist::median() const { return inverseCdf(0.5); }

double CPearson5Dist::pdf(double x) const {
  return recordOnSupport(Pearson5Math{3, alpha, beta, 0}, supportLower, supportUpper, x);
}

double CPearson5Dist::cdf(double x) const {
  return recordOnSupport(Pearson5Math{3, alpha, beta, 1}, supportLower, supportUpper, x);
}

double CPearson5Dist::inverseCdf(double p) const { return gammaInvRate(alpha, beta, p); }

double CPearson5Dist::sample(double u) {
  return censored(generator->drawPearson5(alpha, beta, truncLower, truncUpper, shift, u, false));
}

bool CPearson5Dist::fitFromData(std::int32_t count, const double* values) {
  if (!usableFitData(*this, count, values)) return false;
  std::vector<double> reciprocals(count + 1);
  // The data count from 1, so element 0 is unused and the vector needs count + 1 places.
  for (std::int32_t i = 1; i <= count; ++i) reciprocals[i] = 1.0 / values[i];
  const double m = trialMean(nullptr, count, reciprocals.data(), false);
  // The lookup writes to a local copy, so a failed one leaves alpha as it was.
  double shape = alpha;
  if (!lookupFitShape(1.0 / logMeanGap(count, reciprocals.data(), m, kTableFitLogFloor), shape))
    return false;
  alpha = shape;
  // The reciprocals have mean alpha / beta, so beta is alpha / m: alpha = 4 and m = 0.02 give 200.
  // alpha must already hold the new shape. Both fields keep the fitted values even if isValid then
  // returns false.
  beta = 1.0 / (m / alpha);
  return isValid();
}

double CPearson5Dist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

double CPearson5Dist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(generator->sumPearson5(alpha, beta, truncLower, truncUpper, shift, -1.0, count,
                                         deductible, limit, false));
}

}  // namespace kelvo
