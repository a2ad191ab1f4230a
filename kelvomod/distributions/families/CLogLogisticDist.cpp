/*
 * Evaluates, fits and draws a distribution whose odds p / (1 - p) equal ((x - gamma) /
 * beta)^alpha, which is what makes both the probability and its inverse closed formulas. The
 * object's methods and the generator's draws share the LogLogisticMath record, while the mean and
 * variance are free functions so that the generator can use them for sums without an object.
 * Moments exist only when alpha is large enough, and each one returns NaN below its own limit.
 * supportLower mirrors gamma, so setup, setParams and the fit finish by calling deriveParams.
 */
#include "kelvomod/distributions/families/CLogLogisticDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/FitDataCheck.h"
#include "kelvomod/distributions/families/InverseTransformFamily.h"
#include "kelvomod/distributions/families/RecordEvaluation.h"
#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/numeric/statistics/OrderStatistics.h"
#include "kelvomod/numeric/statistics/TrialStatistics.h"

#include <cmath>
#include <vector>

namespace kelvo {

namespace {

// Transcribed by a one-off script from the distribution descriptions;
// edit only to fix a transcription error.
constexpr ParamDescriptor kLogLogisticParams[] = {
    {17, L"loc", L"gamma", -kInf, kInf},
    {18, L"scale", L"beta", 0.0, kInf},
    {19, L"shape", L"alpha", 0.0, kInf},
};

const DistDescriptor kLogLogisticDescriptor = {
    L"QorLogLogistic",
    L"Log Logistic",
    L"QorLogLogistic is a distribution with a finite lower bound. The natural log of "
    L"QorLogLogistic is a Logistic random variable. ",
    kLogLogisticParams,
};

constexpr double kPiSquared = 9.869604401089358;

// beta, alpha > 0 and beta e^(23/alpha) + gamma at most 1e300.
bool logLogisticDrawable(double gamma, double beta, double alpha) {
  // The negated form also refuses NaN for beta or alpha. A NaN gamma fails both later comparisons.
  if (!(beta > 0.0 && alpha > 0.0)) return false;
  // Every draw asks: common parameters (exp(23 / alpha) <= 1e100, beta <=
  // 1e100, gamma <= 1e299) stay below 1e300 without an exponential.
  if (alpha >= 0.1 && beta <= 1e100 && gamma <= 1e299) return true;
  // The tested value is the quantile at odds e^23, where 1 - p is about 1e-10. Small shapes make
  // it explode: with beta = 1 and gamma = 0, alpha = 0.05 gives e^460, about 1e200, and passes,
  // while alpha = 0.03 gives e^767, which overflows to infinity and fails.
  return beta * std::exp(23.0 / alpha) + gamma <= 1e300;
}

}  // namespace

EvalStatus LogLogisticMath::cdf(double x, double* out) const {
  // Keeps the argument of the logarithm below positive.
  if (x <= gamma) {
    *out = 0.0;
    return kEvalOk;
  }
  const double t = std::log(x - gamma);
  const double logBeta = std::log(beta);
  if (cumulative != 0.0) {
    *out = 1.0 / (std::exp(alpha * logBeta - alpha * t) + 1.0);
  } else {
    // h is the odds at x. If it overflows to infinity, log1p(h) is infinite as well and the
    // density comes out as 0 rather than NaN.
    const double h = std::exp(alpha * t - alpha * logBeta);
    *out = std::exp(std::log(alpha) + (alpha - 1.0) * t - (alpha - 1.0) * logBeta - logBeta -
                    2.0 * std::log1p(h));
  }
  return kEvalOk;
}

// The ends need no branch: p = 0 gives log 0 = -inf and so gamma, and p = 1 gives log(1 / 0) =
// +inf. At p = 0.5 the odds are 1 and the result is gamma + beta.
EvalStatus LogLogisticMath::quantile(double p, double* out) const {
  // gamma + beta (p/(1 - p))^(1/alpha)
  *out = gamma + beta * std::exp(std::log(p / (1.0 - p)) / alpha);
  return kEvalOk;
}

// The integral for the mean diverges at alpha = 1, where the sine also reaches 0. For alpha = 2
// the factor on beta is (pi / 2) / 1 = 1.571.
double logLogisticMean(double gamma, double beta, double alpha) {
  if (!(alpha > 1.0)) return kNaN;
  return gamma + beta * (kPi / alpha) / std::sin(kPi / alpha);
}

// Second raw moment minus the square of the first, both for gamma = 0 since a shift leaves the
// variance alone. With beta = 1 and alpha = 5 this is 1.3213 - 1.0690^2 = 0.179.
double logLogisticVariance(double beta, double alpha) {
  if (!(alpha > 2.0)) return kNaN;
  const double first = (kPi / alpha) / std::sin(kPi / alpha);
  return beta * beta * ((2.0 * kPi / alpha) / std::sin(2.0 * kPi / alpha) - first * first);
}

double CVariateGenerator::drawLogLogistic(double gamma, double beta, double alpha, double lower,
                                          double upper, double shift, double u, bool boundShift) {
  if (!logLogisticDrawable(gamma, beta, alpha)) return kNaN;
  return drawFromRecord(*this, DrawWindow(lower, upper, shift, boundShift), u,
                        LogLogisticMath{4, gamma, beta, alpha, 1});
}

double CVariateGenerator::sumLogLogistic(double gamma, double beta, double alpha, double lower,
                                         double upper, double shift, double u, std::int32_t count,
                                         double deductible, double limit, bool boundShift) {
  // For alpha of 2 or less the variance passed here is NaN, and for 1 or less the mean is too. The
  // lambda repeats the whole single draw, with its parameter test and window.
  return sumApproximatedOrDrawn(
      *this, count, lower, upper, shift, u, deductible, limit, logLogisticMean(gamma, beta, alpha),
      logLogisticVariance(beta, alpha), [&](double fresh) {
        return drawLogLogistic(gamma, beta, alpha, lower, upper, shift, fresh, boundShift);
      });
}

CLogLogisticDist::CLogLogisticDist() { setup(0.0, 1.0, 5.0); }

CLogLogisticDist::CLogLogisticDist(double gammaValue, double betaValue, double alphaValue) {
  setup(gammaValue, betaValue, alphaValue);
}

void CLogLogisticDist::setup(double gammaValue, double betaValue, double alphaValue) {
  setupBase(dist_kind::logLogistic, true, -kInf, kInf, 3);
  gamma = gammaValue;
  beta = betaValue;
  alpha = alphaValue;
  // Runs last, since it reads the gamma stored just above.
  deriveParams();
}

void CLogLogisticDist::deriveParams() { supportLower = gamma; }

KELVO_DESCRIBED_OPERATIONS(CLogLogisticDist, kLogLogisticDescriptor)

void CLogLogisticDist::formulaText(std::wstring* out) const {
  const double params[] = {gamma, beta, alpha};
  writeFormulaText(kLogLogisticDescriptor.functionName, params, out);
}

void CLogLogisticDist::getParams(double* out) const {
  if (!out) return;
  out[0] = gamma;
  out[1] = beta;
  out[2] = alpha;
}

void CLogLogisticDist::setParams(const double* in) {
  if (!in) return;
  gamma = in[0];
  beta = in[1];
  alpha = in[2];
  deriveParams();
}

// The finite checks come on top of the drawing test, whose shortcut would let gamma = -inf
// through.
bool CLogLogisticDist::isValid() const {
  return std::isfinite(gamma) && std::isfinite(beta) && std::isfinite(alpha) &&
         logLogisticDrawable(gamma, beta, alpha);
}

double CLogLogisticDist::mean() const { return logLogisticMean(gamma, beta, alpha); }
double CLogLogisticDist::variance() const { return logLogisticVariance(beta, alpha); }

// Third central moment over the variance to the power 1.5, built from raw moments (k pi / alpha) /
// sin(k pi / alpha) for k = 1 to 3. Common factors of pi and alpha are cancelled, and gamma and
// beta drop out.
double CLogLogisticDist::skewness() const {
  if (!(alpha > 3.0)) return kNaN;
  const double pi = kPi;
  const double c = 1.0 / std::sin(pi / alpha), f = 1.0 / std::sin(2.0 * pi / alpha),
               h = 1.0 / std::sin(3.0 * pi / alpha);
  return (2.0 * pi * pi * c * c * c - 6.0 * pi * alpha * c * f + 3.0 * alpha * alpha * h) /
         (std::sqrt(pi) * std::pow(2.0 * alpha * f - pi * c * c, 1.5));
}

// Fourth central moment over the squared variance, with 3 not subtracted. The term with cos(pi /
// alpha) is the product of the squared first moment and the second, rewritten by sin 2a = 2 sin a
// cos a; the cosine stays above 0.7 because alpha > 4.
double CLogLogisticDist::kurtosis() const {
  if (!(alpha > 4.0)) return kNaN;
  const double pi = kPi;
  const double c = 1.0 / std::sin(pi / alpha), f = 1.0 / std::sin(2.0 * pi / alpha),
               h = 1.0 / std::sin(3.0 * pi / alpha), k = 1.0 / std::sin(4.0 * pi / alpha);
  // The sign is opposite to the one in skewness, which does not matter because spread is only used
  // squared.
  const double spread = pi * c * c - 2.0 * alpha * f;
  return (-3.0 * pi * pi * pi * c * c * c * c - 12.0 * pi * alpha * alpha * c * h +
          4.0 * alpha * alpha * alpha * k +
          6.0 * pi * pi * alpha * c * c * c / std::cos(pi / alpha)) /
         (pi * spread * spread);
}

// For alpha of 1 or less the density falls from gamma onward, so the peak is at the lower end.
// With gamma = 0, beta = 1 and alpha = 5 the peak is (4 / 6)^0.2 = 0.922.
double CLogLogisticDist::mode() const {
  return alpha > 1.0 ? gamma + beta * std::pow((alpha - 1.0) / (alpha + 1.0), 1.0 / alpha) : gamma;
}

double CLogLogisticDist::median() const { return gamma + beta; }

double CLogLogisticDist::pdf(double x) const {
  return densityInside(LogLogisticMath{4, gamma, beta, alpha, 0}, supportLower, supportUpper, x);
}

double CLogLogisticDist::cdf(double x) const {
  return probabilityInside(LogLogisticMath{4, gamma, beta, alpha, 1}, supportLower, supportUpper,
                           x);
}

double CLogLogisticDist::inverseCdf(double p) const {
  return recordQuantileValue(LogLogisticMath{4, gamma, beta, alpha, 1}, p);
}

// Moments of the logarithm above a location just below the two smallest
// values; false, the parameters unchanged, with fewer than two values.
bool CLogLogisticDist::fitFromData(std::int32_t count, const double* values) {
  if (!usableFitData(*this, count, values) || count < 2) return false;
  // One element longer than count so that indices 1 to count match values; values[0] is copied too
  // and must be readable.
  std::vector<double> work(values, values + count + 1);
  // Equals the minimum less its gap to the second smallest. Values 3, 5 and 9 give 2 * 3 - 5 = 1.
  // If the two smallest are equal, the location is the minimum itself and the logarithm below
  // becomes -inf.
  const double location = 2.0 * trialMin(nullptr, count, values, false) -
                          selectKth(2, count, work.data(), false, false);
  // Reads from values, not from work, whose contents are replaced here. In the example the logs of
  // 2, 4 and 8 average to log 4, so beta becomes 4.
  for (std::int32_t i = 1; i <= count; ++i) work[i] = std::log(values[i] - location);
  gamma = location;
  beta = std::exp(trialMean(nullptr, count, work.data(), false));
  // The logistic logarithm has variance pi^2 / (3 alpha^2), solved here for alpha. Equal
  // logarithms would give variance 0 and an infinite alpha, which isValid refuses with the fields
  // already replaced.
  alpha = 1.0 / std::sqrt(3.0 * trialVariance(nullptr, count, work.data(), false) / kPiSquared);
  deriveParams();
  return isValid();
}

double CLogLogisticDist::sample(double u) {
  return censored(
      generator->drawLogLogistic(gamma, beta, alpha, truncLower, truncUpper, shift, u, false));
}

double CLogLogisticDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

double CLogLogisticDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(generator->sumLogLogistic(gamma, beta, alpha, truncLower, truncUpper, shift, -1.0,
                                            count, deductible, limit, false));
}

}  // namespace kelvo
