/*
 * Wraps the normal distribution: moments straight from mu and sigma, pdf and cdf through
 * normalMath, quantiles by scaling a standard normal one, and draws through the generator. Both
 * ways of drawing a total meet in sum, which they call with a different closedForm flag. A
 * negative sigma yields NaN in evaluation and in sample instead of a mirrored curve.
 */
#include "kelvomod/distributions/families/CNormalDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/BasicFamilyDescriptors.h"
#include "kelvomod/numeric/special/NormalMath.h"
#include "kelvomod/numeric/statistics/TrialStatistics.h"

#include <cmath>

namespace kelvo {

CNormalDist::CNormalDist() { setup(0.0, 1.0); }

CNormalDist::CNormalDist(double mean, double stdev) { setup(mean, stdev); }

void CNormalDist::setup(double mean, double stdev) {
  setupBase(dist_kind::normal, true, -kInf, kInf, 2);
  // A shift moves the curve just as mu does, so data could not tell the two apart.
  allowsShiftFit = false;
  mu = mean;
  sigma = stdev;
}

bool CNormalDist::isValid() const {
  return std::isfinite(mu) && std::isfinite(sigma) && normalDrawable(mu, sigma);
}

KELVO_DESCRIBED_OPERATIONS(CNormalDist, kNormalDescriptor)

void CNormalDist::formulaText(std::wstring* out) const {
  const double params[] = {mu, sigma};
  writeFormulaText(kNormalDescriptor.functionName, params, out);
}

void CNormalDist::getParams(double* out) const {
  if (!out) return;
  out[0] = mu;
  out[1] = sigma;
}

void CNormalDist::setParams(const double* in) {
  if (!in) return;
  mu = in[0];
  sigma = in[1];
}

double CNormalDist::mean() const { return mu; }
double CNormalDist::variance() const { return sigma * sigma; }
double CNormalDist::skewness() const { return 0.0; }
double CNormalDist::kurtosis() const { return 3.0; }
double CNormalDist::mode() const { return mu; }
double CNormalDist::median() const { return mu; }

// cumulative picks the result: 0 the density, 1 the probability. v starts uninitialised and is
// read only after kEvalOk.
double CNormalDist::normalMath(double x, double cumulative) const {
  if (sigma < 0.0) return kNaN;
  double v;
  return NormalMath{3, mu, sigma, cumulative}.cdf(x, &v) == kEvalOk ? v : kNaN;
}

double CNormalDist::pdf(double x) const {
  if (x <= supportLower || x >= supportUpper) return 0.0;
  return normalMath(x, 0.0);
}

double CNormalDist::cdf(double x) const {
  if (x <= supportLower) return 0.0;
  if (x >= supportUpper) return 1.0;
  return normalMath(x, 1.0);
}

// With mu = 100 and sigma = 15, p = 0.975 gives about 100 + 15 * 1.96 = 129.4.
double CNormalDist::inverseCdf(double p) const {
  if (sigma < 0.0) return kNaN;
  return mu + sigma * normalInvAcklam(p);
}

double CNormalDist::sample(double u) {
  if (sigma < 0.0) return kNaN;
  return censored(generator->drawNormal(mu, sigma, truncLower, truncUpper, shift, u, false));
}

bool CNormalDist::fitFromData(std::int32_t count, const double* values) {
  if (!values || !acceptsData(count, values)) return false;
  mu = trialMean(nullptr, count, values, false);
  // Turns the n - 1 variance into the n one: 2, 4 and 6 have 4 * 2/3 = 2.67, so sigma is about
  // 1.63. The product is taken first, in double; (count - 1) / count on its own would be an
  // integer division giving 0.
  sigma = std::sqrt(trialVariance(nullptr, count, values, false) * (count - 1) / count);
  return isValid();
}

double CNormalDist::sum(std::int32_t count, double deductible, double limit, bool closedForm) {
  return censored(generator->sumNormal(mu, sigma, truncLower, truncUpper, shift, -1.0, closedForm,
                                       count, deductible, limit, false));
}

double CNormalDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  std::int32_t count = 0;
  if (!compoundCount(frequency, count)) return kNaN;
  return sum(count, deductible, limit, false);
}

double CNormalDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return sum(count, deductible, limit, true);
}

}  // namespace kelvo
