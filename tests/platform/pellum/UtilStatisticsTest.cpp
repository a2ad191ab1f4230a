/*
 * Checks the statistics functions against results that can be worked out by hand, then the summary
 * tables, the process capability measures and the conversions between numbers, texts, lists and
 * frames. The cases share no state beyond the NaN constant: each builds its own short lists or
 * frames, calls the function and compares the result. Exact comparison is used where the
 * arithmetic is exact, a tolerance or a comparison of doubles where rounding enters. Bad input
 * shows up in two ways that callers must tell apart, as a NaN result or as an exception.
 */
#include "platform/pellum/Convert.h"
#include "platform/pellum/DataFrame.h"
#include "platform/pellum/DataFrameElement.h"
#include "platform/pellum/UtilForecastErrors.h"
#include "platform/pellum/UtilMatrixStatistics.h"
#include "platform/pellum/UtilSixSigma.h"
#include "platform/pellum/UtilStatistics.h"
#include "platform/pellum/UtilSummaries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Vexaro;

namespace {
const double kNaN = std::numeric_limits<double>::quiet_NaN();
}

// An empty list has a sum of 0 and NaN for its averages and spreads, but a function that must hand
// back an element or an index has nothing to return and throws. The mean squared error of two
// empty lists throws as well, although the mean of one is NaN.
TEST(UtilStatistics, EmptyListsGiveNaNStatisticsAndRefuseExtremesAndModes) {
  const Vector none;
  for (double statistic :
       {Util::mean(none), Util::median(none), Util::variance(none), Util::skewness(none),
        Util::kurtosis(none), Util::percentile(none, 0.5), Util::meanAbsDeviation(none),
        Util::entropy(none), Util::sigmaCP(none, 0, 1)}) {
    EXPECT_TRUE(std::isnan(statistic));
  }
  EXPECT_EQ(Util::sum(none), 0.0);
  EXPECT_THROW(Util::maxValue(none), Exception);
  EXPECT_THROW(Util::minIndex(IntVector()), Exception);
  EXPECT_THROW(Util::mode(none), Exception);
  EXPECT_THROW(Util::mode(StringVector()), Exception);
  EXPECT_THROW(Util::meanSquaredError(none, none), Exception);
}

TEST(UtilStatistics, NaNFlowsThroughSumsUnlessSkippedAndNeverWinsAnExtreme) {
  // The NaN stands before the 7, so a search that took NaN as its best value so far would never
  // leave it, as comparisons with NaN are false. The right maximum is at index 3.
  const Vector values{3.0, kNaN, -HUGE_VAL, 7.0};
  EXPECT_TRUE(std::isnan(Util::sum(values)));
  EXPECT_EQ(Util::sum(Vector{1.0, kNaN, 2.5}, true), 3.5);
  EXPECT_EQ(Util::absSum(Vector{-1.0, kNaN, 2.5}, true), 3.5);
  EXPECT_EQ(Util::maxValue(values), 7.0);
  EXPECT_EQ(Util::maxIndex(values), 3u);
  EXPECT_EQ(Util::minValue(values), -HUGE_VAL);
  EXPECT_EQ(Util::countNaN(values), 1);
  EXPECT_EQ(Util::countInfinity(values), 1);
  EXPECT_EQ(Util::countNaNInfinity(values), 2);
  EXPECT_TRUE(std::isnan(Util::mean(values)));
}

TEST(UtilStatistics, ModesAndOrderStatistics) {
  EXPECT_EQ(Util::mode(Vector{1, 2, 2, 3, 3}), 2.0);
  // No value repeats here, so the narrowest half decides: of the pairs 1 2, 2 4 and 4 8 the first
  // is the closest, and its middle is 1.5.
  EXPECT_EQ(Util::mode(Vector{1, 2, 4, 8}), 1.5);  // half-sample mode
  // Ties are settled differently by type. Among integers 5 and 1 both occur twice and the smaller
  // wins, although 5 comes first; among texts b wins over a, which sorts before it.
  EXPECT_EQ(Util::mode(IntVector{5, 1, 5, 1, 9}), 1);
  EXPECT_EQ(Util::mode(StringVector{L"b", L"a", L"a", L"b", L"c"}), L"b");
  EXPECT_EQ(Util::median(IntVector{4, 1, 3, 2}), 2.5);
  // The percentile interpolates between neighbours: position (4 - 1) * 0.5 = 1.5 lies halfway
  // between the 2 and the 3. A level above 1 gives NaN, not an exception.
  EXPECT_EQ(Util::percentile(Vector{1, 2, 3, 4}, 0.5), 2.5);
  EXPECT_TRUE(std::isnan(Util::percentile(Vector{1, 2}, 1.1)));
  // An integer sum must itself fit an int: the first total is just inside the range, the second is
  // one past it and throws instead of wrapping round.
  EXPECT_EQ(Util::sum(IntVector{2147483647, -1}), 2147483646);
  EXPECT_THROW(Util::sum(IntVector{2147483647, 1}), Exception);
}

