/*
 * Holds the fixed numbers against which forecasts are compared: three series, A, B and C, each
 * with its times, values and an expected smoothing result. The entries depend on one another by
 * position, so a change to a time or target makes the matching expectation stale. Series C also
 * carries a straight-line forecast for comparison with its smoothed one.
 */
#pragma once
// Expected results of the forecast-engine tests.

#include <vector>

namespace kelvo::golden {

// The two vectors run in parallel: standardErrors[i] belongs to forecasts[i], so both must keep
// the same length.
struct EtsExpectation {
  double alpha, beta, gamma, level, trend;
  std::vector<double> forecasts, standardErrors;
};

// Reference results of a separate Python implementation written from the
// algorithm description (numpy MT19937 with legacy seeding as the stream),
// produced once by a one-off script. Edit only to fix a transcription error.
inline const std::vector<double> kTimesA = {1.0, 2.0,  3.0,  4.0,  5.0,  6.0,  7.0,  8.0,
                                            9.0, 10.0, 11.0, 12.0, 13.0, 14.0, 15.0, 16.0};
// A shape of four points repeats on a rising trend, with lows such as 99.033, 108.999 and 118.375.
inline const std::vector<double> kValuesA = {106.691, 100.034, 99.033,  110.908, 114.211, 110.502,
                                             108.999, 118.745, 126.018, 121.1,   118.375, 130.328,
                                             135.505, 130.239, 128.757, 139.047};
// The last two targets lie between and before the data. Target -3 has the seasonal phase of 17, so
// its forecast is 141.563 - 19 * 2.3147 + 0.8216 = 98.405.
inline const std::vector<double> kTargetsA = {17.0, 18.0, 19.0, 20.0, 21.0, 10.5, -3.0};
inline const EtsExpectation kExpectedA = {
    0.8901547132827379,
    0.1307072940553481,
    0.004367393293057605,
    141.56296112712585,
    2.314729719407546,
    {144.69925899595663, 137.9043162449838, 136.7576500581903, 148.490382984722, 153.9581778735868,
     120.54384334942719, 98.4046646078057},
    {1.4482463181442602, 2.054801335895526, 2.620426562205812, 3.1760800468385044,
     3.737166946597434, 4.302379580583854, 4.878658139149108}};
// The first three entries repeat alpha, beta and gamma of kExpectedA and the seventh repeats its
// first standard error, so they must change together.
inline const std::vector<double> kStatisticsA = {
    0.8901547132827379,   0.1307072940553481, 0.004367393293057605, 0.18426710897281404,
    0.008856061892693024, 1.0672505262226757, 1.4482463181442602,   1.0};
inline const std::vector<double> kTimesB = {
    0.0,  2.0,  4.0,  6.0,  8.0,  10.0, 12.0, 14.0, 16.0, 18.0, 20.0, 22.0, 24.0, 26.0, 28.0,
    30.0, 32.0, 34.0, 36.0, 38.0, 40.0, 42.0, 44.0, 46.0, 48.0, 50.0, 52.0, 54.0, 56.0, 58.0};
inline const std::vector<double> kValuesB = {
    50.277, 59.022, 59.397, 50.137, 43.365, 42.917, 51.606, 61.775, 61.038, 51.975,
    44.137, 43.496, 54.125, 62.352, 62.489, 55.036, 45.314, 46.707, 54.368, 64.029,
    64.058, 57.031, 48.823, 48.075, 57.62,  66.07,  66.744, 57.724, 48.886, 49.138};
// Counted in points, not time units: with times 2 apart the shape returns after 12.
inline constexpr double kPeriodB = 6.0;
inline const EtsExpectation kExpectedB = {
    0.8901547132827379,
    0.1307072940553481,
    0.004367393293057605,
    57.76144976362969,
    0.1697008734654058,
    {57.83358044436035, 66.50197963315865, 66.79867229789448},
    {1.123101998660599, 1.593479961441793, 2.0321172389568027}};
inline const std::vector<double> kTimesC = {0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0};
inline const std::vector<double> kValuesC = {3.0, 4.1, 5.3, 5.9, 7.2, 8.1, 8.8, 10.2, 11.0, 11.9};
// With gamma 0 a forecast is level + h * trend: 11.9076 + 0.9480 = 12.8556 for one step, and three
// steps give 14.7517.
inline const EtsExpectation kExpectedC = {0.8901547132827379,
                                          0.1307072940553481,
                                          0.0,
                                          11.907607636295229,
                                          0.9480231992128997,
                                          {12.855630835508128, 14.751677233933927},
                                          {0.4218834134164331, 0.5985767687578546}};
// The least-squares line through the C points at times 10 and 12; its slope is 81.25 / 82.5, so
// the first is 7.55 + 5.5 * 0.98485 = 12.9667.
inline const std::vector<double> kLinearForecastC = {12.966666666666667, 14.936363636363637};
inline const std::vector<double> kLinearErrorsC = {0.10963668190985168, 0.14190750877537073};

}  // namespace kelvo::golden
