/*
 * Implements the gamma distribution with shape m and scale beta, for shapes of at least 1. Moments
 * are closed formulas in the two parameters, probabilities go to the Erlang functions and
 * quantiles to the gamma ones. Single draws and sums run on the generator and are censored
 * afterwards. Both kinds of sum share the private sum method, which differs between them only in
 * its closedForm flag.
 */
#include "kelvomod/distributions/families/CErlangDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/FitDataCheck.h"
#include "kelvomod/distributions/families/FitShapeTable.h"
#include "kelvomod/distributions/families/GammaFamilyDescriptors.h"
#include "kelvomod/distributions/families/GammaMath.h"
#include "kelvomod/distributions/families/LogMeanFit.h"
#include "kelvomod/numeric/special/GammaFamilyHelpers.h"
#include "kelvomod/numeric/statistics/TrialStatistics.h"

#include <cmath>

namespace kelvo {

CErlangDist::CErlangDist() { setup(2.0, 1.0); }

CErlangDist::CErlangDist(double shape, double scale) { setup(shape, scale); }

void CErlangDist::setup(double shape, double scale) {
  setupBase(dist_kind::erlang, true, 0.0, kInf, 2);
  domainLower = 0.0;
  m = shape;
  beta = scale;
}

// A fractional shape such as 2.5 is accepted; only the lower bound of 1 is enforced. The finite
// tests also exclude NaN.
bool CErlangDist::isValid() const {
  return std::isfinite(m) && m >= 1.0 && std::isfinite(beta) && beta > 0.0;
}

KELVO_DESCRIBED_OPERATIONS(CErlangDist, kErlangDescriptor)

void CErlangDist::formulaText(std::wstring* out) const {
  const double params[] = {m, beta};
  writeFormulaText(kErlangDescriptor.functionName, params, out);
}

void CErlangDist::getParams(double* out) const {
  if (!out) return;
  out[0] = m;
  out[1] = beta;
}

void CErlangDist::setParams(const double* in) {
  if (!in) return;
  m = in[0];
  beta = in[1];
}

double CErlangDist::mean() const { return m * beta; }
double CErlangDist::variance() const { return m * beta * beta; }
double CErlangDist::skewness() const { return 2.0 / std::sqrt(m); }
double CErlangDist::kurtosis() const { return 3.0 + 6.0 / m; }
double CErlangDist::mode() const { return m >= 1.0 ? (m - 1.0) * beta : 0.0; }
double CErlangDist::median() const { return inverseCdf(0.5); }

// The shape rounded to the nearest whole number, without a record.
double CErlangDist::pdf(double x) const {
  // Both ends are excluded here, so the density at exactly supportLower is 0 for every shape,
  // including m = 1.
  if (x <= supportLower || x >= supportUpper) return 0.0;
  return erlangPdf(m, beta, x);
}

double CErlangDist::cdf(double x) const {
  if (x <= supportLower) return 0.0;
  if (x >= supportUpper) return 1.0;
  return erlangCdf(m, beta, x);
}

double CErlangDist::inverseCdf(double p) const { return gammaQuantile(m, beta, p); }

double CErlangDist::sample(double u) {
  return censored(generator->drawErlang(m, beta, truncLower, truncUpper, shift, u, false));
}

// The shape comes from the table and the scale follows from the sample mean, so m * beta
// reproduces that mean: a mean of 6 with shape 3 gives beta = 2. A failed lookup returns before
// either field is touched, but both are already replaced when isValid has the last word.
bool CErlangDist::fitFromData(std::int32_t count, const double* values) {
  if (!usableFitData(*this, count, values)) return false;
  const double mean = trialMean(nullptr, count, values, false);
  double shape = kNaN;
  if (!lookupFitShape(1.0 / logMeanGap(count, values, mean, kTableFitLogFloor), shape))
    return false;
  m = shape;
  beta = mean / m;
  return isValid();
}

double CErlangDist::sum(std::int32_t count, double deductible, double limit, bool closedForm) {
  return censored(generator->sumErlang(m, beta, truncLower, truncUpper, shift, -1.0, closedForm,
                                      count, deductible, limit, false));
}

// The number of terms is drawn from the frequency distribution first, and NaN is returned if no
// count can be obtained. The sum is then requested with closedForm false, whereas sampleSum passes
// true.
double CErlangDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  std::int32_t count = 0;
  if (!compoundCount(frequency, count)) return kNaN;
  return sum(count, deductible, limit, false);
}

double CErlangDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return sum(count, deductible, limit, true);
}

}  // namespace kelvo
