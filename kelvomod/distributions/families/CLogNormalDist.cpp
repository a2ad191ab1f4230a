/*
 * Supplies the lognormal mathematics in terms of mu and sigma of the logarithm, and a distribution
 * class that is specified by its own mean and stdev. The object therefore holds two pairs that
 * must agree: meanParam and stdev, which sampling passes on, and mu and sigma, which the moments,
 * density and quantile read. deriveParams computes the second pair from the first, and fitFromData
 * goes the other way. The generator works without the object's mu and sigma: it converts mean and
 * stdev through logsOfDraw, and single draws, sums and block draws all use that conversion.
 */
#include "kelvomod/distributions/families/CLogNormalDist.h"

#include "kelvomod/distributions/base/BlockDraws.h"
#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/FitDataCheck.h"
#include "kelvomod/distributions/families/InverseTransformFamily.h"
#include "kelvomod/numeric/special/NormalHelpers.h"
#include "kelvomod/numeric/special/NormalMath.h"
#include "kelvomod/numeric/special/RecentValue.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kelvo {

namespace {

// Transcribed by a one-off script from the distribution descriptions;
// edit only to fix a transcription error.
constexpr ParamDescriptor kLogNormalParams[] = {
    {13, L"mean", L"mu", 0.0, kInf},
    {15, L"stdev", L"sigma", 0.0, kInf},
};

const DistDescriptor kLogNormalDescriptor = {
    L"QorLogNormal",
    L"LogNormal",
    L"QorLogNormal is a distribution with a finite lower bound, where it is zero. The natural log "
    L"of QorLogNormal is a Normal random variable. ",
    kLogNormalParams,
};

// Below this |t| the four terms of e^(-t) are exact to double precision.
constexpr double kSeriesCorrectionLimit = 1e-4;

}  // namespace

EvalStatus LogNormalMath::cdf(double x, double* out) const {
  *out = cumulative != 0.0 ? lognormalCdf(x, mu, sigma) : lognormalPdf(x, mu, sigma);
  return std::isfinite(*out) ? kEvalOk : kEvalRejected;
}

double logNormalMean(double mu, double sigma) { return std::exp(mu + sigma * sigma / 2.0); }

// Equals the squared mean times w - 1, with w = e^(sigma^2). w itself overflows to infinity once
// sigma^2 passes about 709.78.
double logNormalVariance(double mu, double sigma) {
  const double w = std::exp(sigma * sigma);
  return std::exp(2.0 * mu) * w * (w - 1.0);
}

double logNormalSkewness(double sigma) {
  const double w = std::exp(sigma * sigma);
  return (w + 2.0) * std::sqrt(w - 1.0);
}

// This is the full kurtosis, with 3 not subtracted: as sigma goes to 0, w goes to 1 and the sum to
// 1 + 2 + 3 - 3 = 3, the normal value.
double logNormalKurtosis(double sigma) {
  const double w = std::exp(sigma * sigma);
  return w * w * w * w + 2.0 * w * w * w + 3.0 * w * w - 3.0;
}

bool logNormalLogsInRange(double mu, double sigma) {
  return std::fabs(mu + 6.4 * sigma) <= 700.0 && std::fabs(mu - 6.4 * sigma) <= 700.0;
}

namespace {

// exp(mu + sigma (x - c)) = exp(mu + sigma x) e^(-t), t = sigma c, for the
// normal quantile's steps x and c at p: the correction c is tiny, so e^(-t)
// is a short series and the one exponential does not wait for the
// refinement.
inline double logNormalOfSteps(double mu, double sigma, double p, double x, double c) {
  // Answers the lower end without using x or c.
  if (p == 0.0) return 0.0;
  const double t = sigma * c;
  // Negated so that a NaN t also takes the plain exponential instead of the series.
  if (!(std::fabs(t) <= kSeriesCorrectionLimit)) return std::exp(mu + sigma * (x - c));
  // Nested form of 1 - t + t^2/2 - t^3/6. At the limit t = 1e-4 the first term left out, t^4/24,
  // is about 4e-18, well under the rounding of a double near 1.
  const double refinement = 1.0 - t * (1.0 - t * (0.5 - t * (1.0 / 6.0)));
  return std::exp(mu + sigma * x) * refinement;
}

}  // namespace

double logNormalQuantile(double mu, double sigma, double p) {
  if (p == 0.0) return 0.0;
  const NormalQuantileSteps z = normalInvAcklamSteps(p);
  return logNormalOfSteps(mu, sigma, p, z.approximation, z.correction);
}

