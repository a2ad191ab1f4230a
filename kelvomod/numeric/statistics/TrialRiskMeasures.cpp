/*
 * Computes loss-oriented and gain-oriented measures of a trial array, each in plain passes over
 * the caller's data without changing it. The value-at-risk pair takes its cut-off from
 * trialPercentile, while the partial moments and the semi-variance measure distances from a target
 * or the mean. Expected gain and loss weight the two means of gainAndLossMeans by the share of
 * trials at or below zero, and the two ratios and the margin are built from those results. NaN
 * marks unusable input and passes through the arithmetic from one function to the next.
 */
#include "kelvomod/numeric/statistics/TrialRiskMeasures.h"

#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/statistics/TrialArray.h"
#include "kelvomod/numeric/statistics/TrialOrderStatistics.h"
#include "kelvomod/numeric/statistics/TrialStatistics.h"

#include <cmath>

namespace kelvo {

namespace {

constexpr double kDefaultRiskConfidence = 0.95;

// A finite confidence outside [0, 1] is kept, so the level 1 - c falls outside [0, 1] too and
// trialPercentile answers NaN.
double riskConfidence(double c) { return std::isfinite(c) ? c : kDefaultRiskConfidence; }

// The means of the positive values (gain) and of the others (loss).
void gainAndLossMeans(std::int32_t n, const double* values, bool zeroBased, double& gain,
                      double& loss) {
  const double* v = trialFirst(values, zeroBased);
  double gainSum = 0.0;
  double lossSum = 0.0;
  std::int32_t gains = 0;
  std::int32_t losses = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    // Zero belongs to the losses, and a NaN fails both tests, so it enters neither sum nor count.
    // {-2, 0, 3, 5} gives gain 8 / 2 = 4 and loss -2 / 2 = -1.
    if (v[i] > 0.0) {
      gainSum += v[i];
      ++gains;
    } else if (v[i] <= 0.0) {
      lossSum += v[i];
      ++losses;
    }
  }
  // An empty side yields 0 rather than 0 / 0, so callers can multiply by it.
  gain = gains > 0 ? gainSum / gains : 0.0;
  loss = losses > 0 ? lossSum / losses : 0.0;
}

}  // namespace

double trialTargetProbability(Context*, std::int32_t n, const double* values, double t,
                              bool zeroBased) {
  if (n < 1 || !values) return kNaN;
  const double* v = trialFirst(values, zeroBased);
  std::int32_t below = 0;
  for (std::int32_t i = 0; i < n; ++i)
    if (t >= v[i]) ++below;
  // Ties count as reached: {1, 2, 2, 4} with t = 2 gives 3 / 4. Without the cast this would be an
  // integer division.
  return static_cast<double>(below) / n;
}

double trialTargetExceedance(Context* context, std::int32_t n, const double* values, double t,
                             bool zeroBased) {
  return 1.0 - trialTargetProbability(context, n, values, t, zeroBased);
}

double trialValueAtRisk(Context* context, std::int32_t n, const double* values, double c,
                        bool zeroBased) {
  // The sign is turned so that a loss reads as a positive number: with c = 0.95, a 5% percentile
  // of -120 gives 120.
  return -trialPercentile(context, n, values, 1.0 - riskConfidence(c), zeroBased);
}

double trialCondValueAtRisk(Context* context, std::int32_t n, const double* values, double c,
                            bool zeroBased) {
  const double bound = trialPercentile(context, n, values, 1.0 - riskConfidence(c), zeroBased);
  // This test also stands in for the checks of n and values, since trialPercentile gives NaN for
  // those, so it has to come before the array is read.
  if (std::isnan(bound)) return kNaN;
  const double* v = trialFirst(values, zeroBased);
  double sum = 0.0;
  std::int32_t count = 0;
  for (std::int32_t i = 0; i < n; ++i)
    if (v[i] <= bound) {
      sum += v[i];
      ++count;
    }
  // The sign of the trials is kept, unlike in trialValueAtRisk. For {-10, -4, 2, 6, 8} and c =
  // 0.75 the bound is the 25% percentile, -4, and the result is (-10 - 4) / 2 = -7.
  return count > 0 ? sum / count : kNaN;
}

