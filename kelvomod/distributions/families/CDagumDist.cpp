/*
 * Evaluates, draws and sums the Dagum distribution through closed formulas in DagumMath, whose
 * last field chooses density or cumulative probability. The class rebuilds that record from its
 * parameters for each evaluation and takes its moments from dagumRawMoment. Sampling runs through
 * the generator, and sumDagum in turn builds a CDagumDist to obtain the mean and variance of one
 * term.
 */
#include "kelvomod/distributions/families/CDagumDist.h"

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
constexpr ParamDescriptor kDagumParams[] = {
    {13, L"loc", L"m", -kInf, kInf},
    {10, L"scale", L"beta", 0.0, kInf},
    {8, L"shape1", L"alpha1", 0.0, kInf},
    {9, L"shape2", L"alpha2", 0.0, kInf},
};

const DistDescriptor kDagumDescriptor = {
    L"QorDagum",
    L"Dagum",
    L"QorDagum is a flexible distribution for modeling probabilities based on Bayesian statistics. "
    L"The two alphas control its shape, beta is a scale, and m is a location parameter ",
    kDagumParams,
};

}  // namespace

// Working in logarithms keeps large powers of z from overflowing before they cancel. With a = 2
// and p = 1, z = 2 gives (1 + 1/4)^-1 = 0.8.
EvalStatus DagumMath::cdf(double x, double* out) const {
  const double z = (x - m) / beta;
  // (1 + z^-a)^-p and z^(a p - 1) (a p/beta)/(z^a + 1)^(p + 1), in logarithms
  const double logZ = std::log(z);
  *out = cumulative != 0.0
             ? std::exp(-p * std::log1p(std::exp(-a * logZ)))
             : a * p / beta *
                   std::exp((a * p - 1.0) * logZ - (p + 1.0) * std::log1p(std::exp(a * logZ)));
  // Below m the logarithm of a negative z is NaN, which ends here as a rejection. At m itself the
  // cumulative form still yields 0, but the density is infinite when a * p < 1 and is rejected.
  return std::isfinite(*out) ? kEvalOk : kEvalRejected;
}

// expm1 keeps the digits of u^(-1/p) - 1 when u is close to 1 and the difference is tiny. For a =
// 2, p = 1 and u = 0.8 the difference is 0.25 and its power -1/2 is 2, so the result is m + 2
// beta, the inverse of the cumulative form.
EvalStatus DagumMath::quantile(double u, double* out) const {
  // m + beta (u^(-1/p) - 1)^(-1/a)
  *out = m + beta * std::pow(std::expm1(-std::log(u) / p), -1.0 / a);
  return kEvalOk;
}

double dagumRawMoment(double a, double p, int r) {
  // The second argument of the beta function is positive just when a > r, so callers must test
  // that first. For a = 2, p = 1, r = 1 this is B(1.5, 0.5) = pi/2, about 1.571.
  return p * betaFunction(p + r / a, 1.0 - r / a);
}

double CVariateGenerator::drawDagum(double m, double beta, double a, double p, double lower,
                                    double upper, double shift, double u, bool boundShift) {
  // The negated form also refuses NaN parameters.
  if (!(beta > 0.0 && a > 0.0 && p > 0.0)) return kNaN;
  return drawFromRecord(*this, windowAbove(m, lower, upper, shift, boundShift), u,
                        DagumMath{5, m, beta, a, p, 1});
}

double CVariateGenerator::sumDagum(double m, double beta, double a, double p, double lower,
                                   double upper, double shift, double u, std::int32_t count,
                                   double deductible, double limit, bool boundShift) {
  // These are the moments of one term before truncation and shift. The mean is NaN for a <= 1 and
  // the variance for a <= 2, and they are passed on as such.
  const CDagumDist moments(m, beta, a, p);
  return sumApproximatedOrDrawn(*this, count, lower, upper, shift, u, deductible, limit,
                                moments.mean(), moments.variance(), [&](double fresh) {
                                  return drawDagum(m, beta, a, p, lower, upper, shift, fresh,
                                                   boundShift);
                                });
}

