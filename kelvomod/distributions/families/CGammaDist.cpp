/*
 * Computes gamma moments directly from alpha and beta, takes density and probability from a
 * GammaMath record and the quantile from gammaQuantile, and leaves draws to the variate generator.
 * A fit replaces both parameters, finding the shape from the logarithms of the data and then the
 * scale from their mean. Both kinds of sum go through one private method and differ in its
 * closedForm flag.
 */
#include "kelvomod/distributions/families/CGammaDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/FitDataCheck.h"
#include "kelvomod/distributions/families/FitShapeTable.h"
#include "kelvomod/distributions/families/GammaFamilyDescriptors.h"
#include "kelvomod/distributions/families/GammaMath.h"
#include "kelvomod/distributions/families/LogMeanFit.h"
#include "kelvomod/distributions/families/RecordEvaluation.h"
#include "kelvomod/numeric/statistics/TrialStatistics.h"

#include <cmath>

namespace kelvo {

CGammaDist::CGammaDist() { setup(4.0, 1.0); }

CGammaDist::CGammaDist(double shape, double scale) { setup(shape, scale); }

void CGammaDist::setup(double shape, double scale) {
  setupBase(dist_kind::gamma, true, 0.0, kInf, 2);
  domainLower = 0.0;
  alpha = shape;
  beta = scale;
}

bool CGammaDist::isValid() const {
  return std::isfinite(alpha) && alpha > 0.0 && std::isfinite(beta) && beta > 0.0;
}

KELVO_DESCRIBED_OPERATIONS(CGammaDist, kGammaDescriptor)

void CGammaDist::formulaText(std::wstring* out) const {
  const double params[] = {alpha, beta};
  writeFormulaText(kGammaDescriptor.functionName, params, out);
}

void CGammaDist::getParams(double* out) const {
  if (!out) return;
  out[0] = alpha;
  out[1] = beta;
}

void CGammaDist::setParams(const double* in) {
  if (!in) return;
  alpha = in[0];
  beta = in[1];
}

double CGammaDist::mean() const { return alpha * beta; }
double CGammaDist::variance() const { return alpha * beta * beta; }
double CGammaDist::skewness() const { return 2.0 / std::sqrt(alpha); }
// Not reduced by 3: it tends to the normal value 3 as alpha grows.
double CGammaDist::kurtosis() const { return 3.0 + 6.0 / alpha; }
// Below shape 1 the density falls from zero onwards, and the formula would give a negative point:
// alpha = 0.5 and beta = 2 would yield -1.
double CGammaDist::mode() const { return alpha >= 1.0 ? (alpha - 1.0) * beta : 0.0; }
double CGammaDist::median() const { return inverseCdf(0.5); }

double CGammaDist::pdf(double x) const {
  return recordOnSupport(GammaMath{3, alpha, beta, 0}, supportLower, supportUpper, x);
}

double CGammaDist::cdf(double x) const {
  return recordOnSupport(GammaMath{3, alpha, beta, 1}, supportLower, supportUpper, x);
}

double CGammaDist::inverseCdf(double p) const { return gammaQuantile(alpha, beta, p); }

double CGammaDist::sample(double u) {
  return censored(generator->drawGamma(alpha, beta, truncLower, truncUpper, shift, u, false));
}

bool CGammaDist::fitFromData(std::int32_t count, const double* values) {
  if (!usableFitData(*this, count, values)) return false;
  const double m = trialMean(nullptr, count, values, false);
  // The gap ln(mean) - mean(ln x) is zero when all values are equal and grows with their spread. A
  // gap of about 0.0508 belongs to shape 10.
  const double t = logMeanGap(count, values, m, kGammaFitLogFloor);
  double shape = kNaN;
  // Without spread (t = 0) the equation has no root; in floating point its
  // rounding would show one far out, so the table answers at once.
  if (!(t > 0.0 && solveGammaShape(t, shape)) && !lookupFitShape(1.0 / t, shape)) return false;
  // Assigned only once a shape has been found, so the earlier returns leave the object as it was.
  alpha = shape;
  // Makes alpha * beta equal the sample mean: a mean of 6 with shape 4 gives scale 1.5.
  beta = m / alpha;
  return isValid();
}

double CGammaDist::sum(std::int32_t count, double deductible, double limit, bool closedForm) {
  return censored(generator->sumGamma(alpha, beta, truncLower, truncUpper, shift, -1.0, closedForm,
                                      count, deductible, limit, false));
}

double CGammaDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  std::int32_t count = 0;
  // Without a usable count from the frequency distribution the result is NaN, and nothing is drawn
  // for the sum.
  if (!compoundCount(frequency, count)) return kNaN;
  return sum(count, deductible, limit, false);
}

double CGammaDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return sum(count, deductible, limit, true);
}

}  // namespace kelvo
