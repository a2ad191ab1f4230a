/*
 * Holds the whole Rayleigh family: its descriptor, the closed formulas for probability and
 * quantile, the generator's draw and sum routines, and the distribution class over them. A draw
 * takes a window starting at 0 and maps a uniform value through RayleighMath, the same record that
 * serves the class's pdf, cdf and inverseCdf. The class forwards its truncation bounds and shift
 * to the generator and passes the result through censored. The scale b is the sole parameter, and
 * rayleighDrawable sets its range for both validity and drawing.
 */
#include "kelvomod/distributions/families/CRayleighDist.h"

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
constexpr ParamDescriptor kRayleighParams[] = {
    {18, L"scale", L"b", 0.0, kInf},
};

const DistDescriptor kRayleighDescriptor = {
    L"QorRayleigh",
    L"Rayleigh",
    L"QorRayleigh is a distribution with a finite lower bound, a special case of the Weibull "
    L"distribution. It can be used to describe component lifetimes. ",
    kRayleighParams,
};

// Variance and mean for b = 1. The squared mean factor plus this one is 2, the mean square that
// fitFromData relies on.
constexpr double kRayleighVarianceFactor = 0.42920367320510344;  // 2 - pi/2
constexpr double kRayleighMeanFactor = 1.2533141373155002512;    // sqrt(pi/2)

// NaN fails the first comparison and infinity the second.
bool rayleighDrawable(double b) { return b > 0.0 && b < 1e300; }

}  // namespace

// With b = 2 and x = 2 the probability is 1 - exp(-0.5), about 0.393, and the density exp(-0.5) *
// 2 / 4, about 0.303. expm1 keeps the digits of tiny probabilities, which 1 - exp would round
// away. x = -2 would also give 0.393, so callers must deal with x below 0 themselves.
EvalStatus RayleighMath::cdf(double x, double* out) const {
  *out = cumulative != 0.0 ? -std::expm1(-x * x / (2.0 * b * b))
                           : std::exp(-x * x * 0.5 / (b * b)) * x / (b * b);
  return kEvalOk;
}

// Solves the cumulative formula for x: b = 1 and p = 0.5 give sqrt(2 * ln 2), about 1.177. log1p
// keeps the precision for small p.
EvalStatus RayleighMath::quantile(double p, double* out) const {
  *out = b * std::sqrt(-2.0 * std::log1p(-p));
  return kEvalOk;
}

double CVariateGenerator::drawRayleigh(double b, double lower, double upper, double shift, double u,
                                       bool boundShift) {
  // An unusable scale gives NaN before any window is built.
  if (!rayleighDrawable(b)) return kNaN;
  return drawFromRecord(*this, windowAbove(0.0, lower, upper, shift, boundShift), u,
                        RayleighMath{2, b, 1});
}

double CVariateGenerator::sumRayleigh(double b, double lower, double upper, double shift, double u,
                                      std::int32_t count, double deductible, double limit,
                                      bool boundShift) {
  // Passes the mean and variance of one untruncated term, and a callback that draws one term from
  // a fresh uniform value. b is not tested here; a bad one shows up as NaN from the callback.
  return sumApproximatedOrDrawn(
      *this, count, lower, upper, shift, u, deductible, limit, kRayleighMeanFactor * b,
      kRayleighVarianceFactor * b * b,
      [&](double fresh) { return drawRayleigh(b, lower, upper, shift, fresh, boundShift); });
}

CRayleighDist::CRayleighDist() { setup(1.0); }

CRayleighDist::CRayleighDist(double bValue) { setup(bValue); }

void CRayleighDist::setup(double bValue) {
  setupBase(dist_kind::rayleigh, true, 0.0, kInf, 1);
  domainLower = 0.0;
  b = bValue;
}

KELVO_DESCRIBED_OPERATIONS(CRayleighDist, kRayleighDescriptor)

void CRayleighDist::formulaText(std::wstring* out) const {
  const double params[] = {b};
  writeFormulaText(kRayleighDescriptor.functionName, params, out);
}

void CRayleighDist::getParams(double* out) const {
  if (!out) return;
  out[0] = b;
}

void CRayleighDist::setParams(const double* in) {
  if (!in) return;
  b = in[0];
  deriveParams();
}

bool CRayleighDist::isValid() const { return std::isfinite(b) && rayleighDrawable(b); }

double CRayleighDist::mean() const { return kRayleighMeanFactor * b; }
double CRayleighDist::variance() const { return kRayleighVarianceFactor * b * b; }
// Skewness and kurtosis do not depend on the scale, so both are constants. The kurtosis includes
// the 3 of the normal distribution.
double CRayleighDist::skewness() const { return 0.6311; }
double CRayleighDist::kurtosis() const { return 3.2451; }
double CRayleighDist::mode() const { return b; }
double CRayleighDist::median() const { return inverseCdf(0.5); }

double CRayleighDist::pdf(double x) const {
  // The upper limit is kInf itself and not supportUpper.
  return densityInside(RayleighMath{2, b, 0}, supportLower, kInf, x);
}

double CRayleighDist::cdf(double x) const {
  return probabilityInside(RayleighMath{2, b, 1}, supportLower, kInf, x);
}

double CRayleighDist::inverseCdf(double p) const {
  return recordQuantileValue(RayleighMath{2, b, 1}, p);
}

bool CRayleighDist::fitFromData(std::int32_t count, const double* values) {
  if (!usableFitData(*this, count, values)) return false;
  double squares = 0.0;
  for (std::int32_t i = 1; i <= count; ++i) squares += values[i] * values[i];
  // The mean square is 2 * b * b, so b is the root mean square over sqrt(2). For the values 1 and
  // 7: 50 / 2 = 25, root 5, b about 3.54. Data of zeros only would give log(0) = -inf, hence b =
  // 0, which isValid refuses.
  b = std::exp((std::log(squares) - std::log(static_cast<double>(count))) / 2.0) / std::sqrt(2.0);
  return isValid();
}

double CRayleighDist::sample(double u) {
  return censored(generator->drawRayleigh(b, truncLower, truncUpper, shift, u, false));
}

double CRayleighDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

double CRayleighDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(generator->sumRayleigh(b, truncLower, truncUpper, shift, -1.0, count, deductible,
                                         limit, false));
}

}  // namespace kelvo