CDagumDist::CDagumDist(double mValue, double betaValue, double aValue, double pValue) {
  setup(mValue, betaValue, aValue, pValue);
}

void CDagumDist::setup(double mValue, double betaValue, double aValue, double pValue) {
  setupBase(dist_kind::dagum, true, -kInf, kInf, 4);
  m = mValue;
  beta = betaValue;
  a = aValue;
  p = pValue;
  // Must follow the assignment of m, because setupBase has just opened the support to the whole
  // line and deriveParams moves its lower end to m. Code that writes m directly has to call
  // deriveParams as well.
  deriveParams();
}

void CDagumDist::deriveParams() { supportLower = m; }

KELVO_DESCRIBED_OPERATIONS(CDagumDist, kDagumDescriptor)

void CDagumDist::formulaText(std::wstring* out) const {
  const double params[] = {m, beta, a, p};
  writeFormulaText(kDagumDescriptor.functionName, params, out);
}

void CDagumDist::getParams(double* out) const {
  if (!out) return;
  out[0] = m;
  out[1] = beta;
  out[2] = a;
  out[3] = p;
}

void CDagumDist::setParams(const double* in) {
  if (!in) return;
  m = in[0];
  beta = in[1];
  a = in[2];
  p = in[3];
  deriveParams();
}

bool CDagumDist::isValid() const {
  return std::isfinite(m) && std::isfinite(beta) && beta > 0.0 && std::isfinite(a) && a > 0.0 &&
         std::isfinite(p) && p > 0.0;
}

double CDagumDist::mean() const {
  if (!(a > 1.0)) return kNaN;
  return m + beta * dagumRawMoment(a, p, 1);
}

double CDagumDist::variance() const {
  if (!(a > 2.0)) return kNaN;
  const double m1 = dagumRawMoment(a, p, 1);
  // The location drops out and the scale enters squared. For a = 4 and p = 1 the factor is about
  // 1.571 - 1.111^2, or 0.337.
  return beta * beta * (dagumRawMoment(a, p, 2) - m1 * m1);
}

double CDagumDist::skewness() const {
  if (!(a > 3.0)) return kNaN;
  // Skewness and kurtosis do not depend on location or scale, so the raw moments of (X - m)/beta
  // suffice.
  return skewnessFromRaw(dagumRawMoment(a, p, 1), dagumRawMoment(a, p, 2), dagumRawMoment(a, p, 3));
}

double CDagumDist::kurtosis() const {
  if (!(a > 4.0)) return kNaN;
  return kurtosisFromRaw(dagumRawMoment(a, p, 1), dagumRawMoment(a, p, 2), dagumRawMoment(a, p, 3),
                         dagumRawMoment(a, p, 4));
}

double CDagumDist::mode() const {
  // When a * p <= 1 the density has no interior peak and is highest towards m. Otherwise a = 2 and
  // p = 1 give (1/3)^(1/2), so the mode is m + 0.577 beta.
  return a * p <= 1.0 ? m : m + beta * std::pow((a * p - 1.0) / (a + 1.0), 1.0 / a);
}
double CDagumDist::median() const { return inverseCdf(0.5); }

double CDagumDist::pdf(double x) const {
  return densityInside(DagumMath{5, m, beta, a, p, 0}, supportLower, supportUpper, x);
}

double CDagumDist::cdf(double x) const {
  return probabilityInside(DagumMath{5, m, beta, a, p, 1}, supportLower, supportUpper, x);
}

double CDagumDist::inverseCdf(double u) const {
  if (!(u >= 0.0 && u <= 1.0)) return kNaN;
  return recordQuantileValue(DagumMath{5, m, beta, a, p, 1}, u);
}

double CDagumDist::sample(double u) {
  return censored(generator->drawDagum(m, beta, a, p, truncLower, truncUpper, shift, u, false));
}

double CDagumDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

double CDagumDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(generator->sumDagum(m, beta, a, p, truncLower, truncUpper, shift, -1.0, count,
                                      deductible, limit, false));
}

}  // namespace kelvo
