/*
 * Evaluates and samples an unbounded distribution in which gamma + delta * asinh((x - xi) /
 * lambda) is a standard normal z. JohnsonSUMath converts x to a probability or density and a
 * probability back to x, and both the generator and the distribution class build that record from
 * the four parameters. Mean and variance have closed forms, shared by the class and by the
 * generator's summing routine. Skewness and kurtosis reuse the same spread term as the variance.
 */
#include "kelvomod/distributions/families/CJohnsonSUDist.h"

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
constexpr ParamDescriptor kJohnsonSUParams[] = {
    {8, L"shape1", L"alpha1", -kInf, kInf},
    {9, L"shape2", L"alpha2", 0.0, kInf},
    {13, L"loc", L"loc", -kInf, kInf},
    {10, L"scale", L"beta", 0.0, kInf},
};

const DistDescriptor kJohnsonSUDescriptor = {
    L"QorJohnsonSU",
    L"JohnsonSU",
    L"QorJohnsonSU specifies a Johnson 'system unbounded' distribution with shape parameters "
    L"shape1, shape2 and location and scale parameters.",
    kJohnsonSUParams,
};

// V of the moments: the variance over lambda squared.
double johnsonSUSpread(double w, double W) {
  // Here w is exp(1 / delta^2) and W is gamma / delta. For gamma = 0 the cosh is 1 and the result
  // is (w * w - 1) / 2; with delta = 1, w = 2.718 and the spread is about 3.19.
  return 0.5 * (w - 1.0) * (w * std::cosh(2.0 * W) + 1.0);
}

}  // namespace

EvalStatus JohnsonSUMath::cdf(double x, double* out) const {
  // The negated test also catches NaN in delta or lambda. A zero lambda would otherwise divide by
  // zero in the next step.
  if (!(delta > 0.0 && lambda > 0.0)) {
    *out = kNaN;
    return kEvalRejected;
  }
  const double y = (x - xi) / lambda;
  // asinh accepts any real y, so no end cases are needed. The density multiplies the normal
  // density at z by dz/dx = delta / (lambda * sqrt(1 + y * y)); hypot forms that root without
  // overflowing on the square of a large y.
  const double z = gamma + delta * std::asinh(y);
  *out = cumulative != 0.0
             ? normalCdf(z, 0.0, 1.0)
             : delta * kInvSqrtTwoPi / (lambda * std::hypot(y, 1.0)) * std::exp(-z * z / 2.0);
  return std::isfinite(*out) ? kEvalOk : kEvalRejected;
}

EvalStatus JohnsonSUMath::quantile(double p, double* out) const {
  if (!(delta > 0.0 && lambda > 0.0)) {
    *out = kNaN;
    return kEvalRejected;
  }
  // At p = 0 or 1 the true quantile is infinite. This exit, which NaN also takes, leaves *out
  // unwritten.
  if (!(p > 0.0 && p < 1.0)) return kEvalOutOfRange;
  *out = xi + lambda * std::sinh((normalInv(p, 0.0, 1.0) - gamma) / delta);
  // sinh grows exponentially, so a small delta can push the result to infinity, which is reported
  // as rejected.
  return std::isfinite(*out) ? kEvalOk : kEvalRejected;
}

double johnsonSUMean(double gamma, double delta, double xi, double lambda) {
  // For gamma = 1, delta = 2, xi = 0 and lambda = 1 this is -1.133 * 0.521 = -0.59, while the
  // median is sinh(-0.5) = -0.52. A positive gamma pulls the mean to the left of xi.
  return xi - lambda * std::exp(0.5 / (delta * delta)) * std::sinh(gamma / delta);
}

// xi is not a parameter because moving the distribution does not change its spread; lambda enters
// squared as the scale.
double johnsonSUVariance(double gamma, double delta, double lambda) {
  return lambda * lambda * johnsonSUSpread(std::exp(1.0 / (delta * delta)), gamma / delta);
}

double CVariateGenerator::drawJohnsonSU(double gamma, double delta, double xi, double lambda,
                                        double lower, double upper, double shift, double u,
                                        bool boundShift) {
  if (!(delta > 0.0 && lambda > 0.0)) return kNaN;
  return drawFromRecord(*this, DrawWindow(lower, upper, shift, boundShift), u,
                        JohnsonSUMath{5, gamma, delta, xi, lambda, 1});
}

double CVariateGenerator::sumJohnsonSU(double gamma, double delta, double xi, double lambda,
                                       double lower, double upper, double shift, double u,
                                       std::int32_t count, double deductible, double limit,
                                       bool boundShift) {
  // The closed-form mean and variance are computed up front for the approximation, and the
  // callback covers the case where the terms are drawn one by one.
  return sumApproximatedOrDrawn(*this, count, lower, upper, shift, u, deductible, limit,
                                johnsonSUMean(gamma, delta, xi, lambda),
                                johnsonSUVariance(gamma, delta, lambda), [&](double fresh) {
                                  return drawJohnsonSU(gamma, delta, xi, lambda, lower, upper,
                                                       shift, fresh, boundShift);
                                });
}

