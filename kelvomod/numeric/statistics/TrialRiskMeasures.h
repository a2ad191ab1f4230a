#pragma once
// Target shares, value at risk, partial moments and gains and losses of a
// trial array (values[1..n], or values[0..n-1] when zeroBased is set). Too
// few values, no array or an argument outside its range give NaN.

#include <cstdint>

namespace kelvo {

class Context;

// The share of values v with v <= t (no interpolation; a NaN value counts
// in n only); and 1 minus it.
double trialTargetProbability(Context* context, std::int32_t n, const double* values, double t,
                              bool zeroBased);
double trialTargetExceedance(Context* context, std::int32_t n, const double* values, double t,
                             bool zeroBased);
// -trialPercentile(1 - c); c = 0.95 when it is not finite.
double trialValueAtRisk(Context* context, std::int32_t n, const double* values, double c,
                        bool zeroBased);
// The mean of the values at or below trialPercentile(1 - c) (c = 0.95 when
// it is not finite); NaN when none qualifies.
double trialCondValueAtRisk(Context* context, std::int32_t n, const double* values, double c,
                            bool zeroBased);
// sum max(0, t - v)^q / n with the mean as target when t is not finite;
// q <= 0 gives NaN. The deviation is the moment to the power 1/q.
double trialLowerPartialMoment(Context* context, std::int32_t n, const double* values, double q,
                               double t, bool zeroBased);
double trialLowerPartialDeviation(Context* context, std::int32_t n, const double* values, double q,
                                  double t, bool zeroBased);
// The squared deviations from the mean of the values below it (lower) or
// above it, over n; n >= 2.
double trialSemiVariance(Context* context, std::int32_t n, const double* values, bool lower,
                         bool zeroBased);
// G: the mean of the positive values; L: the mean of the others; both 0
// without such values. The expected gain is G when no value is negative, 0
// when none is positive, else (1 - P0) G with P0 the share of values <= 0;
// the expected loss is 0, L or P0 L likewise.
double trialExpectedGain(Context* context, std::int32_t n, const double* values, bool zeroBased);
double trialExpectedLoss(Context* context, std::int32_t n, const double* values, bool zeroBased);
// With G the expected gain and |L| the magnitude of the expected loss:
// G / (|L| + G), |L| / (G + |L|) and G/S - |L|/S with S = G + |L|.
double trialGainRatio(Context* context, std::int32_t n, const double* values, bool zeroBased);
double trialLossRatio(Context* context, std::int32_t n, const double* values, bool zeroBased);
double trialValueMargin(Context* context, std::int32_t n, const double* values, bool zeroBased);

}  // namespace kelvo
