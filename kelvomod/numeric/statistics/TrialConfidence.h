#pragma once
// Confidence measures of a trial array (values[1..n], or values[0..n-1]
// when zeroBased is set). z(c) is the standard normal quantile of
// (c + 1) / 2; s^2 the sample variance. Too few values, no array, a
// confidence or level outside (0, 1) or a failed quantile give NaN.

#include <cstdint>

namespace kelvo {

class Context;

// z(c) sqrt(s^2 / n); c = 0.95 when it is not finite; n >= 2.
double trialMeanCI(Context* context, std::int32_t n, const double* values, double c,
                   bool zeroBased);
// m - z(c) sqrt(s^2 / n) when lower is set, else m + it; no default c.
double trialMeanCIBound(Context* context, std::int32_t n, const double* values, double c,
                        bool lower, bool zeroBased);
// z(c) sqrt(s^2 (K + 2) / (4 (n - 1))) with K = trialKurtosis; c as for
// trialMeanCI.
double trialStdevCI(Context* context, std::int32_t n, const double* values, double c,
                    bool zeroBased);
// Half the distance between the values of ranks ceil(np + g) and
// ceil(np - g), g = z(c) sqrt(np(1 - p)): a distribution-free interval for
// the p-th percentile. A rank outside 1..n gives NaN.
double trialPercentileCI(Context* context, std::int32_t n, const double* values, double c,
                         double p, bool zeroBased);
// With P = trialTargetProbability(t) and w = trialPercentileCI(c, P): the
// larger of P - P(t - w) and P(t + w) - P.
double trialTargetCI(Context* context, std::int32_t n, const double* values, double c, double t,
                     bool zeroBased);
// The trials needed for a mean interval of half-width w:
// trunc((z(c) / w)^2 s^2); w = 0 gives NaN; n >= 2.
double trialCITrials(Context* context, std::int32_t n, const double* values, double c, double w,
                     bool zeroBased);
// Whether the mean has settled: with at least 12 values, h = (mean of all
// but the last 10) - (mean of all); mode 1 asks tolerance > |h|, any other
// mode tolerance > |h / mean|.
bool trialConverged(Context* context, std::int32_t n, const double* values, double tolerance,
                    std::int32_t mode, bool zeroBased);

}  // namespace kelvo
