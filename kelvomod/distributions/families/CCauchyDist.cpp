/*
 * Evaluates, draws, sums and fits the Cauchy distribution of location mu and scale s. CauchyMath
 * holds the formulas, and its trailing flag picks the density (0) or the cumulative probability
 * (1). The class builds such a record from the current mu and s for each evaluation, so no formula
 * result is cached between calls. Sampling passes the truncation bounds and the shift to the
 * generator, whose sums are built on drawCauchy.
 */
#include "kelvomod/distributions/families/CCauchyDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/FitDataCheck.h"
#include "kelvomod/distributions/families/InverseTransformFamily.h"
#include "kelvomod/distributions/families/RecordEvaluation.h"
#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/numeric/statistics/TrialOrderStatistics.h"

#include <cmath>

namespace kelvo {

namespace {

// Transcribed by a one-off script from the distribution descriptions;
// edit only to fix a transcription error.
constexpr ParamDescriptor kCauchyParams[] = {
    {13, L"loc", L"mu", -kInf, kInf},
    {12, L"scale", L"lambda", 0.0, kInf},
};

const DistDescriptor kCauchyDescriptor = {
    L"QorCauchy",
    L"Cauchy (Lorentz)",
    L"QorCauchy is a distribution with a sharp central peak and tails that are much heavier than "
    L"the Normal distribution. ",
    kCauchyParams,
};

// Shared by drawCauchy and isValid, so a scale that passes validation can also be drawn. A NaN
// fails both comparisons and is refused.
bool cauchyDrawable(double s) { return s > 0.0 && s < 1e291; }

}  // namespace

EvalStatus CauchyMath::cdf(double x, double* out) const {
  // The branch at z = -1 joins two equal forms: at z = -2 both atan(0.5)/pi and 0.5 + atan(-2)/pi
  // give about 0.148.
  const double z = (x - mu) / s;
  if (cumulative == 0.0) *out = 1.0 / ((z * z + 1.0) * kPi * s);
  // Below -1 the lower tail as atan(-1/z)/pi, free of the cancellation of 0.5 + atan(z)/pi.
  else
    *out = z < -1.0 ? std::atan(-1.0 / z) / kPi : std::atan(z) * 0.3183098861837907 + 0.5;
  return kEvalOk;
}

// Since tan(pi/4) is 1, p = 0.25 gives mu - s and p = 0.75 gives mu + s. A NaN fails every
// comparison and falls to the last branch, as does p above 1; the status is kEvalOk even then, so
// a caller has to look at the value itself.
EvalStatus CauchyMath::quantile(double p, double* out) const {
  // tan((p - 0.5) pi) as -1/tan(pi p) or 1/tan(pi (1 - p)), so that the
  // tails keep their digits; at 0 and 1 the large finite ends of tan(pi/2) in doubles.
  if (p == 0.0 || p == 1.0)
    *out = mu + s * std::tan((p - 0.5) * kPi);
  else if (p < 0.5)
    *out = mu - s / std::tan(kPi * p);
  else if (p <= 1.0)
    *out = mu + s / std::tan(kPi * (1.0 - p));
  else
    *out = kNaN;
  return kEvalOk;
}

double CVariateGenerator::drawCauchy(double mu, double s, double lower, double upper, double shift,
                                     double u, bool boundShift) {
  if (!cauchyDrawable(s)) return kNaN;
  return drawFromRecord(*this, DrawWindow(lower, upper, shift, boundShift), u,
                        CauchyMath{3, mu, s, 1});
}

double CVariateGenerator::sumCauchy(double mu, double s, double lower, double upper, double shift,
                                    double u, std::int32_t count, double deductible, double limit,
                                    bool boundShift, bool shortcut) {
  if (count == 0) return 0.0;
  // The sum of n independent Cauchy variables is distributed as n times one of them, so a single
  // draw can stand for the whole sum. This holds just for untruncated, unlimited terms, hence the
  // three tests. The offset shift - deductible applies per term: 3 terms, a draw of 4 and an
  // offset of 1 give 12 + 3 = 15.
  if (shortcut && lower == -kInf && upper == kInf && limit == kInf)
    return count * drawCauchy(mu, s, -kInf, kInf, 0.0, u, false) + (shift - deductible) * count;
  return sumOfDraws(count, deductible, limit, [&](double fresh) {
    return drawCauchy(mu, s, lower, upper, shift, fresh, boundShift);
  });
}

CCauchyDist::CCauchyDist() { setup(0.0, 50.0); }

CCauchyDist::CCauchyDist(double muValue, double sValue) { setup(muValue, sValue); }

void CCauchyDist::setup(double muValue, double sValue) {
  setupBase(dist_kind::cauchy, true, -kInf, kInf, 2);
  mu = muValue;
  s = sValue;
}

KELVO_DESCRIBED_OPERATIONS(CCauchyDist, kCauchyDescriptor)

void CCauchyDist::formulaText(std::wstring* out) const {
  const double params[] = {mu, s};
  writeFormulaText(kCauchyDescriptor.functionName, params, out);
}

void CCauchyDist::getParams(double* out) const {
  if (!out) return;
  out[0] = mu;
  out[1] = s;
}

void CCauchyDist::setParams(const double* in) {
  if (!in) return;
  mu = in[0];
  s = in[1];
  deriveParams();
}

bool CCauchyDist::isValid() const {
  return std::isfinite(mu) && std::isfinite(s) && cauchyDrawable(s);
}

// The integrals behind the moments diverge for this distribution, so NaN is the answer for any
// parameters; mode and median exist and equal mu.
double CCauchyDist::mean() const { return kNaN; }
double CCauchyDist::variance() const { return kNaN; }
double CCauchyDist::skewness() const { return kNaN; }
double CCauchyDist::kurtosis() const { return kNaN; }
double CCauchyDist::mode() const { return mu; }
double CCauchyDist::median() const { return mu; }

double CCauchyDist::pdf(double x) const {
  return densityInside(CauchyMath{3, mu, s, 0}, supportLower, supportUpper, x);
}

double CCauchyDist::cdf(double x) const {
  return probabilityInside(CauchyMath{3, mu, s, 1}, supportLower, supportUpper, x);
}

double CCauchyDist::inverseCdf(double p) const {
  // Written as a negated range test so that a NaN p is refused too.
  if (!(p >= 0.0 && p <= 1.0)) return kNaN;
  return recordQuantileValue(CauchyMath{3, mu, s, 1}, p);
}

// The scale of a Cauchy distribution centred at 0, by fixed-point iteration
// from the quartiles; false, the parameters unchanged, when it does not
// settle in 1000 steps.
bool CCauchyDist::fitFromData(std::int32_t count, const double* values) {
  if (!usableFitData(*this, count, values)) return false;
  const double q1 = trialPercentile(nullptr, count, values, 0.25, false);
  const double q3 = trialPercentile(nullptr, count, values, 0.75, false);
  // The quartiles of a Cauchy centred at 0 lie at -s and +s, so their mean absolute value is a
  // natural first guess: -2 and 4 give 3.
  double g = (std::fabs(q1) + std::fabs(q3)) / 2.0;
  double h = 0.0;
  for (int iteration = 1; iteration <= 1001; ++iteration) {
    // The test precedes the update, so pass 1001 merely checks the result of the 1000th update.
    if (std::fabs(g - h) <= 1e-10) {
      mu = 0.0;
      s = g;
      return isValid();
    }
    if (iteration == 1001) break;
    double sum = 0.0;
    // Reads values[1] through values[count]; element 0 is not touched.
    for (std::int32_t i = 1; i <= count; ++i) {
      const double t = values[i] / g;
      sum += 1.0 / (1.0 + t * t);
    }
    h = g;
    // The likelihood is greatest where the mean of 1 / (1 + t * t) is one half, and there the
    // factor is sqrt(2 - 1) = 1 and g stays put. A mean of 0.2 means g is too small and doubles
    // it; a mean of 0.8 halves it.
    g *= std::sqrt(1.0 / (sum / count) - 1.0);
  }
  return false;
}

double CCauchyDist::sample(double u) {
  return censored(generator->drawCauchy(mu, s, truncLower, truncUpper, shift, u, false));
}

double CCauchyDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  std::int32_t count = 0;
  if (!compoundCount(frequency, count)) return kNaN;
  return censored(generator->sumCauchy(mu, s, truncLower, truncUpper, shift, -1.0, count,
                                       deductible, limit, false, false));
}

double CCauchyDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(generator->sumCauchy(mu, s, truncLower, truncUpper, shift, -1.0, count,
                                       deductible, limit, false, true));
}

}  // namespace kelvo
