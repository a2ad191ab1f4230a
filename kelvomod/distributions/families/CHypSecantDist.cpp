/*
 * Evaluates the hyperbolic secant law in closed form and inverts it for drawing. The distribution
 * object and the variate generator both pack mu and s into a HypSecantMath record, whose last
 * field selects density (0) or cumulative probability (1). The object adds the support limits,
 * truncation and shift from its base, and the generator does the drawing and summing.
 */
#include "kelvomod/distributions/families/CHypSecantDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/InverseTransformFamily.h"
#include "kelvomod/distributions/families/RecordEvaluation.h"
#include "kelvomod/numeric/special/Elementary.h"

#include <cmath>

namespace kelvo {

namespace {

// Transcribed by a one-off script from the distribution descriptions;
// edit only to fix a transcription error.
constexpr ParamDescriptor kHypSecantParams[] = {
    {13, L"loc", L"m", -kInf, kInf},
    {5, L"scale", L"beta", 0.0, kInf},
};

const DistDescriptor kHypSecantDescriptor = {
    L"QorHypSecant",
    L"HypSecant",
    L"QorHypSecant distribution is quite similar to the normal distribution, but has a larger "
    L"kurtosis, giving it a sharper peak.",
    kHypSecantParams,
};

// Maps the arctangent of a positive number, which lies between 0 and pi/2, onto a probability
// between 0 and 1.
constexpr double kHypSecantTwoOverPi = 0.6366197723675814;
constexpr double kHypSecantHalfPi = kPi / 2.0;

}  // namespace

EvalStatus HypSecantMath::cdf(double x, double* out) const {
  // The negated test also refuses a NaN scale.
  if (!(s > 0.0)) {
    *out = kNaN;
    return kEvalRejected;
  }
  // The factor pi/2 makes s the standard deviation. At x = mu, w is 0, so the probability is
  // atan(1) * 2/pi = 0.5 and the density 0.5 / s, or 0.25 for s = 2.
  const double w = (x - mu) / s * kHypSecantHalfPi;
  *out =
      cumulative != 0.0 ? std::atan(std::exp(w)) * kHypSecantTwoOverPi : (0.5 / s) / std::cosh(w);
  // An infinite x still passes when mu and s are finite: the probability becomes 0 or 1 and the
  // density 0. A NaN x is refused.
  return std::isfinite(*out) ? kEvalOk : kEvalRejected;
}

// Inverts atan(exp(w)) * 2/pi. For p = 0.75 the upper half uses 1 - p = 0.25: tan(pi/8) = 0.4142,
// its negated logarithm is 0.8814, and times 2/pi the result is mu + 0.5611 s.
EvalStatus HypSecantMath::quantile(double p, double* out) const {
  // Both ends are excluded because the logarithm would run to infinity there.
  if (!(s > 0.0 && p > 0.0 && p < 1.0)) {
    *out = kNaN;
    return kEvalRejected;
  }
  // ln tan(p pi/2) = -ln tan((1 - p) pi/2): the upper half from 1 - p.
  const double logTan = p <= 0.5 ? std::log(std::tan(p * kHypSecantHalfPi))
                                 : -std::log(std::tan((1.0 - p) * kHypSecantHalfPi));
  *out = mu + s * kHypSecantTwoOverPi * logTan;
  return kEvalOk;
}

double CVariateGenerator::drawHypSecant(double mu, double s, double lower, double upper,
                                        double shift, double u, bool boundShift) {
  if (!(s > 0.0)) return kNaN;
  return drawFromRecord(*this, DrawWindow(lower, upper, shift, boundShift), u,
                        HypSecantMath{3, mu, s, 1});
}

double CVariateGenerator::sumHypSecant(double mu, double s, double lower, double upper,
                                       double shift, double u, std::int32_t count,
                                       double deductible, double limit, bool boundShift) {
  if (!(s > 0.0)) return kNaN;
  // Passes mu and s * s, the mean and variance before truncation and shift. The lambda draws one
  // value from the uniform it is given, under the same window as the whole sum.
  return sumApproximatedOrDrawn(
      *this, count, lower, upper, shift, u, deductible, limit, mu, s * s,
      [&](double fresh) { return drawHypSecant(mu, s, lower, upper, shift, fresh, boundShift); });
}

CHypSecantDist::CHypSecantDist(double muValue, double sValue) { setup(muValue, sValue); }

void CHypSecantDist::setup(double muValue, double sValue) {
  setupBase(dist_kind::hypSecant, true, -kInf, kInf, 2);
  mu = muValue;
  s = sValue;
}

KELVO_DESCRIBED_OPERATIONS(CHypSecantDist, kHypSecantDescriptor)

void CHypSecantDist::formulaText(std::wstring* out) const {
  // Same order as kHypSecantParams, getParams and setParams; all four must change together.
  const double params[] = {mu, s};
  writeFormulaText(kHypSecantDescriptor.functionName, params, out);
}

void CHypSecantDist::getParams(double* out) const {
  if (!out) return;
  out[0] = mu;
  out[1] = s;
}

void CHypSecantDist::setParams(const double* in) {
  if (!in) return;
  mu = in[0];
  s = in[1];
  // Called after both parameters are stored, so that anything derived sees the new pair.
  deriveParams();
}

bool CHypSecantDist::isValid() const { return std::isfinite(mu) && std::isfinite(s) && s > 0.0; }

double CHypSecantDist::mean() const { return mu; }
double CHypSecantDist::variance() const { return s * s; }
double CHypSecantDist::skewness() const { return 0.0; }
// Constant for this law and not reduced by 3; the normal distribution has 3 on this scale.
double CHypSecantDist::kurtosis() const { return 5.0; }
double CHypSecantDist::mode() const { return mu; }
// The quantile at 0.5 takes the logarithm of tan(pi/4), which is 1, and so returns mu up to
// rounding.
double CHypSecantDist::median() const { return inverseCdf(0.5); }

double CHypSecantDist::pdf(double x) const {
  return densityInside(HypSecantMath{3, mu, s, 0}, supportLower, supportUpper, x);
}

double CHypSecantDist::cdf(double x) const {
  return probabilityInside(HypSecantMath{3, mu, s, 1}, supportLower, supportUpper, x);
}

double CHypSecantDist::inverseCdf(double p) const {
  if (!(p >= 0.0 && p <= 1.0)) return kNaN;
  return recordQuantileValue(HypSecantMath{3, mu, s, 1}, p);
}

double CHypSecantDist::sample(double u) {
  return censored(generator->drawHypSecant(mu, s, truncLower, truncUpper, shift, u, false));
}

double CHypSecantDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

double CHypSecantDist::sampleSum(std::int32_t count, double deductible, double limit) {
  // -1.0 stands in for u, as this method is given no uniform.
  return censored(generator->sumHypSecant(mu, s, truncLower, truncUpper, shift, -1.0, count,
                                          deductible, limit, false));
}

}  // namespace kelvo
