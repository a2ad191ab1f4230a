/*
 * Presents the lognormal distribution to callers who know mu and sigma of the logarithm, and
 * leaves nearly all the mathematics to the functions and the LogNormalMath record declared in
 * CLogNormalDist.h. Since mu and sigma are the stored parameters themselves, nothing has to be
 * derived before they are used. Sampling runs from the object through its generator to
 * drawLogNormalOfLogs or sumLogNormalOfLogs, and censored is applied to what comes back.
 */
#include "kelvomod/distributions/families/CLogNorm2Dist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/CLogNormalDist.h"
#include "kelvomod/distributions/families/InverseTransformFamily.h"

#include <cmath>

namespace kelvo {

namespace {

// Transcribed by a one-off script from the distribution descriptions;
// edit only to fix a transcription error.
constexpr ParamDescriptor kLogNorm2Params[] = {
    {13, L"logMean", L"mu", -kInf, kInf},
    {15, L"logStdev", L"sigma", 0.0, kInf},
};

const DistDescriptor kLogNorm2Descriptor = {
    L"QorLogNorm2",
    L"LogNorm2",
    L"QorLogNorm2 is a LogNormal distribution, where the arguments specify the mean and standard "
    L"deviation of the related Normal distribution. ",
    kLogNorm2Params,
};

}  // namespace

double CVariateGenerator::drawLogNorm2(double mu, double sigma, double lower, double upper,
                                       double shift, double u, bool boundShift) {
  // NaN in either parameter fails these comparisons and is returned as NaN. The range test keeps
  // e^(mu + 6.4 sigma) at or below e^700, about 1e304, which a double can still hold.
  if (!(sigma > 0.0 && logNormalLogsInRange(mu, sigma))) return kNaN;
  return drawLogNormalOfLogs(*this, mu, sigma, lower, upper, shift, u, boundShift);
}

double CVariateGenerator::sumLogNorm2(double mu, double sigma, double lower, double upper,
                                      double shift, double u, std::int32_t count, double deductible,
                                      double limit, bool boundShift) {
  // The parameters are already those of the logarithm and pass through unchanged, whereas
  // sumLogNormal has to convert its mean and stdev first.
  return sumLogNormalOfLogs(*this, mu, sigma, lower, upper, shift, u, count, deductible, limit,
                            boundShift);
}

CLogNorm2Dist::CLogNorm2Dist(double muValue, double sigmaValue) { setup(muValue, sigmaValue); }

void CLogNorm2Dist::setup(double muValue, double sigmaValue) {
  setupBase(dist_kind::logNorm2, true, 0.0, kInf, 2);
  domainLower = 0.0;
  mu = muValue;
  sigma = sigmaValue;
}

KELVO_DESCRIBED_OPERATIONS(CLogNorm2Dist, kLogNorm2Descriptor)

void CLogNorm2Dist::formulaText(std::wstring* out) const {
  const double params[] = {mu, sigma};
  writeFormulaText(kLogNorm2Descriptor.functionName, params, out);
}

void CLogNorm2Dist::getParams(double* out) const {
  if (!out) return;
  out[0] = mu;
  out[1] = sigma;
}

void CLogNorm2Dist::setParams(const double* in) {
  if (!in) return;
  mu = in[0];
  sigma = in[1];
  deriveParams();
}

// Covers the conditions of drawLogNorm2, so a valid object does not get its NaN. With mu = 0 the
// largest sigma accepted is 700 / 6.4 = 109.375.
bool CLogNorm2Dist::isValid() const {
  return std::isfinite(sigma) && sigma > 0.0 && std::isfinite(mu) &&
         logNormalLogsInRange(mu, sigma);
}

double CLogNorm2Dist::mean() const { return logNormalMean(mu, sigma); }
double CLogNorm2Dist::variance() const { return logNormalVariance(mu, sigma); }
double CLogNorm2Dist::skewness() const { return logNormalSkewness(sigma); }
double CLogNorm2Dist::kurtosis() const { return logNormalKurtosis(sigma); }
// The peak lies below the median e^mu, by the factor e^(-sigma^2): for mu = 0 and sigma = 1 it is
// 0.368 against 1.
double CLogNorm2Dist::mode() const { return std::exp(mu - sigma * sigma); }
double CLogNorm2Dist::median() const { return std::exp(mu); }

double CLogNorm2Dist::pdf(double x) const {
  // The final 0 selects the density; cdf below passes 1 for the cumulative probability.
  return densityInside(LogNormalMath{3, mu, sigma, 0}, supportLower, supportUpper, x);
}

double CLogNorm2Dist::cdf(double x) const {
  return probabilityInside(LogNormalMath{3, mu, sigma, 1}, supportLower, supportUpper, x);
}

// Calls the shared quantile directly instead of going through a record; p = 0 gives exactly 0.
double CLogNorm2Dist::inverseCdf(double p) const { return logNormalQuantile(mu, sigma, p); }

double CLogNorm2Dist::sample(double u) {
  return censored(generator->drawLogNorm2(mu, sigma, truncLower, truncUpper, shift, u, false));
}

double CLogNorm2Dist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

double CLogNorm2Dist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(generator->sumLogNorm2(mu, sigma, truncLower, truncUpper, shift, -1.0, count,
                                         deductible, limit, false));
}

}  // namespace kelvo
