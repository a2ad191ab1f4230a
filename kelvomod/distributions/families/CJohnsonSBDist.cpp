/*
 * Evaluates and samples a bounded distribution by mapping x in (min, max) to a standard normal z
 * through a scaled log-odds. JohnsonSBMath does the work in both directions, cdf going from x to z
 * and quantile from z back to x, and its last field chooses between cumulative probability and
 * density. The generator draws from that record, and the distribution class wraps the same record
 * with support checks. The support is a copy of min and max, so deriveParams has to run after
 * either changes.
 */
#include "kelvomod/distributions/families/CJohnsonSBDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/InverseTransformFamily.h"
#include "kelvomod/distributions/families/RecordEvaluation.h"
#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/numeric/special/StatusWrappers.h"
#include "kelvomod/numeric/special/NormalHelpers.h"

#include <cmath>

namespace kelvo {

namespace {

// Transcribed by a one-off script from the distribution descriptions;
// edit only to fix a transcription error.
constexpr ParamDescriptor kJohnsonSBParams[] = {
    {8, L"shape1", L"alpha1", -kInf, kInf},
    {9, L"shape2", L"alpha2", 0.0, kInf},
    {32, L"min", L"min", -kInf, kInf},
    {33, L"max", L"max", -kInf, kInf},
};

const DistDescriptor kJohnsonSBDescriptor = {
    L"QorJohnsonSB",
    L"JohnsonSB",
    L"QorJohnsonSB specifies a Johnson 'system bounded' distribution with shape parameters shape1, "
    L"shape2 and boundary parameters min, max.",
    kJohnsonSBParams,
};

// A NaN delta, min or max makes a comparison false and is therefore rejected. Infinite values can
// pass here; the class's isValid is stricter.
bool johnsonSBParamsOk(double delta, double min, double max) { return delta > 0.0 && min < max; }

}  // namespace

EvalStatus JohnsonSBMath::cdf(double x, double* out) const {
  if (!johnsonSBParamsOk(delta, min, max)) {
    *out = kNaN;
    return kEvalRejected;
  }
  // The ends are settled before the logarithm, whose argument would be zero, negative or a
  // division by zero there.
  if (x <= min) {
    *out = 0.0;
    return kEvalOk;
  }
  if (x >= max) {
    *out = cumulative != 0.0 ? 1.0 : 0.0;
    return kEvalOk;
  }
  // At the midpoint the ratio is 1, its logarithm 0, and z equals gamma. The density is the normal
  // density at z times dz/dx, which is delta * (max - min) / ((x - min) * (max - x)).
  const double z = gamma + delta * std::log((x - min) / (max - x));
  *out = cumulative != 0.0 ? normalCdf(z, 0.0, 1.0)
                           : (max - min) * delta * kInvSqrtTwoPi / ((x - min) * (max - x)) *
                                 std::exp(-z * z / 2.0);
  return std::isfinite(*out) ? kEvalOk : kEvalRejected;
}

EvalStatus JohnsonSBMath::quantile(double p, double* out) const {
  if (!johnsonSBParamsOk(delta, min, max)) {
    *out = kNaN;
    return kEvalRejected;
  }
  // Probabilities at or beyond the ends map to the exact bounds, without asking for an infinite
  // normal quantile. A NaN p fails both tests and goes on to normalStdInvClamped.
  if (p <= 0.0) {
    *out = min;
    return kEvalOk;
  }
  if (p >= 1.0) {
    *out = max;
    return kEvalOk;
  }
  double z;
  const EvalStatus status = normalStdInvClamped(p, &z);
  // This return leaves *out unwritten, so a caller has to look at the status before using the
  // value.
  if (status != kEvalOk) return status;
  // The share of [min, max] below x, a logistic function of t.
  const double t = (z - gamma) / delta;
  // Both forms are the same function; the choice keeps the argument of exp at or below zero. For t
  // = 800 the first form would be infinity over infinity, while the second gives 1. With gamma =
  // 0, p = 0.5 gives t = 0, a share of 0.5 and the midpoint of the range.
  const double share = t < 0.0 ? std::exp(t) / (1.0 + std::exp(t)) : 1.0 / (1.0 + std::exp(-t));
  *out = min + (max - min) * share;
  return std::isfinite(*out) ? kEvalOk : kEvalRejected;
}

double CVariateGenerator::drawJohnsonSB(double gamma, double delta, double min, double max,
                                        double lower, double upper, double shift, double u,
                                        bool boundShift) {
  if (!johnsonSBParamsOk(delta, min, max)) return kNaN;
  return drawFromRecord(*this, DrawWindow(lower, upper, shift, boundShift), u,
                        JohnsonSBMath{5, gamma, delta, min, max, 1});
}

double CVariateGenerator::sumJohnsonSB(double gamma, double delta, double min, double max,
                                       double lower, double upper, double shift, double,
                                       std::int32_t count, double deductible, double limit,
                                       bool boundShift) {
  // The sum is built from individual draws, since this family has no mean or variance formula here
  // to approximate it with. The u parameter is left unnamed because each draw gets its own fresh
  // value.
  return sumOfDraws(count, deductible, limit, [&](double fresh) {
    return drawJohnsonSB(gamma, delta, min, max, lower, upper, shift, fresh, boundShift);
  });
}

CJohnsonSBDist::CJohnsonSBDist(double gammaValue, double deltaValue, double minValue,
                               double maxValue) {
  setup(gammaValue, deltaValue, minValue, maxValue);
}

void CJohnsonSBDist::setup(double gammaValue, double deltaValue, double minValue, double maxValue) {
  setupBase(dist_kind::johnsonSB, true, -kInf, kInf, 4);
  gamma = gammaValue;
  delta = deltaValue;
  min = minValue;
  max = maxValue;
  // setupBase was given infinite bounds, so this call is what narrows the support to [min, max].
  deriveParams();
}

void CJohnsonSBDist::deriveParams() {
  supportLower = min;
  supportUpper = max;
}

KELVO_DESCRIBED_OPERATIONS(CJohnsonSBDist, kJohnsonSBDescriptor)

void CJohnsonSBDist::formulaText(std::wstring* out) const {
  const double params[] = {gamma, delta, min, max};
  writeFormulaText(kJohnsonSBDescriptor.functionName, params, out);
}

void CJohnsonSBDist::getParams(double* out) const {
  if (!out) return;
  out[0] = gamma;
  out[1] = delta;
  out[2] = min;
  out[3] = max;
}

void CJohnsonSBDist::setParams(const double* in) {
  if (!in) return;
  gamma = in[0];
  delta = in[1];
  min = in[2];
  max = in[3];
  // Without this, pdf and cdf would go on testing x against the previous bounds.
  deriveParams();
}

bool CJohnsonSBDist::isValid() const {
  return std::isfinite(gamma) && std::isfinite(min) && std::isfinite(max) && max > min &&
         std::isfinite(delta) && delta > 0.0;
}

// The moments and the mode are reported as NaN rather than computed; the median is available
// because it needs just the quantile.
double CJohnsonSBDist::mean() const { return kNaN; }
double CJohnsonSBDist::variance() const { return kNaN; }
double CJohnsonSBDist::skewness() const { return kNaN; }
double CJohnsonSBDist::kurtosis() const { return kNaN; }
double CJohnsonSBDist::mode() const { return kNaN; }
double CJohnsonSBDist::median() const { return inverseCdf(0.5); }

double CJohnsonSBDist::pdf(double x) const {
  return densityInside(JohnsonSBMath{5, gamma, delta, min, max, 0}, supportLower, supportUpper, x);
}

double CJohnsonSBDist::cdf(double x) const {
  return probabilityInside(JohnsonSBMath{5, gamma, delta, min, max, 1}, supportLower, supportUpper,
                           x);
}

double CJohnsonSBDist::inverseCdf(double p) const {
  // The record would turn p = -0.1 into min; this test makes an out-of-range or NaN p give NaN
  // instead.
  if (!(p >= 0.0 && p <= 1.0)) return kNaN;
  return recordQuantileValue(JohnsonSBMath{5, gamma, delta, min, max, 1}, p);
}

double CJohnsonSBDist::sample(double u) {
  return censored(
      generator->drawJohnsonSB(gamma, delta, min, max, truncLower, truncUpper, shift, u, false));
}

double CJohnsonSBDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

double CJohnsonSBDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(generator->sumJohnsonSB(gamma, delta, min, max, truncLower, truncUpper, shift,
                                          -1.0, count, deductible, limit, false));
}

}  // namespace kelvo
