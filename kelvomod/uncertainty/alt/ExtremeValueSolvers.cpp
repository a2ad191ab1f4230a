/*
 * Solves the mode and scale of both extreme-value distributions through one chain of closed
 * formulas. The two public solvers differ only in the form record they pass on, which supplies the
 * quantile and the sign of the mean's offset. The shared solver rejects bad input first, then
 * takes the first case whose quantities are given. Mode and scale are inputs as well as outputs,
 * so a case has to read a given one before overwriting it.
 */
#include "kelvomod/uncertainty/alt/ExtremeValueSolvers.h"

#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/runtime/NumericPredicates.h"
#include "kelvomod/uncertainty/alt/AltSolverChecks.h"

#include <cmath>

namespace kelvo {
namespace {

// What tells the two forms apart: the standardised quantile W(p) and the
// sign of the mean's offset from the mode (+1 maximum, -1 minimum).
struct ExtremeValueForm {
  double (*quantile)(double p);
  double meanSign;
};

double maxExtremeQuantile(double p) { return -std::log(-std::log(p)); }
// Equals -maxExtremeQuantile(1 - p); going through log1p keeps a tiny p that forming 1 - p would
// round away.
double minExtremeQuantile(double p) { return std::log(-log1pSafe(-p)); }

constexpr ExtremeValueForm kMaxExtremeForm{maxExtremeQuantile, 1};
constexpr ExtremeValueForm kMinExtremeForm{minExtremeQuantile, -1};

// Inverts variance = pi^2 scale^2 / 6: a standard deviation of 2 gives sqrt(24) / pi, about 1.56.
double extremeScaleOfVariance(double variance) { return std::sqrt(6 * variance) / kPi; }

// mean = mode + sign gamma scale in both forms, so that every case below
// is one formula for both; the two-percentile case of the maximum form
// keeps its own order of operations.
AltSolverStatus solveExtremeValue(const ExtremeValueForm& form, double p1, double x1, double p2,
                                  double x2, double mean, double stdev, double& mode,
                                  double& scale) {
  if (!checkPercentilePairs(p1, x1, p2, x2)) return AltSolverStatus::pairsRejected;
  if ((isGiven(scale) && scale <= 0) || (isGiven(stdev) && stdev <= 0))
    return AltSolverStatus::notPositive;
  // The cases below test variance, not stdev, so an absent stdev has to stay absent through the
  // square.
  const double variance = square(stdev);
  const double offset = form.meanSign * kEulerGamma;  // (mean - mode) / scale
  const double w1 = isGiven(x1) ? form.quantile(p1) : kAltAbsent;
  if (isGiven(x1) && isGiven(x2)) {
    const double w2 = form.quantile(p2);
    if (form.meanSign > 0) {
      mode = (x1 * w2 - x2 * w1) / (w2 - w1);
      scale = (x1 - mode) / w1;
    } else {
      scale = (x1 - x2) / (w1 - w2);
      mode = x1 - scale * w1;
    }
  } else if (isGiven(x1) && isGiven(mode)) {
    scale = (x1 - mode) / w1;
  } else if (isGiven(x1) && isGiven(scale)) {
    mode = x1 - scale * w1;
  } else if (isGiven(x1) && isGiven(mean)) {
    // Subtracting mean = mode + offset scale from x1 = mode + w1 scale removes the mode. In the
    // maximum form, p1 = 0.5, x1 = 10 and mean = 12 give -2 / (0.3665 - 0.5772), about 9.49, and
    // then a mode of about 6.52.
    scale = (x1 - mean) / (w1 - offset);
    mode = x1 - scale * w1;
  } else if (isGiven(x1) && isGiven(variance)) {
    scale = extremeScaleOfVariance(variance);
    mode = x1 - scale * w1;
  } else if (isGiven(mean) && isGiven(scale)) {
    mode = mean - offset * scale;
  } else if (isGiven(mean) && isGiven(mode)) {
    // The scale comes out positive only for a mean above the mode in the maximum form and below it
    // in the minimum form.
    scale = (mean - mode) / offset;
  } else if (isGiven(variance) && isGiven(mode)) {
    scale = extremeScaleOfVariance(variance);
  } else if (isGiven(mean) && isGiven(variance)) {
    scale = extremeScaleOfVariance(variance);
    mode = mean - offset * scale;
  } else if (!isGiven(mode) || !isGiven(scale)) {
    return AltSolverStatus::underdetermined;
  }
  return statusOfSolution({mode, scale});
}

}  // namespace

AltSolverStatus solveMaxExtremeAlt(double p1, double x1, double p2, double x2, double mean,
                                   double stdev, double& mode, double& scale) {
  return solveExtremeValue(kMaxExtremeForm, p1, x1, p2, x2, mean, stdev, mode, scale);
}

AltSolverStatus solveMinExtremeAlt(double p1, double x1, double p2, double x2, double mean,
                                   double stdev, double& mode, double& scale) {
  return solveExtremeValue(kMinExtremeForm, p1, x1, p2, x2, mean, stdev, mode, scale);
}

}  // namespace kelvo