// A list past 2 MiB is selected in on a working copy of its own memory
// kind; the caller's list keeps its order. The values are a permutation of
// 0 .. n - 1, so the percentile at (n - 1) p is (n - 1) p.
TEST(UtilStatistics, PercentileOfALargeListLeavesItAsItWas) {
  const std::size_t n = 1'000'003;
  Vector values(n);
  // 7919 shares no factor with n, so i * 7919 modulo n takes each value from 0 to n - 1 once, in
  // scattered order.
  for (std::size_t i = 0; i < n; ++i) values.items()[i] = static_cast<double>((i * 7919) % n);
  const std::vector<double> before = values.items();
  // The position is 1,000,002 * 0.25 = 250,000.5, so the result is the middle of two neighbours
  // and both of them must be selected correctly.
  EXPECT_EQ(Util::percentile(values, 0.25), 250000.5);
  EXPECT_EQ(Util::percentile(values, 1.0), 1'000'002.0);
  EXPECT_EQ(values.items(), before);
}

// These functions pair the elements by position, so a list without partners for its last elements
// is refused and not cut to the shorter length.
TEST(UtilStatistics, UnequalListsThrow) {
  const Vector two{1, 2}, three{1, 2, 3};
  EXPECT_THROW(Util::weightedMean(two, three), Exception);
  EXPECT_THROW(Util::covariance(two, three), Exception);
  EXPECT_THROW(Util::jointEntropy(two, three), Exception);
  EXPECT_THROW(Util::sumOfSquaredErrors(two, three), Exception);
  EXPECT_THROW(Util::residualSumOfSquares(two, three), Exception);
}

TEST(UtilStatistics, ForecastErrorsLeaveOutNaNPairsOnlyWhenAsked) {
  // The NaN pair falls out as a whole, its forecast included. The errors left are 0, 1 and 2, with
  // squares adding up to 5 and a plain sum of 3.
  const Vector actual{1, 2, kNaN, 4}, forecast{1, 1, 1, 2};
  EXPECT_TRUE(std::isnan(Util::sumOfSquaredErrors(actual, forecast)));
  EXPECT_EQ(Util::sumOfSquaredErrors(actual, forecast, true), 5.0);
  // With a single list the values are taken as the errors themselves: 0 + 1 + 4 = 5.
  EXPECT_EQ(Util::sumOfSquaredErrors(Vector{0, 1, 2}), 5.0);
  EXPECT_EQ(Util::cumulativeForecastError(actual, forecast, true), 3.0);
  // The sum of the errors, 3, is divided by their mean absolute size, (1 + 1 + 3) / 3.
  EXPECT_EQ(Util::trackingSignalError(Vector{1, -1, 3}), 3.0 / (5.0 / 3.0));
}

TEST(UtilStatistics, ResidualSumOfSquaresOfExactAndNoisyFits) {
  // The points lie on y = 2 x + 1, so the default fit, which has an intercept, leaves only
  // rounding error.
  EXPECT_NEAR(Util::residualSumOfSquares(Vector{1, 2, 3, 4}, Vector{3, 5, 7, 9}), 0.0, 1e-24);
  // Through the origin: sum y^2 - (sum x y)^2 / sum x^2 = 164 - 70^2 / 30.
  EXPECT_NEAR(Util::residualSumOfSquares(Vector{1, 2, 3, 4}, Vector{3, 5, 7, 9}, false), 2.0 / 3.0,
              1e-12);
  // The values fill the matrix column by column, so x is {1, 2, 3, 4} and the last column is y.
  // The fit leaves 0.2, -0.1, -0.4 and 0.3, whose squares add up to 0.3.
  const Matrix data(4, 2, Vector{1, 2, 3, 4, 3, 5, 7, 10});
  EXPECT_NEAR(Util::residualSumOfSquares(data), 0.3, 1e-12);  // y = 0.5 + 2.2 x
  EXPECT_THROW(Util::residualSumOfSquares(Matrix(2, 1, Vector{1, 2}), Vector{1, 2}), Exception);
}

