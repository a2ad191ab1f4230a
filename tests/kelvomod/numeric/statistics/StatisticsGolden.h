#pragma once
// Reference values for the trial statistics, computed by R 4 with the script
// golden-values.R beside this file (Rscript golden-values.R) and confirmed
// by NumPy 1.24 and SciPy 1.10 with golden-values-scipy.py (agreement to
// 4e-14 relative): a sample of 40
// values rounded to one decimal (so with ties) and a second sample of whole
// numbers. R's quantile type 7 is the interpolation at (n - 1) p; its
// Kendall correlation is tau-b and its Spearman correlation the Pearson
// correlation of midranks.

namespace kelvo::test {

inline constexpr int kGoldenCount = 40;
inline constexpr double kGoldenX[kGoldenCount] = {
    6.1, 12.6, 4.4, 5.4, 4.4, 7.0, 3.1, 2.7, 5.2, 4.4, 7.3, 5.2, 3.7, 5.6, 1.6, 6.6, 4.4, 6.0, 5.0, 4.6,
    5.9, 3.9,  4.9, 8.9, 6.2, 7.3, 4.1, 3.9, 5.0, 5.7, 4.0, 6.0, 4.8, 2.6, 4.8, 8.2, 4.4, 4.4, 2.8, 6.2};
inline constexpr double kGoldenY[kGoldenCount] = {
    5.0, 11.0, 4.0, 3.0, 5.0, 5.0, 3.0, -0.0, -1.0, 1.0, 5.0, 2.0, 2.0, 4.0, 1.0, 4.0, 3.0, 5.0, 4.0, 3.0,
    3.0, 3.0,  4.0, 5.0, 4.0, 3.0, -1.0, 2.0, 6.0,  3.0, 4.0, 3.0, 5.0, 1.0, 3.0, 3.0, 4.0, 1.0, -1.0, 6.0};

inline constexpr double kGoldenMean = 5.2324999999999999;
inline constexpr double kGoldenVariance = 3.7325064102564101;
inline constexpr double kGoldenSkewness = 1.3272779676601363;  // sum d^3 / (n s^3)
inline constexpr double kGoldenKurtosis = 6.4524717918572545;  // sum d^4 / (n s^4)
inline constexpr double kGoldenMeanAbsDeviation = 1.3639999999999999;
inline constexpr double kGoldenMedian = 4.9500000000000002;

struct GoldenPercentile {
  double p;
  double value;
};
inline constexpr GoldenPercentile kGoldenPercentiles[] = {
    {0.0, 1.6000000000000001},  {0.05, 2.6950000000000003}, {0.25, 4.3250000000000002},
    {0.5, 4.9500000000000002}, {0.95, 8.2349999999999977},  {1.0, 12.6}};

inline constexpr double kGoldenPearson = 0.70001065425564857;
inline constexpr double kGoldenKendall = 0.45845001783455236;
inline constexpr double kGoldenSpearman = 0.59369411102121783;
// The two-sided t-test significance of the Spearman correlation.
inline constexpr double kGoldenSpearmanSignificance = 5.3876411758665972e-05;
// Midranks of the first five x values; the fifth (4.4) is one of six ties.
inline constexpr double kGoldenRanksFirstFive[] = {31, 40, 13.5, 25, 13.5};

}  // namespace kelvo::test
