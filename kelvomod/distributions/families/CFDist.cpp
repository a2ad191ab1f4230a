/*
 * Implements the F distribution for df1 numerator and df2 denominator degrees of freedom.
 * Probabilities are evaluated through an FMath record restricted to the support, and quantiles
 * through fDistInv. Moments exist only when df2 is large enough, so the higher ones return NaN
 * below their thresholds. Sampling is left to the generator, with censoring applied to what it
 * returns.
 */
#include "kelvomod/distributions/families/CFDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/PearsonFamilyDescriptors.h"
#include "kelvomod/distributions/families/PearsonMath.h"
#include "kelvomod/distributions/families/RecordEvaluation.h"
#include "kelvomod/numeric/special/BetaFamilyHelpers.h"

#include <cmath>

namespace kelvo {

CFDist::CFDist(double numeratorDf, double denominatorDf) { setup(numeratorDf, denominatorDf); }

void CFDist::setup(double numeratorDf, double denominatorDf) {
  setupBase(dist_kind::f, true, 0.0, kInf, 2);
  domainLower = 0.0;
  df1 = numeratorDf;
  df2 = denominatorDf;
}

// Both degrees of freedom must lie in [1, 1e11); they need not be whole.
bool CFDist::isValid() const {
  return std::isfinite(df1) && df1 >= 1.0 && df1 < 1e11 && std::isfinite(df2) && df2 >= 1.0 &&
         df2 < 1e11;
}

KELVO_DESCRIBED_OPERATIONS(CFDist, kFDescriptor)

void CFDist::formulaText(std::wstring* out) const {
  const double params[] = {df1, df2};
  writeFormulaText(kFDescriptor.functionName, params, out);
}

void CFDist::getParams(double* out) const {
  if (!out) return;
  out[0] = df1;
  out[1] = df2;
}

void CFDist::setParams(const double* in) {
  if (!in) return;
  df1 = in[0];
  df2 = in[1];
}

double CFDist::mean() const { return fMean(df1, df2); }
double CFDist::variance() const { return fVariance(df1, df2); }

// The third moment is finite only for df2 > 6. Writing the test negated also sends a NaN df2 to
// the NaN result.
double CFDist::skewness() const {
  if (!(df2 > 6.0)) return kNaN;
  return (2.0 * df1 + df2 - 2.0) * std::sqrt(8.0 * (df2 - 4.0)) /
         ((df2 - 6.0) * std::sqrt(df1 * (df1 + df2 - 2.0)));
}

// The fourth moment needs df2 > 8, which also keeps the denominator positive for valid parameters.
// For df1 = 1 and df2 = 10, n is 636 and the divisor 72, so the result is 3 + 106 = 109.
double CFDist::kurtosis() const {
  if (!(df2 > 8.0)) return kNaN;
  const double n = df2 * df2 * df2 - 8.0 * df2 * df2 + 20.0 * df2 - 16.0 + 44.0 * df1 -
                   32.0 * df1 * df2 + 5.0 * df1 * df2 * df2 - 22.0 * df1 * df1 +
                   5.0 * df1 * df1 * df2;
  return 3.0 + 12.0 * n / (df1 * (df2 - 6.0) * (df2 - 8.0) * (df1 + df2 - 2.0));
}

// The formula gives a positive peak only for df1 > 2; otherwise NaN is returned. For df1 = 4 and
// df2 = 8 the mode is 0.5 * 8 / 10 = 0.4.
double CFDist::mode() const {
  return df1 > 2.0 ? (df1 - 2.0) / df1 * df2 / (df2 + 2.0) : kNaN;
}

double CFDist::median() const { return inverseCdf(0.5); }

double CFDist::pdf(double x) const {
  return recordOnSupport(FMath{3, df1, df2, 0}, supportLower, supportUpper, x);
}

double CFDist::cdf(double x) const {
  return recordOnSupport(FMath{3, df1, df2, 1}, supportLower, supportUpper, x);
}

// p = 0 is answered with the lower end of the distribution without calling fDistInv.
double CFDist::inverseCdf(double p) const { return p == 0.0 ? 0.0 : fDistInv(df1, df2, p); }

double CFDist::sample(double u) {
  return censored(generator->drawF(df1, df2, truncLower, truncUpper, shift, u, false));
}

double CFDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

double CFDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(generator->sumF(df1, df2, truncLower, truncUpper, shift, -1.0, count, deductible,
                                  limit, false));
}

}  // namespace kelvo
