/*
 * Evaluates the inverse Gaussian distribution of mean mu and shape lambda, fits it to data and
 * draws from it. Density and cumulative probability share the InvGaussMath record, whose last
 * field selects between them. Single draws invert the cumulative function through drawInverse, and
 * sums go through a helper that is given the mean and variance along with a callback for single
 * draws. The distribution class holds the parameters and truncation bounds, passes them to its
 * generator and sends the results through censored.
 */
#include "kelvomod/distributions/families/CInvGaussDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/FitDataCheck.h"
#include "kelvomod/distributions/families/InverseTransformFamily.h"
#include "kelvomod/numeric/special/GammaFamilyHelpers.h"
#include "kelvomod/numeric/special/InverseGaussianHelpers.h"
#include "kelvomod/numeric/statistics/TrialStatistics.h"

#include <cmath>

namespace kelvo {

namespace {

// Transcribed by a one-off script from the distribution descriptions;
// edit only to fix a transcription error.
constexpr ParamDescriptor kInvGaussParams[] = {
    {13, L"mean", L"mu", 0.0, kInf},
    {12, L"scale", L"lambda", 0.0, kInf},
};

const DistDescriptor kInvGaussDescriptor = {
    L"QorInvNormal",
    L"Inverse Gaussian",
    L"QorInvNormal is a distribution with a finite lower bound, where it is zero. It is used to "
    L"model Brownian motion and diffusion processes. ",
    kInvGaussParams,
};

}  // namespace

EvalStatus InvGaussMath::cdf(double x, double* out) const {
  *out = cumulative != 0.0 ? invGaussCdf(mu, lambda, x) : invGaussPdf(mu, lambda, x);
  // An overflow or NaN from either helper is reported through the status, although *out still
  // holds that value.
  return std::isfinite(*out) ? kEvalOk : kEvalRejected;
}

double invGaussQuantile(double mu, double lambda, double p) {
  return p == 1.0 ? kInf : invGaussInv(mu, lambda, p);
}

double CVariateGenerator::drawInvGaussian(double mu, double lambda, double lower, double upper,
                                          double shift, double u, bool boundShift) {
  // Written as a negated conjunction so that a NaN parameter, which fails every comparison, is
  // refused too.
  if (!(mu > 0.0 && lambda > 0.0)) return kNaN;
  const InvGaussMath record{3, mu, lambda, 1};
  // The window starts from 0, the lower end of the distribution. The two callbacks are inverses of
  // each other: x to probability, and probability to x.
  return drawInverse(
      *this, windowAbove(0.0, lower, upper, shift, boundShift), u,
      [&record](double x, double* f) { return record.cdf(x, f); },
      [mu, lambda](double p) { return invGaussQuantile(mu, lambda, p); });
}

double CVariateGenerator::sumInvGaussian(double mu, double lambda, double lower, double upper,
                                         double shift, double u, std::int32_t count,
                                         double deductible, double limit, bool boundShift) {
  // The mean mu and variance mu^3 / lambda are what an approximation of the sum needs; the
  // callback supplies individual draws, each from its own fresh value.
  return sumApproximatedOrDrawn(*this, count, lower, upper, shift, u, deductible, limit, mu,
                                mu * mu * mu / lambda, [&](double fresh) {
                                  return drawInvGaussian(mu, lambda, lower, upper, shift, fresh,
                                                         boundShift);
                                });
}

CInvGaussDist::CInvGaussDist() { setup(10.0, 40.0); }

CInvGaussDist::CInvGaussDist(double muValue, double lambdaValue) { setup(muValue, lambdaValue); }

void CInvGaussDist::setup(double muValue, double lambdaValue) {
  setupBase(dist_kind::invGauss, true, 0.0, kInf, 2);
  domainLower = 0.0;
  mu = muValue;
  lambda = lambdaValue;
}

KELVO_DESCRIBED_OPERATIONS(CInvGaussDist, kInvGaussDescriptor)

void CInvGaussDist::formulaText(std::wstring* out) const {
  const double params[] = {mu, lambda};
  writeFormulaText(kInvGaussDescriptor.functionName, params, out);
}

// The order mu, lambda is shared with setParams, formulaText and kInvGaussParams; changing it in
// one place would swap the parameters elsewhere.
void CInvGaussDist::getParams(double* out) const {
  if (!out) return;
  out[0] = mu;
  out[1] = lambda;
}

void CInvGaussDist::setParams(const double* in) {
  if (!in) return;
  mu = in[0];
  lambda = in[1];
  deriveParams();
}

// Beyond finite, positive parameters, this rejects pairs for which the quantile search would start
// from an unusable value. When lambda / mu exceeds 5 the start is checked as a logarithm, so the
// check itself cannot overflow: exp(700) is about 1e304 and still fits a double.
bool CInvGaussDist::isValid() const {
  if (!(std::isfinite(mu) && mu > 0.0 && std::isfinite(lambda) && lambda > 0.0)) return false;
  // The start value of the quantile search at its far upper end stays finite.
  if (lambda / mu > 5.0)
    return 6.4 * std::sqrt(mu / lambda) + std::log(mu) - (mu / lambda) / 2.0 <= 700.0;
  // Reached when lambda / mu is 5 or less, or its quotient is not above 5. The default pair 10, 40
  // has ratio 4 and comes here, with 8 * 40 / 90 = 3.56 as the first chi-square argument.
  const double start = std::fabs(chiSquareInv(8.0 * lambda / (9.0 * mu), 0.9999999999) * 3.0 * mu *
                                     mu / (4.0 * lambda) +
                                 mu / 3.0);
  return start > 0.0 && start <= 1e300;
}

double CInvGaussDist::mean() const { return mu; }
double CInvGaussDist::variance() const { return mu * mu * mu / lambda; }
double CInvGaussDist::skewness() const { return 3.0 * std::sqrt(mu / lambda); }
double CInvGaussDist::kurtosis() const { return 15.0 * mu / lambda; }

// For mu = 10 and lambda = 40 this is (85.44 - 30) * 10 / 80 = 6.93, below the mean because the
// distribution leans to the right.
double CInvGaussDist::mode() const {
  return (std::sqrt(4.0 * lambda * lambda + 9.0 * mu * mu) - 3.0 * mu) * mu / (2.0 * lambda);
}

double CInvGaussDist::median() const { return inverseCdf(0.5); }

double CInvGaussDist::pdf(double x) const {
  return densityInside(InvGaussMath{3, mu, lambda, 0}, supportLower, kInf, x);
}

double CInvGaussDist::cdf(double x) const {
  return probabilityInside(InvGaussMath{3, mu, lambda, 1}, supportLower, kInf, x);
}

double CInvGaussDist::inverseCdf(double p) const {
  if (!(p >= 0.0 && p <= 1.0)) return kNaN;
  return invGaussQuantile(mu, lambda, p);
}

bool CInvGaussDist::fitFromData(std::int32_t count, const double* values) {
  if (!usableFitData(*this, count, values)) return false;
  mu = trialMean(nullptr, count, values, false);
  double sum = 0.0;
  // The data occupy values[1] to values[count]; element 0 is not read here. The mean must be set
  // first because each term subtracts 1 / mu. For 1 and 3, mu = 2, the sum is 1/2 - 1/6 = 1/3, its
  // average 1/6, and lambda = 6. A zero sum, as for 2 and 2, makes lambda infinite and isValid
  // returns false.
  for (std::int32_t i = 1; i <= count; ++i) sum += 1.0 / values[i] - 1.0 / mu;
  lambda = 1.0 / (sum / count);
  return isValid();
}

double CInvGaussDist::sample(double u) {
  return censored(generator->drawInvGaussian(mu, lambda, truncLower, truncUpper, shift, u, false));
}

double CInvGaussDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

double CInvGaussDist::sampleSum(std::int32_t count, double deductible, double limit) {
  // This method receives no u from its caller and puts -1.0 in that position.
  return censored(generator->sumInvGaussian(mu, lambda, truncLower, truncUpper, shift, -1.0, count,
                                            deductible, limit, false));
}

}  // namespace kelvo