double trialLowerPartialMoment(Context* context, std::int32_t n, const double* values, double q,
                               double t, bool zeroBased) {
  // Written as a negation so that a NaN order is refused as well. An order of 0 must not pass,
  // because pow(0, 0) is 1 and trials above the target would then count.
  if (n < 1 || !values || !(q > 0.0)) return kNaN;
  const double target = std::isfinite(t) ? t : trialMean(context, n, values, zeroBased);
  const double* v = trialFirst(values, zeroBased);
  double sum = 0.0;
  // Trials at or above the target add 0 but still count in n. With target 5 and q = 2, {3, 6, 1}
  // gives (4 + 0 + 16) / 3.
  for (std::int32_t i = 0; i < n; ++i) sum += std::pow(std::fmax(0.0, target - v[i]), q);
  return sum / n;
}

double trialLowerPartialDeviation(Context* context, std::int32_t n, const double* values, double q,
                                  double t, bool zeroBased) {
  return std::pow(trialLowerPartialMoment(context, n, values, q, t, zeroBased), 1.0 / q);
}

double trialSemiVariance(Context* context, std::int32_t n, const double* values, bool lower,
                         bool zeroBased) {
  if (n < 2 || !values) return kNaN;
  const double m = trialMean(context, n, values, zeroBased);
  const double* v = trialFirst(values, zeroBased);
  double sum = 0.0;
  for (std::int32_t i = 0; i < n; ++i)
    if (lower ? v[i] < m : v[i] > m) sum += (v[i] - m) * (v[i] - m);
  // The divisor is the full trial count, not the number on the chosen side, so for finite trials
  // the lower and upper results add up to the population variance. {1, 2, 6} has mean 3 and gives
  // 5 / 3 and 9 / 3, together 14 / 3.
  return sum / n;
}

double trialExpectedGain(Context* context, std::int32_t n, const double* values, bool zeroBased) {
  if (n < 1 || !values) return kNaN;
  double gain = 0.0;
  double loss = 0.0;
  gainAndLossMeans(n, values, zeroBased, gain, loss);
  if (trialMin(context, n, values, zeroBased) >= 0.0) return gain;
  if (trialMax(context, n, values, zeroBased) <= 0.0) return 0.0;
  // With trials on both sides of zero this equals the sum of the positive values over n: {-2, 0,
  // 3, 5} gives (1 - 0.5) * 4 = 2, which is 8 / 4.
  return (1.0 - trialTargetProbability(context, n, values, 0.0, zeroBased)) * gain;
}

double trialExpectedLoss(Context* context, std::int32_t n, const double* values, bool zeroBased) {
  if (n < 1 || !values) return kNaN;
  double gain = 0.0;
  double loss = 0.0;
  gainAndLossMeans(n, values, zeroBased, gain, loss);
  // The minimum is tested first, so an array of zeros gives 0 here. The mixed case below keeps the
  // negative sign of the loss: {-2, 0, 3, 5} gives 0.5 * -1 = -0.5.
  if (trialMin(context, n, values, zeroBased) >= 0.0) return 0.0;
  if (trialMax(context, n, values, zeroBased) <= 0.0) return loss;
  return trialTargetProbability(context, n, values, 0.0, zeroBased) * loss;
}

double trialGainRatio(Context* context, std::int32_t n, const double* values, bool zeroBased) {
  const double gain = trialExpectedGain(context, n, values, zeroBased);
  // The expected loss is zero or negative, so its magnitude is needed for the two parts to add up.
  // Gain 2 and loss -0.5 give 2 / 2.5 = 0.8; when both are 0, the quotient is 0 / 0, NaN.
  const double loss = std::fabs(trialExpectedLoss(context, n, values, zeroBased));
  return gain / (loss + gain);
}

double trialLossRatio(Context* context, std::int32_t n, const double* values, bool zeroBased) {
  const double gain = trialExpectedGain(context, n, values, zeroBased);
  const double loss = std::fabs(trialExpectedLoss(context, n, values, zeroBased));
  return loss / (gain + loss);
}

double trialValueMargin(Context* context, std::int32_t n, const double* values, bool zeroBased) {
  const double gain = trialExpectedGain(context, n, values, zeroBased);
  const double loss = std::fabs(trialExpectedLoss(context, n, values, zeroBased));
  const double total = gain + loss;
  // For finite parts the margin runs from -1 (losses only) to 1 (gains only); gain 2 and loss
  // magnitude 0.5 give 0.8 - 0.2 = 0.6.
  return gain / total - loss / total;
}

}  // namespace kelvo
