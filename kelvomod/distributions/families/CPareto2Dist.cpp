/*
 * Supplies a Pareto distribution moved to start at 0, that is, a first-kind Pareto of scale b less
 * b. Hence variance, skewness and kurtosis use the shape-only helpers shared with CParetoDist,
 * while mean, mode and median have their own form. Pareto2Math holds the formulas without range
 * tests; pdf, cdf and inverseCdf guard the argument around it, and draws hand it to drawFromRecord
 * once paretoDrawable has accepted the parameters.
 */
#include "kelvomod/distributions/families/CPareto2Dist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/CParetoDist.h"
#include "kelvomod/distributions/families/InverseTransformFamily.h"
#include "kelvomod/distributions/families/RecordEvaluation.h"

#include <cmath>

namespace kelvo {

namespace {

// Transcribed by a one-off script from the distribution descriptions;
// edit only to fix a transcription error.
constexpr ParamDescriptor kPareto2Params[] = {
    {18, L"scale", L"b", 0.0, kInf},
    {23, L"shape", L"q", 0.0, kInf},
};

const DistDescriptor kPareto2Descriptor = {
    L"QorPareto2",
    L"Pareto (Second Kind)",
    L"QorPareto2 is a distribution with a finite lower bound. It is the exponential of an "
    L"Exponential random variable. In this form, the shape parameter is also known as q. ",
    kPareto2Params,
};

}  // namespace

// The probability is 1 - (1 + x/b)^-q and the density q b^q / (b + x)^(q + 1). For b = 10, q = 2
// and x = 10 they are 1 - 1/4 = 0.75 and 200/8000 = 0.025. expm1 and log1p keep a tiny x/b from
// being rounded away against 1.
EvalStatus Pareto2Math::cdf(double x, double* out) const {
  *out = cumulative != 0.0 ? -std::expm1(-q * std::log1p(x / b))
                           : std::exp(std::log(q) + q * std::log(b) - (q + 1.0) * std::log(b + x));
  return kEvalOk;
}

// Undoes the case above: p = 0.75 gives -log1p(-0.75)/2 = ln 2, and 10 * (2 - 1) = 10.
EvalStatus Pareto2Math::quantile(double p, double* out) const {
  *out = b * std::expm1(-std::log1p(-p) / q);  // exp(ln b - ln(1 - p)/q) - b
  return kEvalOk;
}

double CVariateGenerator::drawPareto2(double b, double q, double lower, double upper, double shift,
                                      double u, bool boundShift) {
  // paretoDrawable takes the shape first, so q precedes b here, against the parameter order of
  // this class.
  if (!paretoDrawable(q, b)) return kNaN;
  return drawFromRecord(*this, windowAbove(0.0, lower, upper, shift, boundShift), u,
                        Pareto2Math{3, b, q, 1});
}

double CVariateGenerator::sumPareto2(double b, double q, double lower, double upper, double shift,
                                     double u, std::int32_t count, double deductible, double limit,
                                     bool boundShift) {
  // The mean is infinite for q up to 1 and is passed as NaN, as is the variance for q up to 2. b =
  // 10 and q = 3 give 10/2 = 5 and 100 * 0.75 = 75.
  const double mean = q > 1.0 ? b / (q - 1.0) : kNaN;
  return sumApproximatedOrDrawn(*this, count, lower, upper, shift, u, deductible, limit, mean,
                                b * b * paretoVarianceFactor(q), [&](double fresh) {
                                  return drawPareto2(b, q, lower, upper, shift, fresh, boundShift);
                                });
}

CPareto2Dist::CPareto2Dist(double bValue, double qValue) { setup(bValue, qValue); }

void CPareto2Dist::setup(double bValue, double qValue) {
  setupBase(dist_kind::pareto2, true, 0.0, kInf, 2);
  domainLower = 0.0;
  b = bValue;
  q = qValue;
}

KELVO_DESCRIBED_OPERATIONS(CPareto2Dist, kPareto2Descriptor)

void CPareto2Dist::formulaText(std::wstring* out) const {
  const double params[] = {b, q};
  writeFormulaText(kPareto2Descriptor.functionName, params, out);
}

void CPareto2Dist::getParams(double* out) const {
  if (!out) return;
  out[0] = b;
  out[1] = q;
}

void CPareto2Dist::setParams(const double* in) {
  if (!in) return;
  b = in[0];
  q = in[1];
  deriveParams();
}

bool CPareto2Dist::isValid() const {
  // The finiteness tests are needed as well: paretoDrawable alone accepts an infinite q with a
  // moderate b.
  return std::isfinite(b) && std::isfinite(q) && paretoDrawable(q, b);
}

double CPareto2Dist::mean() const { return q > 1.0 ? b / (q - 1.0) : kNaN; }
double CPareto2Dist::variance() const { return b * b * paretoVarianceFactor(q); }
double CPareto2Dist::skewness() const { return paretoSkewness(q); }
double CPareto2Dist::kurtosis() const { return paretoKurtosis(q); }
double CPareto2Dist::mode() const { return 0.0; }
// Equals b (2^(1/q) - 1); b = 10 and q = 1 give 10.
double CPareto2Dist::median() const { return inverseCdf(0.5); }

// At or below 0, 0; no upper end.
double CPareto2Dist::pdf(double x) const {
  return densityInside(Pareto2Math{3, b, q, 0}, supportLower, kInf, x);
}

double CPareto2Dist::cdf(double x) const {
  return probabilityInside(Pareto2Math{3, b, q, 1}, supportLower, kInf, x);
}

double CPareto2Dist::inverseCdf(double p) const {
  // Negated so that a NaN p is turned away too.
  if (!(p >= 0.0 && p <= 1.0)) return kNaN;
  return recordQuantileValue(Pareto2Math{3, b, q, 1}, p);
}

double CPareto2Dist::sample(double u) {
  return censored(generator->drawPareto2(b, q, truncLower, truncUpper, shift, u, false));
}

double CPareto2Dist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

double CPareto2Dist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(generator->sumPareto2(b, q, truncLower, truncUpper, shift, -1.0, count,
                                        deductible, limit, false));
}

}  // namespace kelvo
