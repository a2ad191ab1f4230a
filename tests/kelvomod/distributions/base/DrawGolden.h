#pragma once
// Golden values of the normal draws, computed once by a one-off script with
// SciPy 1.10 (scipy.stats norm.ppf and truncnorm.ppf).
// Edit only to fix a transcription error.

namespace kelvo::golden {

// The standard normal quantile (scipy.stats.norm.ppf).
inline constexpr double kNormalQuantiles[][2] = {
    {1e-300, -37.0470962993612},
    {1e-100, -21.273453560965322},
    {1e-20, -9.262340089798409},
    {1e-10, -6.361340902404056},
    {0.001, -3.090232306167813},
    {0.02, -2.053748910631823},
    {0.02425, -1.972961051311885},
    {0.3, -0.5244005127080409},
    {0.5, 0.0},
    {0.7, 0.5244005127080407},
    {0.97575, 1.972961051311885},
    {0.99, 2.3263478740408408},
    {0.999999, 4.753424308817087},
    {0.999999999999, 7.0344869100478356},
};

// Truncated normal draws: mean, stdev, lower, upper, u and the quantile of u
// on the cut normal (scipy.stats.truncnorm.ppf); a bound beyond 1e30 is open.
inline constexpr double kTruncatedNormalDraws[][6] = {
    {0, 1, 0, 2, 0.5, 0.639111910871273},
    {10, 3, -1e+31, 8, 0.25, 5.4127800423020345},
    {10, 3, 12, 1e+31, 0.9, 15.867150833997675},
    {-2.5, 0.4, -3, -2.9, 0.6, -2.9367335527003195},
};
// closed-form normal sum: norm.ppf(0.3, 10, 2 sqrt 10) + 10 (0.5 - 0.2)
inline constexpr double kClosedFormNormalSum = 9.683399947365036;
// uniform sum of 1000: norm.ppf(0.8, 500, sqrt(1000/12))
inline constexpr double kUniformSumApproximation = 507.68291557505347;

}  // namespace kelvo::golden
