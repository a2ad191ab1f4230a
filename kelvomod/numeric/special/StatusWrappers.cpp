/*
 * Unpacks distribution parameters from fixed record positions, calls the matching probability
 * function and classifies the result. The probability wrappers store their value before the finite
 * test, while the quantile wrapper tests first and stores only on success.
 */
#include "kelvomod/numeric/special/StatusWrappers.h"

#include "kelvomod/numeric/special/BetaFamilyHelpers.h"
#include "kelvomod/numeric/special/GammaFamilyHelpers.h"
#include "kelvomod/numeric/special/NormalHelpers.h"
#include "kelvomod/numeric/special/NormalMath.h"
#include "kelvomod/numeric/special/StudentHelpers.h"

#include <cmath>

namespace kelvo {

namespace {

// The value is stored even when it is rejected, so out then holds the NaN or infinity.
EvalStatus written(double value, double* out) {
  *out = value;
  return std::isfinite(value) ? kEvalOk : kEvalRejected;
}

}  // namespace

EvalStatus normalStdCdfOrPdf(const double* record, double x, double* out) {
  return written(record[1] != 0.0 ? normalCdf(x, 0.0, 1.0) : normalPdf(x, 0.0, 1.0), out);
}

EvalStatus normalStdInvClamped(double p, double* z) {
  // The negated test also catches a NaN p, for which both comparisons are false.
  if (!(p > 0.0 && p < 1.0)) return kEvalOutOfRange;
  // The refined rational form: within a few units in the last place over
  // the whole range, out to the tails.
  const double quantile = normalInvAcklam(p);
  if (!std::isfinite(quantile)) return kEvalOutOfRange;
  *z = quantile;
  return kEvalOk;
}

EvalStatus chiSquareTailStatus(const double* record, double x, double* out) {
  return written(chiSquareCdfUpper(record[1], x), out);
}

EvalStatus fTailStatus(const double* record, double x, double* out) {
  return written(fDistCdfUpper(record[1], record[2], x), out);
}

EvalStatus studentTailStatus(const double* record, double x, double* out) {
  const double tail = studentCdfUpper(record[1], x);
  return written(record[2] == 2.0 ? 2.0 * tail : tail, out);
}

}  // namespace kelvo