TEST(UtilStatistics, MatrixFormsWorkOnColumnsRowsAndAllElements) {
  const Matrix m(3, 2, Vector{1, 5, 3, 6, 2, 4});  // columns {1, 5, 3} and {6, 2, 4}
  EXPECT_EQ(Util::sumColumns(m), (Vector{9, 12}));
  EXPECT_EQ(Util::sumRows(m), (Vector{7, 7, 7}));
  EXPECT_EQ(Util::indexesOfColMax(m), (IntVector{1, 0}));
  EXPECT_EQ(Util::indexesOfRowMin(m), (IntVector{0, 1, 0}));
  EXPECT_EQ(Util::mean(m), 3.5);
  EXPECT_EQ(Util::SST(m), 17.5);
  // Each column has squared deviations of 8 in total. The default divides by n - 1, giving sqrt(8
  // / 2) = 2; passing false divides by n = 3.
  EXPECT_EQ(Util::stdDeviationColumns(m), (Vector{2.0, 2.0}));
  EXPECT_NEAR(Util::stdDeviationColumns(m, false).items()[0], std::sqrt(8.0 / 3.0), 1e-15);
  // The second column is 7 minus the first, hence a correlation of -1.
  EXPECT_NEAR(Util::correlation(m)(0, 1), -1.0, 1e-15);
  EXPECT_EQ(Util::maxIndex(m(Util::All(), 1)), 0);
}

TEST(UtilSummaries, TablesOfEachNumericColumnWithTheGivenParameters) {
  DataFrame frame;
  frame.append(DataFrameColumn(L"x", Vector{8, 9, 10, 11, 12}));
  frame.append(DataFrameColumn(L"name", StringVector{L"a", L"b", L"c", L"d", L"e"}));
  // The two numbers are how many standard deviations the lower and the upper bound lie from the
  // mean. The text column gets no column in the summary.
  const DataFrame summary = Util::advancedSummary(frame, 1.0, 3.0);
  ASSERT_EQ(summary.getNumCols(), 1u);
  const Vector x = summary(Util::All(), std::size_t{0}).toDoubleVector();
  const double s = std::sqrt(2.5);
  EXPECT_EQ(x.items()[0], 5.0);
  EXPECT_DOUBLE_EQ(x.items()[8], 10.0 - s);      // Lower bound
  EXPECT_DOUBLE_EQ(x.items()[9], 10.0 + 3 * s);  // Upper bound
  const DataFrame sigma = Util::sixSigmaSummary(frame(Util::All(), std::size_t{0}));
  const Vector measures = sigma(Util::All(), std::size_t{0}).toDoubleVector();
  EXPECT_DOUBLE_EQ(measures.items()[0], 8.2);   // LSL at the 5th percentile
  EXPECT_DOUBLE_EQ(measures.items()[1], 11.8);  // USL at the 95th
  EXPECT_DOUBLE_EQ(measures.items()[11], 10.0 + 6 * s);
  const DataFrame levels = Util::percentilesDF(Vector{1, 2, 3, 4, 5});
  EXPECT_EQ(levels.getRowNames().items().front(), L"P0");
  EXPECT_EQ(levels.getRowNames().items().back(), L"P100");
  EXPECT_EQ(levels(Util::All(), std::size_t{0}).toDoubleVector(),
            Util::percentiles(Vector{1, 2, 3, 4, 5}));
  EXPECT_EQ(Util::percentiles(frame).getNumCols(), 1u);
  // A frame without a numeric column throws; it does not give an empty summary.
  DataFrame texts;
  texts.append(DataFrameColumn(L"name", StringVector{L"a"}));
  EXPECT_THROW(Util::advancedSummary(texts), Exception);
}

