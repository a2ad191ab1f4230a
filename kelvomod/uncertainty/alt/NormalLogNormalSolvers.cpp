/*
 * Converts percentile pairs into a mean and standard deviation through the standard normal score
 * z(p). The normal cases are linear in z. The log-normal ones work on the logarithm's own mean and
 * deviation and convert back at the end, except for an unknown mean, which needs a root search.
 * Both solvers check first, let two pairs override given parameters, and pass the results to
 * statusOfSolution, which also sees any kAltUnsolved returned by the routines.
 */
#include "kelvomod/uncertainty/alt/NormalLogNormalSolvers.h"

#include "kelvomod/numeric/solvers/RootBracketing.h"
#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/numeric/special/ErrorFunctions.h"
#include "kelvomod/uncertainty/alt/AltSolverChecks.h"

#include <algorithm>
#include <cmath>

namespace kelvo {
namespace {

// The standard score of x under the log-normal of mean M and the given
// standard deviation, minus z.
struct LogNormalMeanResidual {
  double z;
  double logX;
  double stdev;
};

double logNormalMeanResidual(void* context, double mean) {
  const auto& r = *static_cast<const LogNormalMeanResidual*>(context);
  const double ratio = r.stdev / mean;
  const double logVariance = log1pSafe(ratio * ratio);
  // The logarithm has variance V = ln(1 + (stdev / M)^2) and mean ln M - V / 2. Putting these into
  // (ln x - m) / sqrt(V) and doubling both parts of the fraction gives this form.
  return (2 * (r.logX - std::log(mean)) + logVariance) / (2 * std::sqrt(logVariance)) - r.z;
}

// The standard deviation of a log-normal of the given mean whose logarithm
// has the standard deviation s.
double logNormalStdevOfLogScale(double s, double mean) {
  // A log-normal's variance is (exp(s^2) - 1) mean^2; expm1Safe keeps the digits when s is small.
  return std::sqrt(expm1Safe(s * s) * mean * mean);
}

}  // namespace

void normalFromTwoPercentiles(double p1, double p2, double x1, double x2, double& mean,
                              double& stdev) {
  const double z1 = normalInvStd(p1);
  stdev = (x1 - x2) / (z1 - normalInvStd(p2));
  mean = x1 - z1 * stdev;
}

double normalStdevFromPercentile(double p, double x, double mean) {
  return (x - mean) / normalInvStd(p);
}

double normalMeanFromPercentile(double p, double x, double stdev) {
  return x - normalInvStd(p) * stdev;
}

void logNormalFromTwoPercentiles(double p1, double p2, double x1, double x2, double& mean,
                                 double& stdev) {
  const double z1 = normalInvStd(p1);
  const double z2 = normalInvStd(p2);
  // Subtracting ln x = m + z s for the two pairs removes m. The quotient x2 / x1 has to be
  // positive.
  const double s = std::log(x2 / x1) / (z2 - z1);
  const double m = std::log(x2) - s * z2;
  mean = std::exp(m + 0.5 * s * s);
  stdev = logNormalStdevOfLogScale(s, mean);
}

double logNormalStdevFromPercentile(double p, double x, double mean) {
  // 0.5 s^2 - z s + c = 0, solved in the form that keeps its precision.
  const double z = normalInvStd(p);
  // The equation comes from ln x = ln(mean) - s^2 / 2 + z s, with c = ln(x / mean).
  const double c = std::log(x / mean);
  double d = z * z - 2 * c;
  if (d < 0) {
    // A discriminant negative by no more than kEpsilon is treated as rounding around a double
    // root; anything lower means that no deviation puts x at this percentile.
    if (std::fabs(d) > kEpsilon) return kAltUnsolved;
    d = std::fabs(d);
  }
  const double b = -z;
  // The sign is chosen so that b and the root add in magnitude instead of cancelling. With z = 1
  // and c = 0.375, d is 0.25, q is 0.75, the roots are 1.5 and 0.5, and 0.5 is taken.
  const double q = b > 0 ? -0.5 * (b + std::sqrt(d)) : -0.5 * (b - std::sqrt(d));
  const double r1 = q / 0.5;
  const double r2 = c / q;
  double s;
  if (r1 > 0 && r2 > 0) {
    s = std::min(r1, r2);
  } else if (std::fmax(r1, r2) > 0) {
    // With x above the mean, c is negative and the roots have opposite signs, so the larger is the
    // positive one.
    s = std::fmax(r1, r2);
  } else {
    // No root is positive here. One within kEpsilon of zero still counts as zero spread; fmin
    // passes over the NaN that c / q yields when both are zero.
    s = std::fmin(std::fabs(r1), std::fabs(r2));
    if (!(s <= kEpsilon)) return kAltUnsolved;
  }
  return logNormalStdevOfLogScale(s, mean);
}

double logNormalMeanFromPercentile(double p, double x, double stdev) {
  LogNormalMeanResidual residual{normalInvStd(p), std::log(x), stdev};
  double lo = 0.1;
  double hi = 10;
  if (!bracketRootGolden(lo, hi, &residual, logNormalMeanResidual, 1)) return kAltUnsolved;
  return solveIllinois(lo, hi, &residual, logNormalMeanResidual);
}

AltSolverStatus solveNormalAlt(double p1, double x1, double p2, double x2, double& mean,
                               double& stdev) {
  if (!checkPercentilePairs(p1, x1, p2, x2)) return AltSolverStatus::pairsRejected;
  if (isGiven(stdev) && stdev <= 0) return AltSolverStatus::notPositive;
  if (isGiven(x1) && isGiven(x2))
    normalFromTwoPercentiles(p1, p2, x1, x2, mean, stdev);
  else if (isGiven(x1) && isGiven(mean))
    stdev = normalStdevFromPercentile(p1, x1, mean);
  else if (isGiven(x1) && isGiven(stdev))
    mean = normalMeanFromPercentile(p1, x1, stdev);
  else if (!isGiven(mean) || !isGiven(stdev))
    return AltSolverStatus::underdetermined;
  return statusOfSolution({mean, stdev});
}

AltSolverStatus solveLogNormalAlt(double p1, double x1, double p2, double x2, double& mean,
                                  double& stdev) {
  if (!checkPercentilePairs(p1, x1, p2, x2)) return AltSolverStatus::pairsRejected;
  if ((isGiven(stdev) && stdev <= 0) || (isGiven(mean) && mean <= 0))
    return AltSolverStatus::notPositive;
  if (isGiven(x1) && isGiven(x2))
    logNormalFromTwoPercentiles(p1, p2, x1, x2, mean, stdev);
  else if (isGiven(x1) && isGiven(mean))
    stdev = logNormalStdevFromPercentile(p1, x1, mean);
  else if (isGiven(x1) && isGiven(stdev))
    mean = logNormalMeanFromPercentile(p1, x1, stdev);
  else if (!isGiven(mean) || !isGiven(stdev))
    return AltSolverStatus::underdetermined;
  return statusOfSolution({mean, stdev});
}

}  // namespace kelvo
