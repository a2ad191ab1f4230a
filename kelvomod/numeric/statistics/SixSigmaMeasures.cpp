/*
 * Computes process capability figures from a sample's mean and standard deviation and its
 * specification limits. Each measure builds a CapabilitySample or calls another measure that does,
 * replaces missing limits by percentiles, and then either forms a ratio in units of sigma or turns
 * shifted z-scores into normal probabilities. Two-sided measures complete their limits as a pair,
 * one-sided measures complete just their own. A sample without a usable mean or sigma is not
 * reported separately: it comes out as a NaN result.
 */
#include "kelvomod/numeric/statistics/SixSigmaMeasures.h"

#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/special/StatusWrappers.h"
#include "kelvomod/numeric/statistics/TrialOrderStatistics.h"
#include "kelvomod/numeric/statistics/TrialStatistics.h"

#include <algorithm>
#include <cmath>

namespace kelvo {

namespace {

constexpr double kPerMillion = 1000000.0;
constexpr double kDefaultSigmaMultiple = 6.0;
constexpr double kLowerLimitLevel = 0.05;
constexpr double kUpperLimitLevel = 0.95;

// The sample a measure works on: sigma first, then mu (each NaN when the
// sample is too small), and the array for the percentiles that complete
// missing limits.
struct CapabilitySample {
  CapabilitySample(Context* c, std::int32_t count, const double* v, bool zb)
      : context(c), n(count), values(v), zeroBased(zb),
        sigma(trialStdev(c, count, v, zb)), mu(trialMean(c, count, v, zb)) {}

  double percentile(double p) const { return trialPercentile(context, n, values, p, zeroBased); }
  // Two-sided limits: kept when USL is finite; both become P5 and P95 when
  // USL is not finite and LSL is not finite or exactly 0; else kept.
  void completeLimits(double& lsl, double& usl) const {
    // Both limits are replaced or neither is, and no percentile is computed when the given ones
    // stand.
    if (std::isfinite(usl) || (std::isfinite(lsl) && lsl != 0.0)) return;
    lsl = percentile(kLowerLimitLevel);
    usl = percentile(kUpperLimitLevel);
  }
  // Unlike completeLimits, this keeps a limit of exactly 0: only a non-finite one is replaced.
  double lowerLimit(double lsl) const {
    return std::isfinite(lsl) ? lsl : percentile(kLowerLimitLevel);
  }
  double upperLimit(double usl) const {
    return std::isfinite(usl) ? usl : percentile(kUpperLimitLevel);
  }
  // The shifted z-score of a limit.
  double shiftedScore(double limit, double shift) const {
    // The same shift is subtracted for either limit, as if the mean had moved up by that many
    // sigmas. With mu = 10, sigma = 2 and shift 1.5, limits 4 and 16 score -4.5 and 1.5 instead of
    // -3 and 3.
    return (limit - mu) / sigma - (std::isfinite(shift) ? shift : 0.0);
  }

