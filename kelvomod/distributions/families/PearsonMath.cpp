/*
 * Evaluates four distributions at a point and gives their means and variances in closed form. Each
 * cdf method picks the cumulative probability or the density by its record's flag, calls the
 * matching special-function helper and turns the result into a status. The moment functions stand
 * apart from the records and answer NaN outside their range.
 */
#include "kelvomod/distributions/families/PearsonMath.h"

#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/special/BetaFamilyHelpers.h"
#include "kelvomod/numeric/special/GammaFamilyHelpers.h"
#include "kelvomod/numeric/special/StudentHelpers.h"

#include <cmath>

namespace kelvo {

namespace {

// Infinities are rejected as well as NaN. The value has already been written by then, so callers
// must test the status.
EvalStatus pearsonFiniteStatus(double v) { return std::isfinite(v) ? kEvalOk : kEvalRejected; }

}  // namespace

EvalStatus Pearson5Math::cdf(double x, double* out) const {
  // Keeps the helpers to positive x; a NaN x fails this test and goes on to them.
  if (x <= 0.0) {
    *out = 0.0;
    return kEvalOk;
  }
  *out = cumulative != 0.0 ? pearson5Cdf(alpha, beta, x) : pearson5Pdf(alpha, beta, x);
  return pearsonFiniteStatus(*out);
}

EvalStatus Pearson6Math::cdf(double x, double* out) const {
  if (x <= 0.0) {
    *out = 0.0;
    return kEvalOk;
  }
  *out = cumulative != 0.0 ? fDistCdfScaled(alpha1, alpha2, beta, x)
                           : pearson6Pdf(alpha1, alpha2, beta, x);
  return pearsonFiniteStatus(*out);
}

EvalStatus FMath::cdf(double x, double* out) const {
  *out = cumulative != 0.0 ? fDistCdf(df1, df2, x) : fDistPdf(df1, df2, x);
  return pearsonFiniteStatus(*out);
}

EvalStatus StudentMath::cdf(double x, double* out) const {
  // Returns before the write, so the caller's variable keeps its old value.
  if (df < 1.0) return kEvalOutOfRange;
  *out = cumulative != 0.0 ? studentCdf(df, x) : studentPdf(df, x);
  return pearsonFiniteStatus(*out);
}

double pearson5Mean(double alpha, double beta) { return alpha > 1.0 ? beta / (alpha - 1.0) : kNaN; }

double pearson5Variance(double alpha, double beta) {
  return alpha > 2.0 ? beta * beta / ((alpha - 1.0) * (alpha - 1.0) * (alpha - 2.0)) : kNaN;
}

double pearson6Mean(double alpha1, double alpha2, double beta) {
  return alpha2 > 1.0 ? beta * alpha1 / (alpha2 - 1.0) : kNaN;
}

double pearson6Variance(double alpha1, double alpha2, double beta) {
  // Written negated so that a NaN alpha2 also ends here.
  if (!(alpha2 > 2.0)) return kNaN;
  return beta * beta * alpha1 * (alpha1 + alpha2 - 1.0) /
         ((alpha2 - 1.0) * (alpha2 - 1.0) * (alpha2 - 2.0));
}

// The mean does not depend on df1.
double fMean(double, double df2) { return df2 > 2.0 ? df2 / (df2 - 2.0) : kNaN; }

double fVariance(double df1, double df2) {
  if (!(df2 > 4.0)) return kNaN;
  return 2.0 * df2 * df2 * (df1 + df2 - 2.0) / (df1 * (df2 - 2.0) * (df2 - 2.0) * (df2 - 4.0));
}

double studentMean(double df) { return df > 1.0 ? 0.0 : kNaN; }
double studentVariance(double df) { return df > 2.0 ? df / (df - 2.0) : kNaN; }

}  // namespace kelvo