// Draws on the original scale but evaluates the probability as a normal one at log x. The two
// lambdas must stay inverses of each other for the same mu and sigma, since the first turns bounds
// into probabilities and the second turns a probability into a draw.
double drawLogNormalOfLogs(CVariateGenerator& generator, double mu, double sigma, double lower,
                           double upper, double shift, double u, bool boundShift) {
  const NormalMath logs{3, mu, sigma, 1};
  return drawInverse(
      generator, windowAbove(0.0, lower, upper, shift, boundShift), u,
      [&logs](double x, double* f) { return logs.cdf(std::log(x), f); },
      [mu, sigma](double p) { return logNormalQuantile(mu, sigma, p); });
}

double sumLogNormalOfLogs(CVariateGenerator& generator, double mu, double sigma, double lower,
                          double upper, double shift, double u, std::int32_t count,
                          double deductible, double limit, bool boundShift) {
  // Takes the logarithm's parameters ready made, so the conversion from mean and stdev is not
  // repeated for each draw.
  return sumApproximatedOrDrawn(
      generator, count, lower, upper, shift, u, deductible, limit, logNormalMean(mu, sigma),
      logNormalVariance(mu, sigma), [&](double fresh) {
        return drawLogNormalOfLogs(generator, mu, sigma, lower, upper, shift, fresh, boundShift);
      });
}

namespace {

// The logarithm's mean and spread of a lognormal draw of this mean and stdev,
// kept for the last few pairs: a run of draws asks for the same pair each time.
void logsOfDraw(double mean, double stdev, double& mu, double& sigma) {
  // One cache per thread, so no lock is needed. The stored result depends on nothing but the key
  // pair, so an entry cannot go stale.
  static thread_local RecentValue<2, std::array<double, 2>> recent;
  const std::array<double, 2> logs = recent.get({mean, stdev}, [mean, stdev] {
    // log1p keeps small spreads alive: for stdev / mean = 1e-9 the square is 1e-18, and adding it
    // to 1 first would round to 1 and give sigma = 0. With mean 10 and stdev 5, the variance is
    // log 1.25 = 0.2231, mu is 2.191 and sigma 0.472.
    const double variance = std::log1p((stdev / mean) * (stdev / mean));
    return std::array<double, 2>{std::log(mean) - variance / 2.0, std::sqrt(variance)};
  });
  mu = logs[0];
  sigma = logs[1];
}

}  // namespace

double CVariateGenerator::drawLogNormal(double mean, double stdev, double lower, double upper,
                                        double shift, double u, bool boundShift) {
  // Has to come before logsOfDraw, which divides by mean and takes its logarithm. NaN is refused
  // as well.
  if (!(stdev > 0.0 && mean > 0.0)) return kNaN;
  double mu, sigma;
  logsOfDraw(mean, stdev, mu, sigma);
  return drawLogNormalOfLogs(*this, mu, sigma, lower, upper, shift, u, boundShift);
}

double CVariateGenerator::sumLogNormal(double mean, double stdev, double lower, double upper,
                                       double shift, double u, std::int32_t count,
                                       double deductible, double limit, bool boundShift) {
  // Every draw would fail: NaN for any draw at all.
  if (!(stdev > 0.0 && mean > 0.0)) return count > 0 ? kNaN : 0.0;
  double mu, sigma;
  logsOfDraw(mean, stdev, mu, sigma);
  return sumLogNormalOfLogs(*this, mu, sigma, lower, upper, shift, u, count, deductible, limit,
                            boundShift);
}

// Fills out with one untruncated, unshifted draw for each element of u, matching logNormalQuantile
// in method. Returns false with out untouched when mean or stdev is not positive. out needs room
// for u.size() values and must not overlap u, because p[i] is read again after x has been written.
bool drawLogNormalBlock(double mean, double stdev, std::span<const double> u, double* out) {
  if (!(stdev > 0.0 && mean > 0.0)) return false;
  double mu, sigma;
  logsOfDraw(mean, stdev, mu, sigma);
  constexpr std::size_t kChunk = 256;
  double correction[kChunk];
  // Works in pieces so that the corrections fit a fixed stack array: 600 values go as 256, 256 and
  // 88.
  for (std::size_t first = 0; first < u.size(); first += kChunk) {
    const std::size_t n = std::min(kChunk, u.size() - first);
    const double* p = u.data() + first;
    double* x = out + first;
    // out first receives the uncorrected normal quantiles, which the loop below replaces in place
    // with the finished draws.
    normalInvAcklamSteps(u.subspan(first, n), x, correction);
    for (std::size_t i = 0; i < n; ++i)
      x[i] = logNormalOfSteps(mu, sigma, p[i], x[i], correction[i]);
  }
  return true;
}

CLogNormalDist::CLogNormalDist() { setup(10.0, 5.0); }

CLogNormalDist::CLogNormalDist(double meanParamValue, double stdevValue) {
  setup(meanParamValue, stdevValue);
}