  // Borrowed pointers: the context and the array must outlive this object, since percentiles are
  // read from them later.
  Context* context;
  std::int32_t n;
  const double* values;
  bool zeroBased;
  // Members are initialized in declaration order, whatever the initializer list says. Declaring
  // sigma before mu makes trialStdev run before trialMean.
  double sigma;
  double mu;
};

// Phi(x); NaN for a non-finite x or when it fails.
double capabilityPhi(double x) {
  // A zero sigma makes the score infinite or NaN, so it ends here as NaN and not as a probability
  // of 0 or 1.
  if (!std::isfinite(x)) return kNaN;
  // The first entry is the unread count; the non-zero second one selects the cumulative
  // probability.
  const double record[2] = {0.0, 1.0};
  double y = kNaN;
  // A rejected call may have overwritten y, so NaN is returned explicitly.
  return normalStdCdfOrPdf(record, x, &y) == kEvalOk ? y : kNaN;
}

double lowerDefect(const CapabilitySample& s, double lsl, double shift) {
  return capabilityPhi(s.shiftedScore(lsl, shift));
}

double upperDefect(const CapabilitySample& s, double usl, double shift) {
  return 1.0 - capabilityPhi(s.shiftedScore(usl, shift));
}

// Phi(lower) + 1 - Phi(upper) over limits completed as the two-sided
// measures complete them.
double twoSidedDefect(const CapabilitySample& s, double lsl, double usl, double shift) {
  // lsl and usl are this function's own copies, so completing them does not change the caller's
  // values.
  s.completeLimits(lsl, usl);
  // Scores of -3 and 3 give about 0.00135 + 1 - 0.99865 = 0.0027.
  return capabilityPhi(s.shiftedScore(lsl, shift)) + 1.0 -
         capabilityPhi(s.shiftedScore(usl, shift));
}

double sigmaMultiple(double k) { return std::isfinite(k) ? k : kDefaultSigmaMultiple; }

}  // namespace

double trialSigmaCP(Context* context, std::int32_t n, const double* values, double lsl, double usl,
                    bool zeroBased) {
  const CapabilitySample s(context, n, values, zeroBased);
  s.completeLimits(lsl, usl);
  // Limits 4 and 16 with sigma 1 give 12 / 6 = 2, wherever the mean lies.
  return (usl - lsl) / 6.0 / s.sigma;
}

double trialSigmaCPK(Context* context, std::int32_t n, const double* values, double lsl, double usl,
                     bool zeroBased) {
  const CapabilitySample s(context, n, values, zeroBased);
  s.completeLimits(lsl, usl);
  // The nearer limit decides: limits 4 and 16 with mean 11 and sigma 1 give min(5, 7) / 3, about
  // 1.67.
  return std::min(usl - s.mu, s.mu - lsl) / 3.0 / s.sigma;
}

double trialSigmaCPKLower(Context* context, std::int32_t n, const double* values, double lsl,
                          bool zeroBased) {
  const CapabilitySample s(context, n, values, zeroBased);
  return (s.mu - s.lowerLimit(lsl)) / 3.0 / s.sigma;
}

double trialSigmaCPKUpper(Context* context, std::int32_t n, const double* values, double usl,
                          bool zeroBased) {
  const CapabilitySample s(context, n, values, zeroBased);
  return (s.upperLimit(usl) - s.mu) / 3.0 / s.sigma;
}

double trialSigmaCPM(Context* context, std::int32_t n, const double* values, double lsl, double usl,
                     double target, bool zeroBased) {
  const CapabilitySample s(context, n, values, zeroBased);
  s.completeLimits(lsl, usl);
  // Distance of the mean from the target in sigmas, a non-finite target counting as 0. An offset
  // of 1 divides the capability ratio by sqrt(2).
  const double offset = (s.mu - (std::isfinite(target) ? target : 0.0)) / s.sigma;
  return ((usl - lsl) / 6.0 / s.sigma) / std::sqrt(1.0 + offset * offset);
}

double trialSigmaDefectPPM(Context* context, std::int32_t n, const double* values, double lsl,
                           double usl, bool zeroBased) {
  return twoSidedDefect(CapabilitySample(context, n, values, zeroBased), lsl, usl, 0.0) *
         kPerMillion;
}

double trialSigmaDefectShiftPPM(Context* context, std::int32_t n, const double* values, double lsl,
                                double usl, double shift, bool zeroBased) {
  return twoSidedDefect(CapabilitySample(context, n, values, zeroBased), lsl, usl, shift) *
         kPerMillion;
}

double trialSigmaDefectShiftPPMLower(Context* context, std::int32_t n, const double* values,
                                     double lsl, double shift, bool zeroBased) {
  return trialSigmaProbDefectShiftLower(context, n, values, lsl, shift, zeroBased) * kPerMillion;
}

double trialSigmaDefectShiftPPMUpper(Context* context, std::int32_t n, const double* values,
                                     double usl, double shift, bool zeroBased) {
  return trialSigmaProbDefectShiftUpper(context, n, values, usl, shift, zeroBased) * kPerMillion;
}

double trialSigmaK(Context* context, std::int32_t n, const double* values, double lsl, double usl,
                   bool zeroBased) {
  const CapabilitySample s(context, n, values, zeroBased);
  // The formula below does not use sigma, so a NaN sigma has to be tested for here; in the other
  // measures it spreads through the arithmetic.
  if (std::isnan(s.sigma)) return kNaN;
  s.completeLimits(lsl, usl);
  // 0 for a mean midway between the limits and 1 for a mean on either limit. Limits 4 and 16 with
  // mean 11 give 1 - 10 / 12, about 0.17.
  return 1.0 - 2.0 * std::min(usl - s.mu, s.mu - lsl) / (usl - lsl);
}

double trialSigmaLowerBound(Context* context, std::int32_t n, const double* values, double k,
                            bool zeroBased) {
  const CapabilitySample s(context, n, values, zeroBased);
  // A non-finite k falls back to 6 sigmas, but k = 0 is used as given and returns the mean.
  return s.mu - sigmaMultiple(k) * s.sigma;
}

double trialSigmaUpperBound(Context* context, std::int32_t n, const double* values, double k,
                            bool zeroBased) {
  const CapabilitySample s(context, n, values, zeroBased);
  return s.mu + sigmaMultiple(k) * s.sigma;
}

double trialSigmaProbDefectShift(Context* context, std::int32_t n, const double* values, double lsl,
                                 double usl, double shift, bool zeroBased) {
  return twoSidedDefect(CapabilitySample(context, n, values, zeroBased), lsl, usl, shift);
}

double trialSigmaProbDefectShiftLower(Context* context, std::int32_t n, const double* values,
                                      double lsl, double shift, bool zeroBased) {
  const CapabilitySample s(context, n, values, zeroBased);
  return lowerDefect(s, s.lowerLimit(lsl), shift);
}

double trialSigmaProbDefectShiftUpper(Context* context, std::int32_t n, const double* values,
                                      double usl, double shift, bool zeroBased) {
  const CapabilitySample s(context, n, values, zeroBased);
  return upperDefect(s, s.upperLimit(usl), shift);
}

double trialSigmaLevel(Context* context, std::int32_t n, const double* values, double lsl,
                       double usl, double shift, bool zeroBased) {
  const double p = trialSigmaProbDefectShift(context, n, values, lsl, usl, shift, zeroBased);
  double q = kNaN;
  // The level is the score whose upper tail equals the total defect probability: p = 0.00135 gives
  // about 3. A p of exactly 0 or 1, or NaN, has no finite quantile and yields NaN.
  return normalStdInvClamped(p, &q) == kEvalOk ? -q : kNaN;
}

double trialSigmaYield(Context* context, std::int32_t n, const double* values, double lsl,
                       double usl, double shift, bool zeroBased) {
  const CapabilitySample s(context, n, values, zeroBased);
  s.completeLimits(lsl, usl);
  // The probability between the limits, the complement of what twoSidedDefect returns for the same
  // arguments.
  return capabilityPhi(s.shiftedScore(usl, shift)) - capabilityPhi(s.shiftedScore(lsl, shift));
}

double trialSigmaZLower(Context* context, std::int32_t n, const double* values, double lsl,
                        bool zeroBased) {
  const CapabilitySample s(context, n, values, zeroBased);
  // The distance in whole sigmas, three times the value of trialSigmaCPKLower.
  return (s.mu - s.lowerLimit(lsl)) / s.sigma;
}

double trialSigmaZMin(Context* context, std::int32_t n, const double* values, double lsl,
                      double usl, bool zeroBased) {
  const CapabilitySample s(context, n, values, zeroBased);
  s.completeLimits(lsl, usl);
  // The score of the nearer limit: limits 4 and 16 with mean 11 and sigma 2 give min(7, 5) / 2 =
  // 2.5.
  return std::min(s.mu - lsl, usl - s.mu) / s.sigma;
}

double trialSigmaZUpper(Context* context, std::int32_t n, const double* values, double usl,
                        bool zeroBased) {
  const CapabilitySample s(context, n, values, zeroBased);
  return (s.upperLimit(usl) - s.mu) / s.sigma;
}

}  // namespace kelvo
