/*
 * Evaluates the Frechet law by closed formulas and draws from it by inversion. For a density,
 * probability or quantile the distribution object builds a FrechetMath record from its current m,
 * beta and alpha, whose last field picks density (0) or cumulative probability (1). Draws and sums
 * go to the variate generator, which builds a record of the same kind. Moments rest on Gamma(1 -
 * k/alpha), so the k-th one needs alpha above k and gives NaN otherwise.
 */
#include "kelvomod/distributions/families/CFrechetDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/InverseTransformFamily.h"
#include "kelvomod/distributions/families/RawMomentShape.h"
#include "kelvomod/distributions/families/RecordEvaluation.h"
#include "kelvomod/numeric/special/GammaFunctions.h"

#include <cmath>

namespace kelvo {

namespace {

// Transcribed by a one-off script from the distribution descriptions;
// edit only to fix a transcription error.
constexpr ParamDescriptor kFrechetParams[] = {
    {13, L"loc", L"m", -kInf, kInf},
    {5, L"scale", L"beta", 0.0, kInf},
    {6, L"shape", L"alpha", 0.0, kInf},
};

const DistDescriptor kFrechetDescriptor = {
    L"QorFrechet",
    L"Frechet",
    L"QorFrechet distribution is used to model extreme events. Used commonly in hydrology to model "
    L"peak annual rainfall, damn overflow, and related concepts.",
    kFrechetParams,
};

// Gamma(1 - k/alpha).
double frechetG(double alpha, int k) { return std::exp(logGamma(1.0 - k / alpha)); }

}  // namespace

EvalStatus FrechetMath::cdf(double x, double* out) const {
  // Written as a negation so that NaN parameters are refused too; beta <= 0 || alpha <= 0 would
  // let them through.
  if (!(alpha > 0.0 && beta > 0.0)) {
    *out = kNaN;
    return kEvalRejected;
  }
  // Must come before the powers: at or below m, z would be zero or negative. A NaN x passes this
  // test and is caught by the final isfinite.
  if (x <= m) {
    *out = 0.0;
    return kEvalOk;
  }
  const double z = (x - m) / beta;
  // The cumulative probability is e = exp(-z^-alpha), and the density is its derivative. With m =
  // 0, beta = 1, alpha = 2 and x = 2, e = exp(-0.25) = 0.7788 and the density is 0.7788 * 2^-3 * 2
  // = 0.1947.
  const double e = std::exp(-std::pow(z, -alpha));
  *out = cumulative != 0.0 ? e : e * std::pow(z, -(alpha + 1.0)) * alpha / beta;
  return std::isfinite(*out) ? kEvalOk : kEvalRejected;
}

EvalStatus FrechetMath::quantile(double p, double* out) const {
  if (!(alpha > 0.0 && beta > 0.0)) {
    *out = kNaN;
    return kEvalRejected;
  }
  // Solves p = exp(-z^-alpha) for z, so p = 0.5 with alpha = 1 gives z = 1.4427. p = 1 needs its
  // own branch: log(1) = 0 makes the base -inf, whose power is -inf when alpha = 1.
  if (p <= 0.0)
    *out = m;
  else if (p == 1.0)
    *out = kInf;
  else
    *out = m + beta * std::pow(-1.0 / std::log(p), 1.0 / alpha);
  return kEvalOk;
}

double frechetMean(double m, double beta, double alpha) {
  return alpha > 1.0 ? m + beta * frechetG(alpha, 1) : kNaN;
}

double frechetVariance(double beta, double alpha) {
  // The location cancels out. With alpha = 4 and beta = 1 this is Gamma(0.5) - Gamma(0.75)^2 =
  // 1.7725 - 1.5017 = 0.2708.
  if (!(alpha > 2.0)) return kNaN;
  const double g1 = frechetG(alpha, 1);
  return beta * beta * (frechetG(alpha, 2) - g1 * g1);
}

double CVariateGenerator::drawFrechet(double m, double beta, double alpha, double lower,
                                      double upper, double shift, double u, bool boundShift) {
  if (!(beta > 0.0 && alpha > 0.0)) return kNaN;
  return drawFromRecord(*this, windowAbove(m, lower, upper, shift, boundShift), u,
                        FrechetMath{4, m, beta, alpha, 1});
}

double CVariateGenerator::sumFrechet(double m, double beta, double alpha, double lower,
                                     double upper, double shift, double u, std::int32_t count,
                                     double deductible, double limit, bool boundShift) {
  if (!(beta > 0.0 && alpha > 0.0)) return kNaN;
  // The mean and variance passed here are those of the law without truncation or shift, and are
  // NaN for small alpha. The lambda holds references to this call's arguments, so it must not
  // outlive the call.
  return sumApproximatedOrDrawn(
      *this, count, lower, upper, shift, u, deductible, limit, frechetMean(m, beta, alpha),
      frechetVariance(beta, alpha), [&](double fresh) {
        return drawFrechet(m, beta, alpha, lower, upper, shift, fresh, boundShift);
      });
}

CFrechetDist::CFrechetDist(double mValue, double betaValue, double alphaValue) {
  setup(mValue, betaValue, alphaValue);
}

void CFrechetDist::setup(double mValue, double betaValue, double alphaValue) {
  setupBase(dist_kind::frechet, true, -kInf, kInf, 3);
  m = mValue;
  beta = betaValue;
  alpha = alphaValue;
}

KELVO_DESCRIBED_OPERATIONS(CFrechetDist, kFrechetDescriptor)

void CFrechetDist::formulaText(std::wstring* out) const {
  // The order m, beta, alpha must match kFrechetParams, getParams and setParams.
  const double params[] = {m, beta, alpha};
  writeFormulaText(kFrechetDescriptor.functionName, params, out);
}

void CFrechetDist::getParams(double* out) const {
  if (!out) return;
  out[0] = m;
  out[1] = beta;
  out[2] = alpha;
}

void CFrechetDist::setParams(const double* in) {
  if (!in) return;
  m = in[0];
  beta = in[1];
  alpha = in[2];
  deriveParams();
}

bool CFrechetDist::isValid() const {
  return std::isfinite(m) && std::isfinite(beta) && beta > 0.0 && std::isfinite(alpha) &&
         alpha > 0.0;
}

double CFrechetDist::mean() const { return frechetMean(m, beta, alpha); }
double CFrechetDist::variance() const { return frechetVariance(beta, alpha); }

double CFrechetDist::skewness() const {
  // Skewness does not change with location or scale, so the gamma values alone are enough.
  if (!(alpha > 3.0)) return kNaN;
  return skewnessFromRaw(frechetG(alpha, 1), frechetG(alpha, 2), frechetG(alpha, 3));
}

double CFrechetDist::kurtosis() const {
  if (!(alpha > 4.0)) return kNaN;
  return kurtosisFromRaw(frechetG(alpha, 1), frechetG(alpha, 2), frechetG(alpha, 3),
                         frechetG(alpha, 4));
}

double CFrechetDist::mode() const {
  // The density peaks where z^-alpha = (1 + alpha) / alpha; with alpha = 1, that is z = 0.5.
  return m + beta * std::pow(alpha / (1.0 + alpha), 1.0 / alpha);
}
double CFrechetDist::median() const { return inverseCdf(0.5); }

double CFrechetDist::pdf(double x) const {
  return densityInside(FrechetMath{4, m, beta, alpha, 0}, supportLower, supportUpper, x);
}

double CFrechetDist::cdf(double x) const {
  return probabilityInside(FrechetMath{4, m, beta, alpha, 1}, supportLower, supportUpper, x);
}

double CFrechetDist::inverseCdf(double p) const {
  // Refuses a negative p, which the record's quantile would answer with m.
  if (!(p >= 0.0 && p <= 1.0)) return kNaN;
  return recordQuantileValue(FrechetMath{4, m, beta, alpha, 1}, p);
}

double CFrechetDist::sample(double u) {
  return censored(generator->drawFrechet(m, beta, alpha, truncLower, truncUpper, shift, u, false));
}

double CFrechetDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

double CFrechetDist::sampleSum(std::int32_t count, double deductible, double limit) {
  // This method receives no uniform, so -1.0 fills the place of u.
  return censored(generator->sumFrechet(m, beta, alpha, truncLower, truncUpper, shift, -1.0, count,
                                        deductible, limit, false));
}

}  // namespace kelvo
