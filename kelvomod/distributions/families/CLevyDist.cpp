/*
 * Evaluates and draws a heavy-tailed distribution that begins at loc and has no finite mean, which
 * is why the moments are NaN and sums are built from single draws. The density, probability and
 * quantile methods each fill a LevyMath record and let a shared helper evaluate it; the
 * generator's draws use the same record. supportLower is a copy of loc kept by deriveParams, so
 * deriveParams has to run after loc changes, as setup and setParams make sure.
 */
#include "kelvomod/distributions/families/CLevyDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/InverseTransformFamily.h"
#include "kelvomod/distributions/families/RecordEvaluation.h"
#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/numeric/special/ErrorFunctions.h"

#include <cmath>

namespace kelvo {

namespace {

// Transcribed by a one-off script from the distribution descriptions;
// edit only to fix a transcription error.
constexpr ParamDescriptor kLevyParams[] = {
    {13, L"loc", L"mu", -kInf, kInf},
    {19, L"scale", L"c", 0.0, kInf},
};

const DistDescriptor kLevyDescriptor = {
    L"QorLevy",
    L"Levy",
    L"QorLevy is a continuous probability distribution for a non-negative random variable.",
    kLevyParams,
};

}  // namespace

EvalStatus LevyMath::cdf(double x, double* out) const {
  // Written as a negated comparison so that a NaN c is rejected too.
  if (!(c > 0.0)) {
    *out = kNaN;
    return kEvalRejected;
  }
  // Leaving here keeps t positive below, where it is a divisor and the base of a power.
  if (x <= loc) {
    *out = 0.0;
    return kEvalOk;
  }
  const double t = x - loc;
  // 1 - erf through erfc, which keeps the upper tail's digits.
  *out = cumulative != 0.0 ? erfcRational(std::sqrt(c / (2.0 * t)))
                           : std::sqrt(c / kTwoPi) * std::exp(-c / (2.0 * t)) / std::pow(t, 1.5);
  // Very close to loc the density can turn into 0 / 0: with loc = 0, c = 1 and x = 1e-220, both
  // the exponential and t^1.5 underflow to 0, and the NaN is reported as rejected.
  return std::isfinite(*out) ? kEvalOk : kEvalRejected;
}

// Solves erfc(sqrt(c / (2 t))) = p for t = x - loc: with e = erfcInv(p), t = c / (2 e^2). For p =
// 0.5, e is about 0.4769 and the result loc + 2.198 c, the median.
EvalStatus LevyMath::quantile(double p, double* out) const {
  if (!(c > 0.0)) return kEvalRejected;
  if (p <= 0.0) {
    *out = loc;
    return kEvalOk;
  }
  if (p > 1.0) return kEvalOutOfRange;
  const double e = erfcInv(p);  // erfInv(1 - p) without the rounding of 1 - p
  *out = loc + c / (2.0 * e * e);
  // Rejects NaN alone, because the infinity that p = 1 produces from e = 0 is a proper quantile.
  return std::isnan(*out) ? kEvalRejected : kEvalOk;
}

double CVariateGenerator::drawLevy(double loc, double c, double lower, double upper, double shift,
                                   double u, bool boundShift) {
  if (!(c > 0.0)) return kNaN;
  return drawFromRecord(*this, DrawWindow(lower, upper, shift, boundShift), u,
                        LevyMath{3, loc, c, 1});
}

// The unnamed double stands where other families take u; it is ignored here, and each draw uses
// the value sumOfDraws passes to the lambda.
double CVariateGenerator::sumLevy(double loc, double c, double lower, double upper, double shift,
                                  double, std::int32_t count, double deductible, double limit,
                                  bool boundShift) {
  return sumOfDraws(count, deductible, limit, [&](double fresh) {
    return drawLevy(loc, c, lower, upper, shift, fresh, boundShift);
  });
}

CLevyDist::CLevyDist(double locValue, double cValue) { setup(locValue, cValue); }

void CLevyDist::setup(double locValue, double cValue) {
  setupBase(dist_kind::levy, true, -kInf, kInf, 2);
  loc = locValue;
  c = cValue;
  // Has to follow the assignment of loc, which it copies into supportLower.
  deriveParams();
}

void CLevyDist::deriveParams() { supportLower = loc; }

KELVO_DESCRIBED_OPERATIONS(CLevyDist, kLevyDescriptor)

void CLevyDist::formulaText(std::wstring* out) const {
  const double params[] = {loc, c};
  writeFormulaText(kLevyDescriptor.functionName, params, out);
}

void CLevyDist::getParams(double* out) const {
  if (!out) return;
  out[0] = loc;
  out[1] = c;
}

void CLevyDist::setParams(const double* in) {
  if (!in) return;
  loc = in[0];
  c = in[1];
  deriveParams();
}

// Stricter than drawLevy, which tests only c > 0: an infinite c or a non-finite loc fails here.
bool CLevyDist::isValid() const { return std::isfinite(loc) && std::isfinite(c) && c > 0.0; }

double CLevyDist::mean() const { return kNaN; }
double CLevyDist::variance() const { return kNaN; }
double CLevyDist::skewness() const { return kNaN; }
double CLevyDist::kurtosis() const { return kNaN; }
// The slope of the log density, c / (2 t^2) - 3 / (2 t), is zero at t = c / 3.
double CLevyDist::mode() const { return loc + c / 3.0; }
double CLevyDist::median() const { return inverseCdf(0.5); }

double CLevyDist::pdf(double x) const {
  return densityInside(LevyMath{3, loc, c, 0}, supportLower, supportUpper, x);
}

double CLevyDist::cdf(double x) const {
  return probabilityInside(LevyMath{3, loc, c, 1}, supportLower, supportUpper, x);
}

double CLevyDist::inverseCdf(double p) const {
  return recordQuantileValue(LevyMath{3, loc, c, 1}, p);
}

double CLevyDist::sample(double u) {
  return censored(generator->drawLevy(loc, c, truncLower, truncUpper, shift, u, false));
}

double CLevyDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

double CLevyDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(generator->sumLevy(loc, c, truncLower, truncUpper, shift, -1.0, count, deductible,
                                     limit, false));
}

}  // namespace kelvo
