/*
 * Evaluates and samples a scaled beta distribution of the second kind, held as two shapes and a
 * scale. Moments are closed formulas computed anew at each call, the density and the cumulative
 * probability share one record type, and quantiles come from fDistInvScaled. Draws and sums go to
 * the generator, together with the truncation bounds and the shift, and the result passes through
 * censored. Since no derived value is stored here, setParams only has to copy the three
 * parameters.
 */
#include "kelvomod/distributions/families/CPearson6Dist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/PearsonFamilyDescriptors.h"
#include "kelvomod/distributions/families/PearsonMath.h"
#include "kelvomod/distributions/families/RecordEvaluation.h"
#include "kelvomod/numeric/special/BetaFamilyHelpers.h"

#include <cmath>

namespace kelvo {

CPearson6Dist::CPearson6Dist(double shape1, double shape2, double scale) {
  setup(shape1, shape2, scale);
}

void CPearson6Dist::setup(double shape1, double shape2, double scale) {
  setupBase(dist_kind::pearson6, true, 0.0, kInf, 3);
  domainLower = 0.0;
  alpha1 = shape1;
  alpha2 = shape2;
  beta = scale;
}

bool CPearson6Dist::isValid() const {
  // The comparisons are false for NaN, so a NaN parameter is invalid. The scale has an upper limit
  // far below the largest double; the shapes need only be finite.
  return std::isfinite(alpha1) && alpha1 > 0.0 && std::isfinite(alpha2) && alpha2 > 0.0 &&
         std::isfinite(beta) && beta > 0.0 && beta <= 1e285;
}

KELVO_DESCRIBED_OPERATIONS(CPearson6Dist, kPearson6Descriptor)

void CPearson6Dist::formulaText(std::wstring* out) const {
  // The same order as in getParams and setParams; the three must change together.
  const double params[] = {alpha1, alpha2, beta};
  writeFormulaText(kPearson6Descriptor.functionName, params, out);
}

void CPearson6Dist::getParams(double* out) const {
  if (!out) return;
  out[0] = alpha1;
  out[1] = alpha2;
  out[2] = beta;
}

void CPearson6Dist::setParams(const double* in) {
  if (!in) return;
  alpha1 = in[0];
  alpha2 = in[1];
  beta = in[2];
}

double CPearson6Dist::mean() const { return pearson6Mean(alpha1, alpha2, beta); }
double CPearson6Dist::variance() const { return pearson6Variance(alpha1, alpha2, beta); }

double CPearson6Dist::skewness() const {
  if (!(alpha2 > 3.0)) return kNaN;
  // alpha2 governs the tail, so it alone decides whether the moment exists. With alpha1 = 2 and
  // alpha2 = 5: 2 * sqrt(3 / 12) * 8 / 2 = 4, whatever beta is.
  return 2.0 * std::sqrt((alpha2 - 2.0) / (alpha1 * (alpha1 + alpha2 - 1.0))) *
         (2.0 * alpha1 + alpha2 - 1.0) / (alpha2 - 3.0);
}

double CPearson6Dist::kurtosis() const {
  if (!(alpha2 > 4.0)) return kNaN;
  // Includes the 3 of the normal distribution. With alpha1 = 2 and alpha2 = 5 the factors are 4.5
  // and 32 / 12 + 10, which give 57.
  return 3.0 * (alpha2 - 2.0) / ((alpha2 - 3.0) * (alpha2 - 4.0)) *
         (2.0 * (alpha2 - 1.0) * (alpha2 - 1.0) / (alpha1 * (alpha1 + alpha2 - 1.0)) + alpha2 +
          5.0);
}

double CPearson6Dist::mode() const {
  // The density has an interior peak only for alpha1 above 1; otherwise NaN is returned, not the
  // lower end 0. Shapes 3 and 5 with beta = 3 give 2 * 3 / 6 = 1.
  return alpha1 > 1.0 ? (alpha1 - 1.0) * beta / (alpha2 + 1.0) : kNaN;
}

double CPearson6Dist::median() const { return inverseCdf(0.5); }

double CPearson6Dist::pdf(double x) const {
  return recordOnSupport(Pearson6Math{4, alpha1, alpha2, beta, 0}, supportLower, supportUpper, x);
}

double CPearson6Dist::cdf(double x) const {
  return recordOnSupport(Pearson6Math{4, alpha1, alpha2, beta, 1}, supportLower, supportUpper, x);
}

double CPearson6Dist::inverseCdf(double p) const { return fDistInvScaled(alpha1, alpha2, beta, p); }

double CPearson6Dist::sample(double u) {
  return censored(
      generator->drawPearson6(alpha1, alpha2, beta, truncLower, truncUpper, shift, u, false));
}

double CPearson6Dist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

double CPearson6Dist::sampleSum(std::int32_t count, double deductible, double limit) {
  // There is no u parameter here, so a fixed -1.0 goes in the place where sample passes its u.
  return censored(generator->sumPearson6(alpha1, alpha2, beta, truncLower, truncUpper, shift, -1.0,
                                         count, deductible, limit, false));
}

}  // namespace kelvo
