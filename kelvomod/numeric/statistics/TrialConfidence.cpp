/*
 * Turns the mean, variance, kurtosis and ranked values of a trial array into interval half-widths,
 * bounds, a trial count and a convergence test. The normal-theory measures multiply a standard
 * error by intervalQuantile, whose NaN for a bad confidence carries through the arithmetic to the
 * result. The target interval chains the others: the probability at the target becomes the level
 * whose percentile width is then stepped to either side of the target.
 */
#include "kelvomod/numeric/statistics/TrialConfidence.h"

#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/special/StatusWrappers.h"
#include "kelvomod/numeric/statistics/TrialArray.h"
#include "kelvomod/numeric/statistics/TrialRiskMeasures.h"
#include "kelvomod/numeric/statistics/TrialStatistics.h"

#include <cmath>

namespace kelvo {

namespace {

constexpr double kDefaultIntervalConfidence = 0.95;
constexpr std::int32_t kConvergenceTail = 10;
constexpr std::int32_t kConvergenceLeast = 12;

bool insideUnitInterval(double x) { return x > 0.0 && x < 1.0; }

// z(c) = the standard normal quantile of (c + 1) / 2 for c in (0, 1), else
// NaN.
double intervalQuantile(double c) {
  double z = kNaN;
  if (!insideUnitInterval(c) || normalStdInvClamped((c + 1.0) / 2.0, &z) != kEvalOk) return kNaN;
  return z;
}

// Replaces only a non-finite c; a finite one outside (0, 1) passes through and becomes NaN in
// intervalQuantile.
double intervalConfidence(double c) { return std::isfinite(c) ? c : kDefaultIntervalConfidence; }

}  // namespace

double trialMeanCI(Context* context, std::int32_t n, const double* values, double c,
                   bool zeroBased) {
  return intervalQuantile(intervalConfidence(c)) *
         std::sqrt(trialVariance(context, n, values, zeroBased) / n);
}

double trialMeanCIBound(Context* context, std::int32_t n, const double* values, double c,
                        bool lower, bool zeroBased) {
  const double h =
      intervalQuantile(c) * std::sqrt(trialVariance(context, n, values, zeroBased) / n);
  const double m = trialMean(context, n, values, zeroBased);
  return lower ? m - h : m + h;
}

double trialStdevCI(Context* context, std::int32_t n, const double* values, double c,
                    bool zeroBased) {
  const double s2 = trialVariance(context, n, values, zeroBased);
  const double k = trialKurtosis(context, n, values, zeroBased);
  // With k = 0 the root holds s2 / (2 (n - 1)): s2 = 4 and n = 9 give 0.25, so the result is half
  // of z.
  return intervalQuantile(intervalConfidence(c)) * std::sqrt(s2 * 0.25 / (n - 1) * (k + 3.0 - 1.0));
}

double trialPercentileCI(Context*, std::int32_t n, const double* values, double c, double p,
                         bool zeroBased) {
  if (n < 1 || !values || !insideUnitInterval(p)) return kNaN;
  const double z = intervalQuantile(c);
  if (std::isnan(z)) return kNaN;
  const double e = n * p;
  const double g = z * std::sqrt(n * p * (1.0 - p));
  const double upper = std::ceil(e + g);
  const double lower = std::ceil(e - g);
  // Tested before the ranks are cast to integers, and phrased so that a NaN fails. For n = 100, p
  // = 0.5 and c = 0.95, g is about 9.8 and the ranks are 60 and 41; for n = 10 and p = 0.05 the
  // lower rank is 0, which gives NaN.
  if (!(lower >= 1.0 && upper <= n)) return kNaN;
  std::unique_ptr<double[]> holder;
  const double* keys = oneBasedTrialView(n, values, zeroBased, holder);
  if (!keys) return kNaN;
  auto index = ascendingIndex(n, keys);
  if (!index) return kNaN;
  return (keys[index[static_cast<std::int32_t>(upper)]] -
          keys[index[static_cast<std::int32_t>(lower)]]) *
         0.5;
}

double trialTargetCI(Context* context, std::int32_t n, const double* values, double c, double t,
                     bool zeroBased) {
  const double share = trialTargetProbability(context, n, values, t, zeroBased);
  // A share of exactly 0 or 1 makes w NaN, since trialPercentileCI takes only levels strictly
  // between them.
  const double w = trialPercentileCI(context, n, values, c, share, zeroBased);
  return std::fmax(share - trialTargetProbability(context, n, values, t - w, zeroBased),
                   trialTargetProbability(context, n, values, t + w, zeroBased) - share);
}

double trialCITrials(Context* context, std::int32_t n, const double* values, double c, double w,
                     bool zeroBased) {
  if (w == 0.0) return kNaN;
  const double ratio = intervalQuantile(c) / w;
  // Squaring drops the sign of w. With c = 0.95, w = 0.5 and variance 4, the product is about 61.5
  // and the result 61.
  return std::trunc(ratio * ratio * trialVariance(context, n, values, zeroBased));
}

bool trialConverged(Context* context, std::int32_t n, const double* values, double tolerance,
                    std::int32_t mode, bool zeroBased) {
  if (n < kConvergenceLeast || !values) return false;
  const double all = trialMean(context, n, values, zeroBased);
  // The pointer already stands at the first value, hence the fixed zero-based flag. The minimum of
  // 12 values leaves at least 2 in the head.
  const double head = trialMean(nullptr, n - kConvergenceTail, trialFirst(values, zeroBased), true);
  const double h = head - all;
  // Both comparisons are strict and false for NaN. A zero overall mean makes the quotient infinite
  // or NaN, so the relative test then reports no convergence.
  return mode == 1 ? tolerance > std::fabs(h) : tolerance > std::fabs(h / all);
}

}  // namespace kelvo
