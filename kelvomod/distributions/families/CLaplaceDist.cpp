/*
 * Evaluates, fits and draws the double exponential distribution with centre mu and scale s.
 * Density, probability and quantile come from a LaplaceMath record built for each call, whose last
 * value picks density (0) or cumulative probability (non-zero). Sampling goes from the object to
 * its generator, which hands the same kind of record and the truncation window to drawFromRecord;
 * the object then passes the result through censored. Parameters travel in the order mu, s through
 * the descriptor, the formula text and the get and set arrays, so a new order must be applied to
 * them all.
 */
#include "kelvomod/distributions/families/CLaplaceDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/FitDataCheck.h"
#include "kelvomod/distributions/families/InverseTransformFamily.h"
#include "kelvomod/distributions/families/RecordEvaluation.h"

#include <cmath>

namespace kelvo {

namespace {

// Transcribed by a one-off script from the distribution descriptions;
// edit only to fix a transcription error.
constexpr ParamDescriptor kLaplaceParams[] = {
    {13, L"mean", L"mu", -kInf, kInf},
    {12, L"scale", L"lambda", 0.0, kInf},
};

const DistDescriptor kLaplaceDescriptor = {
    L"QorLaplace",
    L"Laplace (bi-exponential)",
    L"QorLaplace is an unbounded distribution with a very sharp peak. It describes the difference "
    L"between two independent exponentials. ",
    kLaplaceParams,
};

// Both comparisons are false for NaN, so a NaN scale is refused along with zero, negative and
// infinite ones.
bool laplaceDrawable(double s) { return s > 0.0 && s < 1e298; }

}  // namespace

EvalStatus LaplaceMath::cdf(double x, double* out) const {
  const double z = (x - mu) / s;
  if (cumulative == 0.0)
    *out = std::exp(-std::fabs(z)) * (0.5 / s);
  else
    *out = x <= mu ? 0.5 * std::exp(z) : 1.0 - 0.5 * std::exp(-z);
  return kEvalOk;
}

// Inverts the two halves of cdf separately; they meet at mu for p = 0.5. With mu = 0 and s = 1, p
// = 0.25 gives log 0.5 = -0.693 and p = 0.75 gives +0.693, while p = 0 and p = 1 reach -inf and
// +inf through log 0.
EvalStatus LaplaceMath::quantile(double p, double* out) const {
  *out = p <= 0.5 ? mu + s * std::log(2.0 * p) : mu - s * std::log(2.0 * (1.0 - p));
  return kEvalOk;
}

double CVariateGenerator::drawLaplace(double mu, double s, double lower, double upper, double shift,
                                      double u, bool boundShift) {
  if (!laplaceDrawable(s)) return kNaN;
  return drawFromRecord(*this, DrawWindow(lower, upper, shift, boundShift), u,
                        LaplaceMath{3, mu, s, 1});
}

double CVariateGenerator::sumLaplace(double mu, double s, double lower, double upper, double shift,
                                     double u, std::int32_t count, double deductible, double limit,
                                     bool boundShift) {
  // The mean mu and variance 2 s^2 describe one draw before truncation. The lambda goes through
  // drawLaplace, so a draw made here meets the same scale test and window as a single one.
  return sumApproximatedOrDrawn(
      *this, count, lower, upper, shift, u, deductible, limit, mu, 2.0 * s * s,
      [&](double fresh) { return drawLaplace(mu, s, lower, upper, shift, fresh, boundShift); });
}

CLaplaceDist::CLaplaceDist() { setup(0.0, 1.0); }

CLaplaceDist::CLaplaceDist(double muValue, double sValue) { setup(muValue, sValue); }

void CLaplaceDist::setup(double muValue, double sValue) {
  setupBase(dist_kind::laplace, true, -kInf, kInf, 2);
  mu = muValue;
  s = sValue;
}

KELVO_DESCRIBED_OPERATIONS(CLaplaceDist, kLaplaceDescriptor)

void CLaplaceDist::formulaText(std::wstring* out) const {
  const double params[] = {mu, s};
  writeFormulaText(kLaplaceDescriptor.functionName, params, out);
}

void CLaplaceDist::getParams(double* out) const {
  if (!out) return;
  out[0] = mu;
  out[1] = s;
}

void CLaplaceDist::setParams(const double* in) {
  if (!in) return;
  mu = in[0];
  s = in[1];
  deriveParams();
}

// Shares laplaceDrawable with drawLaplace, so an object that passes here does not meet that
// method's NaN return.
bool CLaplaceDist::isValid() const {
  return std::isfinite(mu) && std::isfinite(s) && laplaceDrawable(s);
}

double CLaplaceDist::mean() const { return mu; }
double CLaplaceDist::variance() const { return 2.0 * s * s; }
double CLaplaceDist::skewness() const { return 0.0; }
double CLaplaceDist::kurtosis() const { return 3.0; }
double CLaplaceDist::mode() const { return mu; }
double CLaplaceDist::median() const { return mu; }

double CLaplaceDist::pdf(double x) const {
  return densityInside(LaplaceMath{3, mu, s, 0}, supportLower, supportUpper, x);
}

double CLaplaceDist::cdf(double x) const {
  return probabilityInside(LaplaceMath{3, mu, s, 1}, supportLower, supportUpper, x);
}

double CLaplaceDist::inverseCdf(double p) const {
  return recordQuantileValue(LaplaceMath{3, mu, s, 1}, p);
}

// The location stays at 0; the scale is the mean absolute value.
bool CLaplaceDist::fitFromData(std::int32_t count, const double* values) {
  if (!usableFitData(*this, count, values)) return false;
  double sum = 0.0;
  // The data is 1-based: element 0 takes no part. Values -2, 1 and 3 give s = 6 / 3 = 2. All zeros
  // give s = 0, which isValid refuses after mu and s have already been replaced.
  for (std::int32_t i = 1; i <= count; ++i) sum += std::fabs(values[i]);
  mu = 0.0;
  s = sum / count;
  return isValid();
}

double CLaplaceDist::sample(double u) {
  return censored(generator->drawLaplace(mu, s, truncLower, truncUpper, shift, u, false));
}

double CLaplaceDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

double CLaplaceDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(generator->sumLaplace(mu, s, truncLower, truncUpper, shift, -1.0, count,
                                        deductible, limit, false));
}

}  // namespace kelvo
