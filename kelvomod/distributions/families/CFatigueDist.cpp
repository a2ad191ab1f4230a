/*
 * Implements the fatigue-life distribution by mapping x to a standard normal variable z and back.
 * FatigueMath holds the parameters and does both mappings; the generator's draw function and the
 * class's pdf, cdf and inverseCdf all evaluate through it. The free mean and variance functions
 * are shared by the class and the generator's sum, so the two cannot drift apart. Censoring is
 * applied in the class, after the generator returns.
 */
#include "kelvomod/distributions/families/CFatigueDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/InverseTransformFamily.h"
#include "kelvomod/distributions/families/RecordEvaluation.h"
#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/numeric/special/NormalHelpers.h"

#include <cmath>

namespace kelvo {

namespace {

// Transcribed by a one-off script from the distribution descriptions;
// edit only to fix a transcription error.
constexpr ParamDescriptor kFatigueParams[] = {
    {13, L"loc", L"m", -kInf, kInf},
    {5, L"scale", L"beta", 0.0, kInf},
    {6, L"shape", L"alpha", 0.0, kInf},
};

const DistDescriptor kFatigueDescriptor = {
    L"QorFatigueLife",
    L"FatigueLife",
    L"QorFatigueLife is used to model crack propagation, the failure of materials over time, and "
    L"related concepts.",
    kFatigueParams,
};

}  // namespace

EvalStatus FatigueMath::cdf(double x, double* out) const {
  if (!(alpha > 0.0 && beta > 0.0)) {
    *out = kNaN;
    return kEvalRejected;
  }
  // This must come before the division by root below, because x = loc would make g and root zero.
  if (x <= loc) {
    *out = 0.0;
    return kEvalOk;
  }
  const double g = (x - loc) / beta;
  const double root = std::sqrt(g);
  // With g = (x - loc)/beta, z = (sqrt(g) - 1/sqrt(g))/alpha is standard normal. The density
  // branch multiplies the normal density at z by dz/dx = (1 + 1/g)/(2 alpha beta sqrt(g)). For
  // alpha = 1 and x = loc + 4 beta, g = 4, root = 2 and z = 1.5, giving a cumulative probability
  // of about 0.933.
  const double z = (root - 1.0 / root) / alpha;
  *out = cumulative != 0.0 ? normalCdf(z, 0.0, 1.0)
                           : (1.0 + 1.0 / g) * std::exp(-z * z / 2.0) /
                                 (2.0 * alpha * beta * root) * kInvSqrtTwoPi;
  return std::isfinite(*out) ? kEvalOk : kEvalRejected;
}

EvalStatus FatigueMath::quantile(double p, double* out) const {
  if (!(alpha > 0.0 && beta > 0.0)) {
    *out = kNaN;
    return kEvalRejected;
  }
  if (p <= 0.0) {
    *out = loc;
    return kEvalOk;
  }
  // Nothing is written to out on this path, which p = 1, larger values and NaN all take. A caller
  // has to look at the status before reading the result.
  if (!(p < 1.0)) return kEvalOutOfRange;
  const double d = alpha * normalInv(p, 0.0, 1.0);
  // (d + sqrt(d^2 + 4))/2 without the cancellation of a large negative d.
  const double root = std::sqrt(d * d + 4.0);
  // w is sqrt(g), the positive root of w - 1/w = d. With d = 1.5, root is 2.5 and w = 2, so x =
  // loc + 4 beta, undoing the example in cdf; d = -1.5 gives w = 2/4 = 0.5 and x = loc + beta/4.
  const double w = d >= 0.0 ? (d + root) / 2.0 : 2.0 / (root - d);
  *out = loc + beta * w * w;
  return std::isfinite(*out) ? kEvalOk : kEvalRejected;
}

double fatigueMean(double loc, double beta, double alpha) {
  return loc + beta * (1.0 + alpha * alpha / 2.0);
}

// The location shifts the curve without changing its spread, so it is not a parameter here. For
// beta = 2 and alpha = 1 the variance is 4 * 2.25 = 9.
double fatigueVariance(double beta, double alpha) {
  return (alpha * beta) * (alpha * beta) * (1.0 + 5.0 * alpha * alpha / 4.0);
}

double CVariateGenerator::drawFatigueLife(double loc, double beta, double alpha, double lower,
                                          double upper, double shift, double u, bool boundShift) {
  if (!(beta > 0.0 && alpha > 0.0)) return kNaN;
  return drawFromRecord(*this, DrawWindow(lower, upper, shift, boundShift), u,
                        FatigueMath{4, loc, beta, alpha, 1});
}

double CVariateGenerator::sumFatigueLife(double loc, double beta, double alpha, double lower,
                                         double upper, double shift, double u, std::int32_t count,
                                         double deductible, double limit, bool boundShift) {
  // The mean and variance passed are those of one untruncated term; the lambda provides single
  // draws that do respect the window and shift.
  return sumApproximatedOrDrawn(
      *this, count, lower, upper, shift, u, deductible, limit, fatigueMean(loc, beta, alpha),
      fatigueVariance(beta, alpha), [&](double fresh) {
        return drawFatigueLife(loc, beta, alpha, lower, upper, shift, fresh, boundShift);
      });
}

CFatigueDist::CFatigueDist(double locValue, double betaValue, double alphaValue) {
  setup(locValue, betaValue, alphaValue);
}

void CFatigueDist::setup(double locValue, double betaValue, double alphaValue) {
  // The base is given the whole real line as its range, since loc can be any finite number. The
  // zero probability at and below loc comes from FatigueMath::cdf.
  setupBase(dist_kind::fatigue, true, -kInf, kInf, 3);
  loc = locValue;
  beta = betaValue;
  alpha = alphaValue;
}

KELVO_DESCRIBED_OPERATIONS(CFatigueDist, kFatigueDescriptor)

void CFatigueDist::formulaText(std::wstring* out) const {
  const double params[] = {loc, beta, alpha};
  writeFormulaText(kFatigueDescriptor.functionName, params, out);
}

// The order loc, beta, alpha is the same in kFatigueParams, formulaText and setParams, and has to
// stay so for values to survive a round trip.
void CFatigueDist::getParams(double* out) const {
  if (!out) return;
  out[0] = loc;
  out[1] = beta;
  out[2] = alpha;
}

void CFatigueDist::setParams(const double* in) {
  if (!in) return;
  loc = in[0];
  beta = in[1];
  alpha = in[2];
  deriveParams();
}

bool CFatigueDist::isValid() const {
  return std::isfinite(loc) && std::isfinite(beta) && beta > 0.0 && std::isfinite(alpha) &&
         alpha > 0.0;
}

double CFatigueDist::mean() const { return fatigueMean(loc, beta, alpha); }
double CFatigueDist::variance() const { return fatigueVariance(beta, alpha); }

// Skewness and kurtosis depend on alpha alone. At alpha = 1 the skewness is 4 * 17 / 27, about
// 2.52; as alpha approaches 0 the two tend to 0 and 3, the values of a normal distribution.
double CFatigueDist::skewness() const {
  const double a2 = alpha * alpha;
  return 4.0 * alpha * (11.0 * a2 + 6.0) / std::pow(5.0 * a2 + 4.0, 1.5);
}

double CFatigueDist::kurtosis() const {
  const double a2 = alpha * alpha;
  return 3.0 + 6.0 * a2 * (93.0 * a2 + 40.0) / ((5.0 * a2 + 4.0) * (5.0 * a2 + 4.0));
}

// The mode is not computed and is reported as NaN. The median works out to loc + beta when
// normalInv(0.5) is 0, because then d = 0 and w = 1.
double CFatigueDist::mode() const { return kNaN; }
double CFatigueDist::median() const { return inverseCdf(0.5); }

double CFatigueDist::pdf(double x) const {
  return densityInside(FatigueMath{4, loc, beta, alpha, 0}, supportLower, supportUpper, x);
}

double CFatigueDist::cdf(double x) const {
  return probabilityInside(FatigueMath{4, loc, beta, alpha, 1}, supportLower, supportUpper, x);
}

double CFatigueDist::inverseCdf(double p) const {
  // Rejects NaN and anything outside [0, 1] before the record is evaluated; p = 1 passes this test
  // and meets the kEvalOutOfRange branch in quantile.
  if (!(p >= 0.0 && p <= 1.0)) return kNaN;
  return recordQuantileValue(FatigueMath{4, loc, beta, alpha, 1}, p);
}

double CFatigueDist::sample(double u) {
  return censored(
      generator->drawFatigueLife(loc, beta, alpha, truncLower, truncUpper, shift, u, false));
}

double CFatigueDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

// No u is taken from the caller: -1.0 is passed in its place, as in the sums of the other
// families.
double CFatigueDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(generator->sumFatigueLife(loc, beta, alpha, truncLower, truncUpper, shift, -1.0,
                                            count, deductible, limit, false));
}

}  // namespace kelvo
