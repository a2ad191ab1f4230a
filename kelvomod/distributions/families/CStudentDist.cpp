/*
 * Evaluates the Student t distribution from its degrees of freedom and fits them to data by trying
 * whole numbers. pdf and cdf fill the same StudentMath record, whose last field picks density or
 * cumulative probability, and the quantile goes straight to studentInv. Draws and sums share a
 * truncated df and pass through censored. The support is the whole line whatever df is, so
 * setParams and fitFromData change df without deriving anything else.
 */
#include "kelvomod/distributions/families/CStudentDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/FitDataCheck.h"
#include "kelvomod/distributions/families/PearsonFamilyDescriptors.h"
#include "kelvomod/distributions/families/PearsonMath.h"
#include "kelvomod/distributions/families/RecordEvaluation.h"
#include "kelvomod/numeric/special/GammaFunctions.h"
#include "kelvomod/numeric/special/StudentHelpers.h"

#include <cmath>
#include <cstdint>

namespace kelvo {

namespace {

// df truncated to a whole number for the draws; 0 (no draw) when it does
// not fit an int.
std::int32_t studentWholeDf(double df) {
  // 7.9 becomes 7. The range test comes before the cast because converting a double that does not
  // fit is undefined; a NaN fails the test too.
  return df >= 1.0 && df <= INT32_MAX ? static_cast<std::int32_t>(df) : 0;
}

// The log-likelihood of the Student distribution with nu degrees of
// freedom over values[1..count].
double studentLogLikelihood(double nu, std::int32_t count, const double* values) {
  constexpr double pi = 3.141592653589793;
  double sum = 0.0;
  for (std::int32_t i = 1; i <= count; ++i) sum += std::log(1.0 + values[i] * values[i] / nu);
  const double n = count;
  // The gamma and pi terms are the same for each value, so they are multiplied by n; only the
  // logarithms of 1 + x^2 / nu need the loop.
  return -(nu + 1.0) / 2.0 * sum + n * logGamma((nu + 1.0) / 2.0) - n * logGamma(nu / 2.0) -
         n / 2.0 * std::log(nu * pi);
}

}  // namespace

CStudentDist::CStudentDist() { setup(5.0); }

CStudentDist::CStudentDist(double degrees) { setup(degrees); }

void CStudentDist::setup(double degrees) {
  setupBase(dist_kind::student, true, -kInf, kInf, 1);
  df = degrees;
}

bool CStudentDist::isValid() const {
  return std::isfinite(df) && df >= 1.0 && std::isfinite(scale) && scale > 0.0;
}

KELVO_DESCRIBED_OPERATIONS(CStudentDist, kStudentDescriptor)

void CStudentDist::formulaText(std::wstring* out) const {
  const double params[] = {df};
  writeFormulaText(kStudentDescriptor.functionName, params, out);
}

void CStudentDist::getParams(double* out) const {
  if (out) out[0] = df;
}

void CStudentDist::setParams(const double* in) {
  if (in) df = in[0];
}

double CStudentDist::mean() const { return studentMean(df); }
double CStudentDist::variance() const { return studentVariance(df); }
double CStudentDist::skewness() const { return df > 3.0 ? 0.0 : kNaN; }
// This is the plain kurtosis, which tends to 3 for large df; df = 10 gives 3 * 8 / 6 = 4. At a df
// of 4 or less it has no finite value.
double CStudentDist::kurtosis() const { return df > 4.0 ? 3.0 * (df - 2.0) / (df - 4.0) : kNaN; }
double CStudentDist::mode() const { return 0.0; }
double CStudentDist::median() const { return 0.0; }

double CStudentDist::pdf(double x) const {
  return recordOnSupport(StudentMath{4, df, location, scale, 0}, supportLower, supportUpper, x);
}

// Below -1e30 the cumulative probability is not computed.
double CStudentDist::cdf(double x) const {
  // An x equal to the infinite lower end fails the first test and is left to the support handling
  // below.
  if (x > supportLower && x < supportUpper && x <= -1e30) return kNaN;
  return recordOnSupport(StudentMath{4, df, location, scale, 1}, supportLower, supportUpper, x);
}

double CStudentDist::inverseCdf(double p) const { return studentInv(df, p); }

double CStudentDist::sample(double u) {
  return censored(
      generator->drawStudent(studentWholeDf(df), truncLower, truncUpper, shift, u, false));
}

bool CStudentDist::fitFromData(std::int32_t count, const double* values) {
  if (!usableFitData(*this, count, values)) return false;
  double best = -kInf;
  double bestNu = 1.0;
  for (int nu = 1; nu <= 1000; ++nu) {
    const double ll = studentLogLikelihood(nu, count, values);
    // A NaN likelihood fails this test and cannot replace the best so far; if none passes, nu
    // stays 1.
    if (ll > best) {
      best = ll;
      bestNu = nu;
    }
  }
  df = bestNu;
  return isValid();
}

double CStudentDist::sum(std::int32_t count, double deductible, double limit, bool closedForm) {
  return censored(generator->sumStudent(studentWholeDf(df), truncLower, truncUpper, shift, -1.0,
                                        closedForm, count, deductible, limit, false));
}

double CStudentDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  std::int32_t count = 0;
  if (!compoundCount(frequency, count)) return kNaN;
  // A compound total asks for the sum with closedForm off, while sampleSum turns it on.
  return sum(count, deductible, limit, false);
}

double CStudentDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return sum(count, deductible, limit, true);
}

}  // namespace kelvo
