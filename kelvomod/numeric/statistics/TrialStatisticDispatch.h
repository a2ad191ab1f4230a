#pragma once
// The statistic codes of the uncertainty functions and the dispatcher that
// maps a code and its arguments x, y, z onto the statistics over a trial
// array (values[1..n], or values[0..n-1] when zeroBased is set).

#include <cstdint>
#include <memory>

namespace kelvo {

class Context;

using TrialStatistic = std::int32_t;

namespace trialstat {
inline constexpr TrialStatistic upperCondValueAtRisk = -1;  // x: confidence, no default
inline constexpr TrialStatistic kurtosis = 1;
inline constexpr TrialStatistic maximum = 2;
inline constexpr TrialStatistic mean = 3;
inline constexpr TrialStatistic minimum = 4;
inline constexpr TrialStatistic mode = 5;
inline constexpr TrialStatistic percentile = 6;             // x: level
inline constexpr TrialStatistic range = 7;
inline constexpr TrialStatistic skewness = 8;
inline constexpr TrialStatistic stdev = 9;
inline constexpr TrialStatistic targetProbability = 10;     // x: target
inline constexpr TrialStatistic variance = 11;
inline constexpr TrialStatistic meanAbsDeviation = 12;
inline constexpr TrialStatistic valueAtRisk = 13;           // x: confidence
inline constexpr TrialStatistic condValueAtRisk = 14;       // x: confidence
inline constexpr TrialStatistic lowerPartialDeviation = 15; // x: order, y: target
inline constexpr TrialStatistic lowerPartialMoment = 16;    // x: order, y: target
inline constexpr TrialStatistic meanCI = 19;                // x: confidence
inline constexpr TrialStatistic stdevCI = 20;               // x: confidence
inline constexpr TrialStatistic ciTrials = 21;              // x: confidence, y: half-width
inline constexpr TrialStatistic varianceToMean = 26;
inline constexpr TrialStatistic median = 27;
inline constexpr TrialStatistic stdErr = 28;
inline constexpr TrialStatistic coefVariation = 30;
inline constexpr TrialStatistic expectedGain = 32;
inline constexpr TrialStatistic gainRatio = 33;
inline constexpr TrialStatistic expectedLoss = 34;
inline constexpr TrialStatistic lossRatio = 35;
inline constexpr TrialStatistic valueMargin = 36;
// 39 to 58: the six-sigma measures, limits and shifts in x, y, z.
inline constexpr TrialStatistic sigmaCP = 39;
inline constexpr TrialStatistic sigmaZUpper = 58;
inline constexpr TrialStatistic percentileDescending = 62;  // x: level
inline constexpr TrialStatistic targetExceedance = 63;      // x: target
inline constexpr TrialStatistic meanCIBound = 64;           // x: confidence, y: lower (y != 0)
inline constexpr TrialStatistic semiDeviation = 65;         // x: lower (x != 0)
inline constexpr TrialStatistic semiVariance = 66;          // x: lower (x != 0)
inline constexpr TrialStatistic percentileCI = 67;          // x: confidence, y: level
inline constexpr TrialStatistic targetCI = 68;              // x: confidence, y: target
inline constexpr TrialStatistic converged = 69;             // x: tolerance, y: mode
}  // namespace trialstat

// The statistic of the code over the trial array; NaN for a code without a
// statistic or when the statistic fails. A flag read from x or y is set for
// any value other than 0 (NaN included).
double trialStatistic(Context* context, TrialStatistic code, std::int32_t n, const double* values,
                      double x, double y, double z, bool zeroBased);

// The values[0..n-1] whose flags[0..n-1] are non-zero, in order, in a new
// array of exactly keptCount doubles; null (keptCount 0) when an array is
// missing, no flag is set or the array cannot be had.
std::unique_ptr<double[]> compactByMask(Context* context, std::int32_t n, const double* values,
                                        const std::uint8_t* flags, std::int32_t& keptCount);

}  // namespace kelvo
