/*
 * Evaluates, draws and fits the log-series distribution from one stored number, theta. The moments
 * are worked out from theta on each call, and density, cumulative probability and quantile go
 * through a temporary LogarithmicMath record. Random draws and sums are delegated to the
 * generator, and their results pass through censored. Theta is stored without a test, so isValid
 * decides whether the other results mean anything.
 */
#include "kelvomod/distributions/families/CLogarithmicDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/families/DiscreteCountMath.h"
#include "kelvomod/distributions/families/DiscreteCountRules.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/DiscreteFamilyDescriptors.h"
#include "kelvomod/distributions/families/FitDataCheck.h"
#include "kelvomod/distributions/families/RecordEvaluation.h"
#include "kelvomod/distributions/special/FitEquations.h"
#include "kelvomod/numeric/solvers/StatusRootFinders.h"
#include "kelvomod/numeric/statistics/TrialStatistics.h"

#include <cmath>

namespace kelvo {

CLogarithmicDist::CLogarithmicDist() { setup(0.5); }

CLogarithmicDist::CLogarithmicDist(double shape) { setup(shape); }

void CLogarithmicDist::setup(double shape) {
  setupBase(dist_kind::logarithmic, false, 1.0, kInf, 1);
  domainLower = 1.0;
  theta = shape;
}

// Both ends are excluded because the moment formulas break there: at theta 0 the ratio in skewness
// is 0 / 0, and at 1 the logarithm is -inf, the ratio 0 and the divisor 0.
bool CLogarithmicDist::isValid() const {
  return std::isfinite(theta) && theta > 0.0 && theta < 1.0;
}

KELVO_DESCRIBED_OPERATIONS(CLogarithmicDist, kLogarithmicDescriptor)
void CLogarithmicDist::formulaText(std::wstring* out) const {
  const double params[] = {theta};
  writeFormulaText(kLogarithmicDescriptor.functionName, params, out);
}

void CLogarithmicDist::getParams(double* out) const {
  if (out) out[0] = theta;
}

void CLogarithmicDist::setParams(const double* in) {
  if (in) theta = in[0];
}

double CLogarithmicDist::mean() const { return logSeriesMean(theta); }
double CLogarithmicDist::variance() const { return logSeriesVariance(theta); }

double CLogarithmicDist::skewness() const {
  // This ratio is the probability of the value 1; for theta 0.5 it is 0.5 / 0.6931 = 0.7213, which
  // gives a skewness of about 3.01. log1p keeps the digits that log(1 - theta) would lose for a
  // small theta.
  const double at = -theta / std::log1p(-theta);
  return (1.0 + theta - 3.0 * at + 2.0 * at * at) / (std::sqrt(at) * std::pow(1.0 - at, 1.5));
}

double CLogarithmicDist::kurtosis() const {
  const double at = -theta / std::log1p(-theta);
  // Fourth central moment over the squared variance, without subtracting 3; about 16.4 for theta
  // 0.5.
  return (1.0 + 4.0 * theta + theta * theta - 4.0 * at * (1.0 + theta) + 6.0 * at * at -
          3.0 * at * at * at) /
         (at * (1.0 - at) * (1.0 - at));
}

double CLogarithmicDist::mode() const { return 1.0; }

double CLogarithmicDist::median() const { return kNaN; }

double CLogarithmicDist::pdf(double x) const {
  if (x < 1.0) return 0.0;
  return recordCdfValue(LogarithmicMath{theta, 0}, x);
}

double CLogarithmicDist::cdf(double x) const {
  if (x < 1.0) return 0.0;
  return recordCdfValue(LogarithmicMath{theta, 1}, x);
}

double CLogarithmicDist::inverseCdf(double p) const {
  return recordQuantileValue(LogarithmicMath{theta, 1}, p);
}

double CLogarithmicDist::sample(double u) {
  return censored(generator->drawLogarithmic(theta, truncLower, truncUpper, shift, u, false));
}

bool CLogarithmicDist::fitFromData(std::int32_t count, const double* values) {
  if (!usableFitData(*this, count, values)) return false;
  const double xbar = trialMean(nullptr, count, values, false);
  double root = kNaN;
  // The mean rises with theta, so at most one root exists; a sample mean of 1.4427 gives theta
  // 0.5. A sample of ones has mean 1, which only the limit theta = 0 reaches, below the bracket.
  if (solveBrentStatus(1e-9, 0.999999999, nullptr, logarithmicMean, xbar, root) != 0) {
    theta = kNaN;
    return false;
  }
  theta = root;
  return isValid();
}

double CLogarithmicDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

double CLogarithmicDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(generator->sumLogarithmic(theta, truncLower, truncUpper, shift, -1.0, count,
                                            deductible, limit, false));
}

}  // namespace kelvo
