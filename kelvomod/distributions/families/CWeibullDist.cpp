/*
 * Evaluates, draws, sums and fits the Weibull distribution with shape alpha and scale beta.
 * WeibullMath holds the cumulative, density and quantile formulas; the class wraps them for pdf,
 * cdf and inverseCdf, and the generator's drawWeibull uses the same record. sample and sampleSum
 * call the generator methods defined here and pass the result through censored. weibullDrawable
 * decides which parameters are usable, for isValid as well as for each draw.
 */
#include "kelvomod/distributions/families/CWeibullDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/FitDataCheck.h"
#include "kelvomod/distributions/families/InverseTransformFamily.h"
#include "kelvomod/distributions/families/RecordEvaluation.h"
#include "kelvomod/numeric/special/GammaFunctions.h"

#include <algorithm>
#include <cmath>

namespace kelvo {

namespace {

// Transcribed by a one-off script from the distribution descriptions;
// edit only to fix a transcription error.
constexpr ParamDescriptor kWeibullParams[] = {
    {7, L"shape", L"alpha", 0.0, kInf},
    {10, L"scale", L"beta", 0.0, kInf},
};

const DistDescriptor kWeibullDescriptor = {
    L"QorWeibull",
    L"Weibull",
    L"QorWeibull is a flexible distribution with a finite lower bound. It is used to model "
    L"material strength, wearout lifetimes, and weather patterns. ",
    kWeibullParams,
};

// Gamma(1 + k/alpha).
double weibullG(double alpha, int k) { return std::exp(logGamma(1.0 + k / alpha)); }

// alpha, beta > 0 and ln beta - 23/alpha and ln beta + 3/alpha within +-700.
bool weibullDrawable(double alpha, double beta) {
  if (!(alpha > 0.0 && beta > 0.0)) return false;
  // Every draw asks: common parameters (|ln beta| <= 231, 1/alpha <= 10)
  // keep both sums well inside 700 without a logarithm.
  if (alpha >= 0.1 && beta >= 1e-100 && beta <= 1e100) return true;
  // Outside the common range both sums are tested. They have the form of the exponent in
  // WeibullMath::quantile, and exp overflows a double a little above 709. With beta = 1, alpha =
  // 0.05 gives -460 and 60 and passes, while alpha = 0.03 gives about -767 and is refused.
  const double logBeta = std::log(beta);
  return std::fabs(logBeta - 23.0 / alpha) <= 700.0 && std::fabs(logBeta + 3.0 / alpha) <= 700.0;
}

}  // namespace

// Serves both uses, chosen by cumulative. Logarithms keep large powers from overflowing on the
// way, and expm1 keeps digits when t is tiny. For alpha = 2, beta = 1 and x = 1, t is 1, the
// cumulative value 0.632 and the density 0.736. The result is written even when it is rejected.
EvalStatus WeibullMath::cdf(double x, double* out) const {
  const double logX = std::log(x);
  const double t = std::exp((logX - std::log(beta)) * alpha);
  *out = cumulative != 0.0
             ? -std::expm1(-t)
             : std::exp(std::log(alpha) - alpha * std::log(beta) + (alpha - 1.0) * logX - t);
  return std::isfinite(*out) ? kEvalOk : kEvalRejected;
}

// Inverts 1 - exp(-t). p = 0 needs no branch: the logarithm of 0 is minus infinity and exp turns
// it into 0. An out-of-range or NaN p leaves the output untouched.
EvalStatus WeibullMath::quantile(double p, double* out) const {
  if (!(p >= 0.0 && p <= 1.0)) return kEvalOutOfRange;
  *out = p == 1.0 ? kInf : std::exp(std::log(beta) + std::log(-std::log1p(-p)) / alpha);
  return kEvalOk;
}

double weibullMean(double alpha, double beta) { return beta * weibullG(alpha, 1); }

// Uses Gamma(1 + z) = z Gamma(z) to rewrite beta^2 (Gamma(1 + 2/alpha) - Gamma(1 + 1/alpha)^2).
// For alpha = beta = 1 it gives 2 - 1 = 1.
double weibullVariance(double alpha, double beta) {
  const double g = std::exp(logGamma(1.0 / alpha));
  return beta * beta / alpha * (2.0 * std::exp(logGamma(2.0 / alpha)) - g * g / alpha);
}

double CVariateGenerator::drawWeibull(double alpha, double beta, double lower, double upper,
                                      double shift, double u, bool boundShift) {
  if (!weibullDrawable(alpha, beta)) return kNaN;
  return drawFromRecord(*this, windowAbove(0.0, lower, upper, shift, boundShift), u,
                        WeibullMath{3, alpha, beta, 1});
}

double CVariateGenerator::sumWeibull(double alpha, double beta, double lower, double upper,
                                     double shift, double u, std::int32_t count, double deductible,
                                     double limit, bool boundShift) {
  return sumApproximatedOrDrawn(
      *this, count, lower, upper, shift, u, deductible, limit, weibullMean(alpha, beta),
      weibullVariance(alpha, beta), [&](double fresh) {
        return drawWeibull(alpha, beta, lower, upper, shift, fresh, boundShift);
      });
}

CWeibullDist::CWeibullDist() { setup(2.0, 1.0); }

CWeibullDist::CWeibullDist(double alphaValue, double betaValue) { setup(alphaValue, betaValue); }

void CWeibullDist::setup(double alphaValue, double betaValue) {
  setupBase(dist_kind::weibull, true, 0.0, kInf, 2);
  domainLower = 0.0;
  alpha = alphaValue;
  beta = betaValue;
}

KELVO_DESCRIBED_OPERATIONS(CWeibullDist, kWeibullDescriptor)

void CWeibullDist::formulaText(std::wstring* out) const {
  const double params[] = {alpha, beta};
  writeFormulaText(kWeibullDescriptor.functionName, params, out);
}

void CWeibullDist::getParams(double* out) const {
  if (!out) return;
  out[0] = alpha;
  out[1] = beta;
}

void CWeibullDist::setParams(const double* in) {
  if (!in) return;
  alpha = in[0];
  beta = in[1];
  deriveParams();
}

bool CWeibullDist::isValid() const {
  // The finite test matters for alpha: with an ordinary beta, an infinite alpha would pass the
  // short path of weibullDrawable.
  return std::isfinite(alpha) && std::isfinite(beta) && weibullDrawable(alpha, beta);
}

double CWeibullDist::mean() const { return weibullMean(alpha, beta); }
double CWeibullDist::variance() const { return weibullVariance(alpha, beta); }

double CWeibullDist::skewness() const {
  const double g1 = weibullG(alpha, 1), g2 = weibullG(alpha, 2), g3 = weibullG(alpha, 3);
  // beta cancels out of the ratio. At alpha = 1 the three moments are 1, 2 and 6, and the result
  // is (2 - 6 + 6) / 1 = 2.
  return (2.0 * g1 * g1 * g1 - 3.0 * g1 * g2 + g3) / std::pow(g2 - g1 * g1, 1.5);
}

double CWeibullDist::kurtosis() const {
  const double g1 = weibullG(alpha, 1), g2 = weibullG(alpha, 2), g3 = weibullG(alpha, 3),
               g4 = weibullG(alpha, 4);
  const double spread = g1 * g1 - g2;
  return (-3.0 * g1 * g1 * g1 * g1 + 6.0 * g1 * g1 * g2 - 4.0 * g1 * g3 + g4) / (spread * spread);
}

double CWeibullDist::mode() const {
  // Below a shape of 1 the density grows without limit towards 0, so 0 is the mode; at exactly 1
  // the power form gives 0 as well.
  return alpha >= 1.0 ? beta * std::pow(1.0 - 1.0 / alpha, 1.0 / alpha) : 0.0;
}
double CWeibullDist::median() const { return beta * std::pow(std::log(2.0), 1.0 / alpha); }

double CWeibullDist::pdf(double x) const {
  return densityInside(WeibullMath{3, alpha, beta, 0}, supportLower, supportUpper, x);
}

double CWeibullDist::cdf(double x) const {
  return probabilityInside(WeibullMath{3, alpha, beta, 1}, supportLower, supportUpper, x);
}

double CWeibullDist::inverseCdf(double p) const {
  if (!(p >= 0.0 && p <= 1.0)) return kNaN;
  return recordQuantileValue(WeibullMath{3, alpha, beta, 1}, p);
}

// Maximum likelihood: Newton's method on the shape, then the scale.
bool CWeibullDist::fitFromData(std::int32_t count, const double* values) {
  if (!usableFitData(*this, count, values)) return false;
  const auto logOf = [values](std::int32_t i) {
    return std::log(std::max(values[i], kFitLogFloor));
  };
  double s1 = 0.0, s2 = 0.0;
  for (std::int32_t i = 1; i <= count; ++i) {
    s1 += logOf(i);
    s2 += logOf(i) * logOf(i);
  }
  // The starting shape comes from the spread of the logarithms, whose variance is pi^2 / (6
  // alpha^2); the constant is 6 / pi^2. A standard deviation of 1 gives 1.28.
  double shape = std::sqrt((count - 1.0) / (0.6079271018540267 * (s2 - s1 * s1 / count)));
  const double meanLog = s1 / count;
  for (int step = 0; step < 50; ++step) {
    double a = 0.0, b = 0.0, c = 0.0;
    for (std::int32_t i = 1; i <= count; ++i) {
      const double l = logOf(i);
      const double power = std::exp(shape * l);
      a += power;
      b += power * l;
      c += power * l * l;
    }
    // g is the slope of the log-likelihood in the shape, divided by count, with the best scale
    // already put in. The divisor below is minus the slope of g; it is positive because b * b
    // cannot exceed a * c, so the step follows the sign of g.
    const double g = meanLog + 1.0 / shape - b / a;
    const double next = shape + g / (1.0 / (shape * shape) + (a * c - b * b) / (a * a));
    // Measured before shape is replaced. If 50 steps do not settle, the last shape is used.
    const bool settled = std::fabs(next - shape) <= 1.4901161193848e-8;
    shape = next;
    if (settled) break;
  }
  double powers = 0.0;
  for (std::int32_t i = 1; i <= count; ++i) powers += std::pow(values[i], shape);
  // The old pair is overwritten before isValid is asked, so a false result from here on does not
  // bring it back.
  alpha = shape;
  // For a fixed shape the likelihood is greatest when beta^shape is the mean of value^shape.
  beta = std::pow(powers / count, 1.0 / shape);
  return isValid();
}

double CWeibullDist::sample(double u) {
  return censored(generator->drawWeibull(alpha, beta, truncLower, truncUpper, shift, u, false));
}

double CWeibullDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

double CWeibullDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(generator->sumWeibull(alpha, beta, truncLower, truncUpper, shift, -1.0, count,
                                        deductible, limit, false));
}

}  // namespace kelvo