CJohnsonSUDist::CJohnsonSUDist(double gammaValue, double deltaValue, double xiValue,
                               double lambdaValue) {
  setup(gammaValue, deltaValue, xiValue, lambdaValue);
}

void CJohnsonSUDist::setup(double gammaValue, double deltaValue, double xiValue,
                           double lambdaValue) {
  // The support is the whole real line whatever the parameters are, so the bounds passed here need
  // no later adjustment by setup.
  setupBase(dist_kind::johnsonSU, true, -kInf, kInf, 4);
  gamma = gammaValue;
  delta = deltaValue;
  xi = xiValue;
  lambda = lambdaValue;
}

KELVO_DESCRIBED_OPERATIONS(CJohnsonSUDist, kJohnsonSUDescriptor)

void CJohnsonSUDist::formulaText(std::wstring* out) const {
  const double params[] = {gamma, delta, xi, lambda};
  writeFormulaText(kJohnsonSUDescriptor.functionName, params, out);
}

void CJohnsonSUDist::getParams(double* out) const {
  if (!out) return;
  out[0] = gamma;
  out[1] = delta;
  out[2] = xi;
  out[3] = lambda;
}

// The order gamma, delta, xi, lambda must match getParams, formulaText and kJohnsonSUParams. A
// null pointer leaves the parameters as they were.
void CJohnsonSUDist::setParams(const double* in) {
  if (!in) return;
  gamma = in[0];
  delta = in[1];
  xi = in[2];
  lambda = in[3];
  deriveParams();
}

bool CJohnsonSUDist::isValid() const {
  return std::isfinite(gamma) && std::isfinite(xi) && std::isfinite(delta) && delta > 0.0 &&
         std::isfinite(lambda) && lambda > 0.0;
}

double CJohnsonSUDist::mean() const { return johnsonSUMean(gamma, delta, xi, lambda); }
double CJohnsonSUDist::variance() const { return johnsonSUVariance(gamma, delta, lambda); }

double CJohnsonSUDist::skewness() const {
  const double w = std::exp(1.0 / (delta * delta));
  const double W = gamma / delta;
  const double v = johnsonSUSpread(w, W);
  // xi and lambda cancel out of this ratio, leaving the third central moment over the spread to
  // the power 1.5. The sign is opposite to that of gamma, and gamma = 0 gives 0 because both sinh
  // terms vanish.
  return -0.25 * std::sqrt(w) * (w - 1.0) * (w - 1.0) *
         (w * (w + 2.0) * std::sinh(3.0 * W) + 3.0 * std::sinh(W)) / std::pow(v, 1.5);
}

double CJohnsonSUDist::kurtosis() const {
  const double w = std::exp(1.0 / (delta * delta));
  const double W = gamma / delta;
  const double v = johnsonSUSpread(w, W);
  const double w2 = powInt(w, 2);
  // This is the ordinary kurtosis, not the excess: with gamma = 0 and a growing delta, w
  // approaches 1 and the result approaches 3, the normal value. The inverse Gaussian class reports
  // excess kurtosis, so the two are not directly comparable.
  return 0.125 * (w - 1.0) * (w - 1.0) *
         ((powInt(w, 6) + 2.0 * powInt(w, 5) + 3.0 * powInt(w, 4) - 3.0 * w2) * std::cosh(4.0 * W) +
          4.0 * w2 * (w + 2.0) * std::cosh(2.0 * W) + 3.0 * (2.0 * w + 1.0)) /
         (v * v);
}

double CJohnsonSUDist::mode() const { return kNaN; }
double CJohnsonSUDist::median() const { return inverseCdf(0.5); }

double CJohnsonSUDist::pdf(double x) const {
  return densityInside(JohnsonSUMath{5, gamma, delta, xi, lambda, 0}, supportLower, supportUpper,
                       x);
}

double CJohnsonSUDist::cdf(double x) const {
  // The last field, 1 here and 0 in pdf, is what turns the same record from a density into a
  // cumulative probability.
  return probabilityInside(JohnsonSUMath{5, gamma, delta, xi, lambda, 1}, supportLower,
                           supportUpper, x);
}

double CJohnsonSUDist::inverseCdf(double p) const {
  // Lets the end values 0 and 1 through, although the record answers them with kEvalOutOfRange;
  // recordQuantileValue decides what the caller then sees.
  if (!(p >= 0.0 && p <= 1.0)) return kNaN;
  return recordQuantileValue(JohnsonSUMath{5, gamma, delta, xi, lambda, 1}, p);
}

double CJohnsonSUDist::sample(double u) {
  return censored(
      generator->drawJohnsonSU(gamma, delta, xi, lambda, truncLower, truncUpper, shift, u, false));
}

double CJohnsonSUDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

double CJohnsonSUDist::sampleSum(std::int32_t count, double deductible, double limit) {
  // As with the other sums in this family of classes, -1.0 fills the place of u, which this method
  // does not receive.
  return censored(generator->sumJohnsonSU(gamma, delta, xi, lambda, truncLower, truncUpper, shift,
                                          -1.0, count, deductible, limit, false));
}

}  // namespace kelvo