TEST(UtilSixSigma, LimitsCompletedFromPercentilesAndEdgeValues) {
  const Vector v{8, 9, 10, 11, 12};
  EXPECT_DOUBLE_EQ(Util::sigmaCP(v, 4, 16), 12.0 / 6.0 / std::sqrt(2.5));
  // A NaN limit brings in the 5th and 95th percentiles for both sides: the infinite upper limit
  // here and the 0.0 in the next case are replaced as well.
  EXPECT_DOUBLE_EQ(Util::sigmaCP(v, kNaN, HUGE_VAL), Util::sigmaCP(v, 8.2, 11.8));
  EXPECT_DOUBLE_EQ(Util::sigmaCP(v, 0.0, kNaN), Util::sigmaCP(v, 8.2, 11.8));
  // Without a NaN an infinite limit is kept, so the tolerance width and the result are infinite.
  EXPECT_EQ(Util::sigmaCP(v, 4, HUGE_VAL), HUGE_VAL);
  EXPECT_EQ(Util::sigmaK(v, 4, 16), 0.0);
  EXPECT_DOUBLE_EQ(Util::sigmaLowerBound(v, kNaN), 10.0 - 6 * std::sqrt(2.5));
  // The target 10 is the mean of the list, so there is no distance from the target to lower the
  // measure.
  EXPECT_DOUBLE_EQ(Util::sigmaCPM(v, 4, 16, 10), Util::sigmaCP(v, 4, 16));
  EXPECT_EQ(Util::sigmaSigmaLevel(v, -4, 24, 0), 5e6);  // defects below 1e-7
  EXPECT_TRUE(std::isnan(Util::sigmaSigmaLevel(v, -1000, 1000, 0)));  // none at all
  EXPECT_DOUBLE_EQ(Util::sigmaYield(v, 9, 12, 0.5) + Util::sigmaProbDefectShift(v, 9, 12, 0.5),
                   1.0);
  // The tail is taken at the low end; with three values at 0.95 it holds just the worst one.
  EXPECT_EQ(Util::conditionalValueAtRisk(Vector{-10, 0, 10}, 0.95), -10.0);
  // Gains and losses are each divided by the whole count: (1 + 3) / 3 and -1 / 3, not by the
  // number of gains or losses.
  EXPECT_DOUBLE_EQ(Util::expectedGain(Vector{-1, 1, 3}), 4.0 / 3.0);
  EXPECT_DOUBLE_EQ(Util::expectedLoss(Vector{-1, 1, 3}), -1.0 / 3.0);
}

TEST(ConvertNumbers, WholeNumbersOrAConversionFailure) {
  EXPECT_EQ(Convert::toInt(-2.9), -2);
  EXPECT_EQ(Convert::toInt(WString(L"-2147483648")), -2147483647 - 1);
  EXPECT_EQ(Convert::toDouble(WString(L"1e3")), 1000.0);
  EXPECT_EQ(Convert::toDouble(DataFrameElement::integer(7)), 7.0);
  // The two finite values are the first whole numbers outside the int range on either side.
  for (double bad : {kNaN, 2147483648.0, -2147483649.0, HUGE_VAL}) {
    EXPECT_THROW(Convert::toInt(bad), ConversionFailure) << bad;
  }
  // The whole text must be a number: trailing letters, a leading blank, a fraction and a value too
  // large for int each fail.
  for (const wchar_t* bad : {L"12x", L"", L"2.5", L" 3", L"99999999999"}) {
    EXPECT_THROW(Convert::toInt(WString(bad)), ConversionFailure) << bad;
  }
  EXPECT_THROW(Convert::toDouble(WString(L"1,5")), ConversionFailure);
  EXPECT_THROW(Convert::toInt(DataFrameElement::emptyElement()), ConversionFailure);
}

TEST(ConvertContainers, ListsFramesAndTextsConvertWholeOrFail) {
  EXPECT_EQ(Convert::toString(2.345, 2), L"2.35");
  EXPECT_EQ(Convert::toString(-1.0, 0), L"-1");
  // A negative number of decimals asks for the plain text of the value without fixed rounding.
  EXPECT_EQ(Convert::toString(0.1, -1), L"0.1");
  EXPECT_EQ(Convert::toDoubleVector(StringVector{L"1.5", L"-2"}), (Vector{1.5, -2}));
  EXPECT_THROW(Convert::toDoubleVector(StringVector{L"1.5", L"x"}), ConversionFailure);
  EXPECT_THROW(Convert::toIntVector(Vector{1.0, kNaN}), ConversionFailure);
  EXPECT_EQ(Convert::toStringVector(IntVector{-3, 40}), (StringVector{L"-3", L"40"}));
  const DataFrame frame = Convert::toDataFrame(Vector{1, 2});
  ASSERT_EQ(frame.getNumCols(), 1u);
  EXPECT_EQ(frame(Util::all, std::size_t{0}).getColName(), L"Col1");
  DataFrame two = frame;
  two.append(DataFrameColumn(L"b", IntVector{3, 4}));
  // The cells are strung together column after column, so a frame of two columns gives 1, 2 and
  // then 3, 4.
  EXPECT_EQ(Convert::toDoubleVector(two), (Vector{1, 2, 3, 4}));
  EXPECT_EQ(Convert::toIntVector(two), (IntVector{1, 2, 3, 4}));
}
