/*
 * Implements the first-kind Pareto distribution, from a upwards, and the shape-based helpers that
 * CPareto2Dist also uses. ParetoMath works in logarithms, so that large powers of a and x do not
 * overflow on the way. The class stores theta and a and mirrors a in supportLower through
 * deriveParams, which setup, setParams and the fit run after changing a. Draws return NaN when
 * paretoDrawable finds that the quantile could leave the range of double.
 */
#include "kelvomod/distributions/families/CParetoDist.h"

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
constexpr ParamDescriptor kParetoParams[] = {
    {16, L"shape", L"theta", 0.0, kInf},
    {17, L"scale", L"a", 0.0, kInf},
};

const DistDescriptor kParetoDescriptor = {
    L"QorPareto",
    L"Pareto (First Kind)",
    L"QorPareto is a distribution with a finite lower bound. It is the exponential of an "
    L"Exponential random variable. In this form, the shape parameter is also known as theta. ",
    kParetoParams,
};

}  // namespace

EvalStatus ParetoMath::cdf(double x, double* out) const {
  const double logRatio = std::log(a) - std::log(x);
  *out = cumulative != 0.0
             ? -std::expm1(logRatio * theta)
             : std::exp(std::log(theta) + theta * std::log(a) - (theta + 1.0) * std::log(x));
  return kEvalOk;
}

// p = 0.75 with the same parameters gives 100 * exp(ln 4 / 2) = 200; p = 0 gives a and p = 1
// infinity.
EvalStatus ParetoMath::quantile(double p, double* out) const {
  *out = std::exp(std::log(a) - std::log1p(-p) / theta);
  return kEvalOk;
}

bool paretoDrawable(double shape, double scale) {
  if (!(shape > 0.0 && scale > 0.0)) return false;
  // Every draw asks: common parameters (ln scale <= 231, 1/shape <= 10)
  // keep the sum well inside 700 without a logarithm.
  if (shape >= 0.1 && scale <= 1e100) return true;
  // The left side is the exponent in ParetoMath::quantile with -ln(1 - p) set to 23, a p of about
  // 1 - 1e-10; exp overflows a little above 709. Scale 1 passes with shape 0.05 (460) and fails
  // with shape 0.03 (767).
  return std::log(scale) + 23.0 / shape <= 700.0;
}

// Variance for a scale of 1, to be multiplied by the scale squared. It is finite only for a shape
// above 2; shape 3 gives 3/(4 * 1) = 0.75.
double paretoVarianceFactor(double shape) {
  if (!(shape > 2.0)) return kNaN;
  return shape / ((shape - 1.0) * (shape - 1.0) * (shape - 2.0));
}

double paretoSkewness(double shape) {
  if (!(shape > 3.0)) return kNaN;
  return 2.0 * (1.0 + shape) / (shape - 3.0) * std::sqrt((shape - 2.0) / shape);
}

// Full kurtosis, not the excess: shape 5 gives 9 * 82 / 10 = 73.8, and a growing shape brings it
// down towards 9, the exponential's value.
double paretoKurtosis(double shape) {
  if (!(shape > 4.0)) return kNaN;
  return 3.0 * (shape - 2.0) * (3.0 * shape * shape + shape + 2.0) /
         (shape * (shape - 3.0) * (shape - 4.0));
}

double CVariateGenerator::drawPareto(double theta, double a, double lower, double upper,
                                     double shift, double u, bool boundShift) {
  if (!paretoDrawable(theta, a)) return kNaN;
  return drawFromRecord(*this, windowAbove(a, lower, upper, shift, boundShift), u,
                        ParetoMath{3, theta, a, 1});
}

double CVariateGenerator::sumPareto(double theta, double a, double lower, double upper,
                                    double shift, double u, std::int32_t count, double deductible,
                                    double limit, bool boundShift) {
  const double mean = theta > 1.0 ? theta * a / (theta - 1.0) : kNaN;
  return sumApproximatedOrDrawn(
      *this, count, lower, upper, shift, u, deductible, limit, mean,
      a * a * paretoVarianceFactor(theta),
      [&](double fresh) { return drawPareto(theta, a, lower, upper, shift, fresh, boundShift); });
}

CParetoDist::CParetoDist() { setup(20.0, 100.0); }

CParetoDist::CParetoDist(double thetaValue, double aValue) { setup(thetaValue, aValue); }

void CParetoDist::setup(double thetaValue, double aValue) {
  setupBase(dist_kind::pareto, true, -kInf, kInf, 2);
  domainLower = 0.0;
  theta = thetaValue;
  a = aValue;
  deriveParams();
}

void CParetoDist::deriveParams() { supportLower = a; }

KELVO_DESCRIBED_OPERATIONS(CParetoDist, kParetoDescriptor)

void CParetoDist::formulaText(std::wstring* out) const {
  const double params[] = {theta, a};
  writeFormulaText(kParetoDescriptor.functionName, params, out);
}

void CParetoDist::getParams(double* out) const {
  if (!out) return;
  out[0] = theta;
  out[1] = a;
}

void CParetoDist::setParams(const double* in) {
  if (!in) return;
  theta = in[0];
  a = in[1];
  deriveParams();
}

bool CParetoDist::isValid() const {
  return std::isfinite(a) && std::isfinite(theta) && paretoDrawable(theta, a);
}

double CParetoDist::mean() const { return theta > 1.0 ? theta * a / (theta - 1.0) : kNaN; }
double CParetoDist::variance() const { return a * a * paretoVarianceFactor(theta); }
double CParetoDist::skewness() const { return paretoSkewness(theta); }
double CParetoDist::kurtosis() const { return paretoKurtosis(theta); }
double CParetoDist::mode() const { return a; }
double CParetoDist::median() const { return a * std::pow(2.0, 1.0 / theta); }

// Below a (strictly) 0; no upper end.
double CParetoDist::pdf(double x) const {
  // Strict, so that x = a reaches the formula and yields the peak density theta/a, 0.2 for the
  // default 20 and 100.
  if (x < a) return 0.0;
  return recordValue(ParetoMath{3, theta, a, 0}, false, x);
}

double CParetoDist::cdf(double x) const {
  if (x < a) return 0.0;
  return recordValue(ParetoMath{3, theta, a, 1}, true, x);
}

double CParetoDist::inverseCdf(double p) const {
  if (!(p >= 0.0 && p <= 1.0)) return kNaN;
  return recordQuantileValue(ParetoMath{3, theta, a, 1}, p);
}

// Maximum likelihood: the smallest value is the scale.
bool CParetoDist::fitFromData(std::int32_t count, const double* values) {
  if (!usableFitData(*this, count, values)) return false;
  // Set before the loop, which measures each value against the new a.
  a = trialMin(nullptr, count, values, false);
  double sum = 0.0;
  for (std::int32_t i = 1; i <= count; ++i) sum += std::log(values[i]) - std::log(a);
  // Reciprocal of the mean log ratio to a: 100, 200 and 400 give 3/(0.693 + 1.386) = 1.44. When
  // the data are all equal the sum is 0 and theta infinite, which isValid refuses.
  theta = count / sum;
  deriveParams();
  return isValid();
}

double CParetoDist::sample(double u) {
  return censored(generator->drawPareto(theta, a, truncLower, truncUpper, shift, u, false));
}

double CParetoDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

// sumPareto receives -1.0 where sample hands over u, since no uniform is supplied here.
double CParetoDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(generator->sumPareto(theta, a, truncLower, truncUpper, shift, -1.0, count,
                                       deductible, limit, false));
}

}  // namespace kelvo
