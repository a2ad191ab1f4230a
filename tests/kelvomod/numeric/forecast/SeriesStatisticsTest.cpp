/*
 * Checks the error measures and the fitted line on series small enough to work out by hand, then
 * the inputs for which a plain formula would divide by zero.
 */
#include "kelvomod/numeric/forecast/SeriesStatistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kelvo {
namespace {

// Hand-computed values for y = (1, 3, 2, 6) against f = (2, 2, 2, 4) on t = (0, 1, 2, 3).
TEST(SeriesStatisticsTest, FitErrorsAndTheLeastSquaresLine) {
  const std::vector<double> t{0, 1, 2, 3}, y{1, 3, 2, 6}, f{2, 2, 2, 4};
  EXPECT_DOUBLE_EQ(seriesMean(y), 3.0);
  EXPECT_DOUBLE_EQ(seriesVariance(t), 5.0 / 3.0);
  EXPECT_DOUBLE_EQ(seriesCovariance(t, y), 7.0 / 3.0);  // (25 - 4 * 1.5 * 3) / 3
  const LinearFit line = linearRegression(t, y);
  EXPECT_DOUBLE_EQ(line.slope, 1.4);
  EXPECT_DOUBLE_EQ(line.intercept, 0.9);
  EXPECT_DOUBLE_EQ(sumSquaredErrors(y, f), 6.0);
  EXPECT_DOUBLE_EQ(meanSquaredError(y, f), 1.5);
  EXPECT_DOUBLE_EQ(rootMeanSquaredError(y, f), std::sqrt(1.5));
  EXPECT_DOUBLE_EQ(meanAbsoluteError(y, f), 1.0);
  // The absolute errors average 4 / 4 and the steps of y, 2 + 1 + 4, average 7 / 3, so the ratio
  // is 3 / 7.
  EXPECT_DOUBLE_EQ(meanAbsoluteScaledError(y, f), 0.75 * 4.0 / 7.0);
  EXPECT_DOUBLE_EQ(smapeError(y, f), 2.0 * (1.0 / 3 + 1.0 / 5 + 0.0 + 2.0 / 10) / 4.0);
  EXPECT_DOUBLE_EQ(timelineStep(t), 1.0);
}

TEST(SeriesStatisticsTest, DegenerateSeries) {
  const std::vector<double> one{4.0}, flat{2.0, 2.0, 2.0}, y{1.0, 5.0, 9.0};
  // One value leaves n - 1 = 0 as divisor; the result is 0, not NaN.
  EXPECT_EQ(seriesCovariance(one, one), 0.0);
  const LinearFit line = linearRegression(flat, y);  // constant timeline: slope 0
  EXPECT_EQ(line.slope, 0.0);
  // With slope 0 the line is the mean of y, 15 / 3.
  EXPECT_EQ(line.intercept, 5.0);
}

}  // namespace
}  // namespace kelvo
