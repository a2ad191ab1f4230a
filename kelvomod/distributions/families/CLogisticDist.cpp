/*
 * Evaluates the logistic distribution in closed form and connects it to the shared drawing and
 * summing helpers. LogisticMath holds the formulas; the class builds such a record from mu and s
 * for each density, probability or quantile, and the generator methods build one for each draw.
 * The same parameter test, logisticDrawable, guards both isValid and drawLogistic. Fitting matches
 * the mean and variance of the data.
 */
#include "kelvomod/distributions/families/CLogisticDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/FitDataCheck.h"
#include "kelvomod/distributions/families/InverseTransformFamily.h"
#include "kelvomod/distributions/families/RecordEvaluation.h"
#include "kelvomod/numeric/statistics/TrialStatistics.h"

#include <cmath>

namespace kelvo {

namespace {

// Transcribed by a one-off script from the distribution descriptions;
// edit only to fix a transcription error.
constexpr ParamDescriptor kLogisticParams[] = {
    {7, L"mean", L"alpha", -kInf, kInf},
    {10, L"scale", L"beta", 0.0, kInf},
};

const DistDescriptor kLogisticDescriptor = {
    L"QorLogistic",
    L"Logistic",
    L"QorLogistic is an unbounded distribution, symmetric around its mean, with broader tails than "
    L"the Normal distribution. It is used to model growth. ",
    kLogisticParams,
};

// The variance is this times s squared over 3, so s = 1 gives about 3.29. The fit inverts the same
// relation, so both must use this constant.
constexpr double kLogisticPiSquared = 9.869604401089358;

// s > 0 and mu +- 23 s strictly inside +-1e300.
bool logisticDrawable(double mu, double s) {
  // Beyond mu + 23 s lies a probability of 1 / (e^23 + 1), about 1e-10, so practically all draws
  // stay within the tested range. A NaN in either parameter fails the comparisons and gives false.
  return s > 0.0 && std::fabs(mu + 23.0 * s) < 1e300 && std::fabs(mu - 23.0 * s) < 1e300;
}

}  // namespace

EvalStatus LogisticMath::cdf(double x, double* out) const {
  // Far below mu the exponential overflows to +inf and the quotient becomes 0, the correct limit;
  // at x = mu the result is 1/2. In the density branch d is 1 at mu, which gives the peak 1 / (4
  // s).
  if (cumulative != 0.0) {
    *out = 1.0 / (std::exp((mu - x) / s) + 1.0);
  } else {
    const double d = std::exp(-std::fabs((x - mu) / s));  // symmetric: no overflow
    *out = d / ((d + 1.0) * (d + 1.0) * s);
  }
  return kEvalOk;
}

// Inverts the cumulative formula: p = 0.75 gives ln 3, so mu = 0 and s = 1 return 1.0986. No test
// of p is needed, since the logarithm itself yields the infinities at 0 and 1 and NaN for a
// negative ratio.
EvalStatus LogisticMath::quantile(double p, double* out) const {
  *out = mu + s * std::log(p / (1.0 - p));  // mu - s ln(1/p - 1); 1 - p is exact above 1/2
  return kEvalOk;
}

double CVariateGenerator::drawLogistic(double mu, double s, double lower, double upper,
                                       double shift, double u, bool boundShift) {
  if (!logisticDrawable(mu, s)) return kNaN;
  return drawFromRecord(*this, DrawWindow(lower, upper, shift, boundShift), u,
                        LogisticMath{3, mu, s, 1});
}

double CVariateGenerator::sumLogistic(double mu, double s, double lower, double upper, double shift,
                                      double u, std::int32_t count, double deductible, double limit,
                                      bool boundShift) {
  // The helper receives the mean and variance of a single term for its approximation, and a
  // callback for drawing terms one by one. The callback uses drawLogistic, so such terms keep the
  // window, the shift and the parameter test.
  return sumApproximatedOrDrawn(
      *this, count, lower, upper, shift, u, deductible, limit, mu, kLogisticPiSquared * s * s / 3.0,
      [&](double fresh) { return drawLogistic(mu, s, lower, upper, shift, fresh, boundShift); });
}

CLogisticDist::CLogisticDist() { setup(0.0, 1.0); }

CLogisticDist::CLogisticDist(double muValue, double sValue) { setup(muValue, sValue); }

void CLogisticDist::setup(double muValue, double sValue) {
  setupBase(dist_kind::logistic, true, -kInf, kInf, 2);
  mu = muValue;
  s = sValue;
}

KELVO_DESCRIBED_OPERATIONS(CLogisticDist, kLogisticDescriptor)

void CLogisticDist::formulaText(std::wstring* out) const {
  const double params[] = {mu, s};
  writeFormulaText(kLogisticDescriptor.functionName, params, out);
}

void CLogisticDist::getParams(double* out) const {
  if (!out) return;
  out[0] = mu;
  out[1] = s;
}

// The order mu, s is shared with getParams, formulaText and kLogisticParams. Both values are
// stored before deriveParams runs, so it never sees a mixed pair.
void CLogisticDist::setParams(const double* in) {
  if (!in) return;
  mu = in[0];
  s = in[1];
  deriveParams();
}

bool CLogisticDist::isValid() const {
  return std::isfinite(mu) && std::isfinite(s) && logisticDrawable(mu, s);
}

double CLogisticDist::mean() const { return mu; }
double CLogisticDist::variance() const { return kLogisticPiSquared * s * s / 3.0; }
double CLogisticDist::skewness() const { return 0.0; }
// Not the excess: 3 for the normal distribution plus 1.2.
double CLogisticDist::kurtosis() const { return 4.2; }
double CLogisticDist::mode() const { return mu; }
double CLogisticDist::median() const { return mu; }

double CLogisticDist::pdf(double x) const {
  return densityInside(LogisticMath{3, mu, s, 0}, supportLower, supportUpper, x);
}

double CLogisticDist::cdf(double x) const {
  return probabilityInside(LogisticMath{3, mu, s, 1}, supportLower, supportUpper, x);
}

double CLogisticDist::inverseCdf(double p) const {
  return recordQuantileValue(LogisticMath{3, mu, s, 1}, p);
}

bool CLogisticDist::fitFromData(std::int32_t count, const double* values) {
  if (!usableFitData(*this, count, values)) return false;
  mu = trialMean(nullptr, count, values, false);
  // Solves variance = pi squared * s * s / 3 for s. A variance of 0 gives s = 0, which isValid
  // rejects; mu and s have been overwritten by then.
  s = std::sqrt(3.0 * trialVariance(nullptr, count, values, false) / kLogisticPiSquared);
  return isValid();
}

double CLogisticDist::sample(double u) {
  return censored(generator->drawLogistic(mu, s, truncLower, truncUpper, shift, u, false));
}

double CLogisticDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

double CLogisticDist::sampleSum(std::int32_t count, double deductible, double limit) {
  // No u is supplied for a sum, so -1.0 fills its place. This method applies censored once, to the
  // total.
  return censored(generator->sumLogistic(mu, s, truncLower, truncUpper, shift, -1.0, count,
                                         deductible, limit, false));
}

}  // namespace kelvo