void CLogNormalDist::setup(double meanParamValue, double stdevValue) {
  setupBase(dist_kind::logNormal, true, 0.0, kInf, 2);
  domainLower = 0.0;
  meanParam = meanParamValue;
  stdev = stdevValue;
  // Has to come after both assignments, because mu and sigma are computed from them.
  deriveParams();
}

// Matches the mean and variance to the logarithm's parameters: mean 10 and stdev 5 give mu =
// log(100 / sqrt 125) = 2.191 and sigma = sqrt(log 1.25) = 0.472, the same as logsOfDraw.
void CLogNormalDist::deriveParams() {
  mu = std::log(meanParam * meanParam / std::sqrt(stdev * stdev + meanParam * meanParam));
  sigma = std::sqrt(std::log((stdev * stdev + meanParam * meanParam) / (meanParam * meanParam)));
}

KELVO_DESCRIBED_OPERATIONS(CLogNormalDist, kLogNormalDescriptor)

void CLogNormalDist::formulaText(std::wstring* out) const {
  const double params[] = {meanParam, stdev};
  writeFormulaText(kLogNormalDescriptor.functionName, params, out);
}

void CLogNormalDist::getParams(double* out) const {
  if (!out) return;
  out[0] = meanParam;
  out[1] = stdev;
}

// Without the final deriveParams the moments and density would keep answering for the old
// parameters while samples used the new ones.
void CLogNormalDist::setParams(const double* in) {
  if (!in) return;
  meanParam = in[0];
  stdev = in[1];
  deriveParams();
}

// The range test reads the derived mu and sigma, so they must be up to date before this is called.
bool CLogNormalDist::isValid() const {
  return std::isfinite(stdev) && stdev > 0.0 && std::isfinite(meanParam) && meanParam > 0.0 &&
         logNormalLogsInRange(mu, sigma);
}

double CLogNormalDist::mean() const { return logNormalMean(mu, sigma); }
double CLogNormalDist::variance() const { return logNormalVariance(mu, sigma); }
double CLogNormalDist::skewness() const { return logNormalSkewness(sigma); }
double CLogNormalDist::kurtosis() const { return logNormalKurtosis(sigma); }
double CLogNormalDist::mode() const { return std::exp(mu - sigma * sigma); }
double CLogNormalDist::median() const { return std::exp(mu); }

double CLogNormalDist::pdf(double x) const {
  return densityInside(LogNormalMath{3, mu, sigma, 0}, supportLower, supportUpper, x);
}

double CLogNormalDist::cdf(double x) const {
  return probabilityInside(LogNormalMath{3, mu, sigma, 1}, supportLower, supportUpper, x);
}

double CLogNormalDist::inverseCdf(double p) const { return logNormalQuantile(mu, sigma, p); }

bool CLogNormalDist::fitFromData(std::int32_t count, const double* values) {
  if (!usableFitData(*this, count, values)) return false;
  double sum = 0.0;
  // The floor keeps zero and negative values from sending the logarithm to -inf or NaN. Indices
  // run from 1 to count.
  for (std::int32_t i = 1; i <= count; ++i) sum += std::log(std::max(values[i], kFitLogFloor));
  const double logMean = sum / count;
  double squares = 0.0;
  for (std::int32_t i = 1; i <= count; ++i) {
    const double d = std::log(std::max(values[i], kFitLogFloor)) - logMean;
    squares += d * d;
  }
  mu = logMean;
  // Divides by count, not count - 1. Logarithms 0 and 2 give mu = 1 and sigma = sqrt(2 / 2) = 1.
  sigma = std::sqrt(squares / count);
  const double w = std::exp(sigma * sigma);
  // Goes back from mu and sigma to the mean and stdev, so deriveParams is not called. For mu = 1
  // and sigma = 1, w is e, the mean e^1.5 = 4.48 and the stdev 4.48 sqrt(1.718) = 5.87.
  meanParam = std::exp(mu) * std::sqrt(w);
  stdev = std::sqrt(meanParam * meanParam * (w - 1.0));
  // A single value or identical values give sigma = 0 and stdev = 0, which is refused here with
  // the fields already replaced.
  return isValid();
}

// Passes meanParam and stdev rather than mu and sigma, because drawLogNormal does its own
// conversion.
double CLogNormalDist::sample(double u) {
  return censored(
      generator->drawLogNormal(meanParam, stdev, truncLower, truncUpper, shift, u, false));
}

double CLogNormalDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

double CLogNormalDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(generator->sumLogNormal(meanParam, stdev, truncLower, truncUpper, shift, -1.0,
                                          count, deductible, limit, false));
}

}  // namespace kelvo
