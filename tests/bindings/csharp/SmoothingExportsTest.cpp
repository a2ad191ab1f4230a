/*
 * Checks that smoothing and time-series analyses give the right numbers, results and error reports
 * when called through flat exported functions. The tests build columns and frames in C++, pass
 * their addresses to the exports and compare the returned frames column by column. An estimator is
 * fitted to make a model, and the model then forecasts, smooths or measures errors. Estimators and
 * models go back through their delete exports, while returned frames are held in unique_ptr. A
 * refused call gives null and adds an entry to reports(); entries add up during a test, so the
 * expected counts depend on the order of the calls.
 */
#include "bindings/csharp/FrameNumbers.h"
#include "bindings/csharp/RecordingCallbacks.h"
#include "bindings/csharp/generated/SmoothingTimeseriesExports.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Vexaro;

namespace {

// Ten values with the sum 188 and so the mean 18.8. The expected numbers in the tests are tied to
// these values and to their order.
DataFrameColumn referenceSeries() {
  return DataFrameColumn(L"sales", Vector{12, 15, 14, 18, 17, 21, 19, 24, 22, 26});
}

// Wraps one column for the overloads that take a DataFrame, so that both input forms can run on
// the same data.
DataFrame seriesFrameOf(const DataFrameColumn& column) {
  DataFrame frame;
  frame.append(column);
  return frame;
}

}  // namespace

class SmoothingExports : public RecordingCallbacks {};

// The expected values come from tests/bindings/csharp/reference/
// smoothing-reference.py (NumPy and SciPy) on the same series.
TEST_F(SmoothingExports, SeriesAnalysesAgreeWithNumPyAndSciPy) {
  const DataFrameColumn series = referenceSeries();
  const DataFrame frame = seriesFrameOf(series);
  // Lags 0 to 4, with the full length 10 as the divisor at each lag. The squared deviations from
  // 18.8 sum to 181.6 and give 18.16; the nine lag-1 products sum to 86.56 and give 8.656, not
  // 86.56 / 9.
  const std::unique_ptr<DataFrame> covariance(
      CSharp_Vexaro_TimeSeries_Estimator_autocovariance__SWIG_0(&series, 4, 0));
  expectNumbersNear(frameColumn(*covariance, L"autocovariance"),
                    {18.16, 8.656, 9.172, 0.068, 0.884}, 1e-12);
  // Each value is the autocovariance at its lag divided by the one at lag 0, so the list starts
  // with 1 and goes on with 8.656 / 18.16 = 0.47665.
  const std::unique_ptr<DataFrame> acf(
      CSharp_Vexaro_TimeSeries_Estimator_autocorrelation__SWIG_1(&frame, 4, 0));
  expectNumbersNear(
      frameColumn(*acf, L"autocorrelation"),
      {1, 0.47665198237885453, 0.5050660792951541, 0.00374449339207049, 0.04867841409691628},
      1e-14);
  const std::unique_ptr<DataFrame> pacf(
      CSharp_Vexaro_TimeSeries_Estimator_partialAutocorrelation__SWIG_0(&series, 4, 0));
  expectNumbersNear(
      frameColumn(*pacf, L"partialAutocorrelation"),
      {0.47665198237885453, 0.3595599491333381, -0.4782644544306741, 0.03760622611450166}, 1e-13);
  // Partial values start at lag 1, where they equal the plain autocorrelation, so a maximum lag of
  // 4 gives four rows and not five.
  expectNumbersNear(frameColumn(*pacf, L"lag"), {1, 2, 3, 4}, 0);
  // One plain difference and one difference at distance 2 cost three values, so ten become seven.
  // The plain differences start 3, -1, 4, -1, and the second pass gives 4 - 3 = 1 and -1 - (-1) =
  // 0.
  const std::unique_ptr<DataFrame> seasonal(
      CSharp_Vexaro_TimeSeries_Estimator_difference__SWIG_0(&series, 1, 1, 2));
  expectNumbersNear(frameColumn(*seasonal, L"sales"), {1, 0, 0, -1, 1, 0, -1}, 1e-12);
  const std::unique_ptr<DataFrame> once(
      CSharp_Vexaro_TimeSeries_Estimator_difference__SWIG_3(&frame, 1));
  expectNumbersNear(frameColumn(*once, L"sales"), {3, -1, 4, -1, 4, -2, 5, -2, 4}, 0);
  EXPECT_TRUE(reports().exceptions.empty());
  // Lags beyond the series and a negative order are refused.
  EXPECT_EQ(CSharp_Vexaro_TimeSeries_Estimator_autocorrelation__SWIG_0(&series, 10, 0), nullptr);
  EXPECT_EQ(CSharp_Vexaro_TimeSeries_Estimator_difference__SWIG_2(&series, -1), nullptr);
  EXPECT_EQ(reports().exceptions.size(), 2u);
}

TEST_F(SmoothingExports, ExponentialModelRerunsItsRecursionWithIntervals) {
  auto* estimator = CSharp_new_Vexaro_Smoothing_Exponential_Estimator__SWIG_0();
  // The setter returns the object it was given, so the result is no second object to delete.
  EXPECT_EQ(CSharp_Vexaro_Smoothing_Exponential_Estimator_setLevelParam(estimator, 0.3), estimator);
  const DataFrameColumn series = referenceSeries();
  auto* model = CSharp_Vexaro_Smoothing_Exponential_Estimator_fit__SWIG_1(estimator, &series);
  ASSERT_TRUE(model);
  EXPECT_EQ(CSharp_Vexaro_Smoothing_Exponential_Model_getLevelParam(model), 0.3);
  EXPECT_EQ(CSharp_Vexaro_Smoothing_Exponential_Model_setNumForecasts(model, 3), model);
  EXPECT_EQ(CSharp_Vexaro_Smoothing_Exponential_Model_setConfidenceLevel(model, 0.9), model);
  const std::unique_ptr<DataFrame> forecast(
      CSharp_Vexaro_Smoothing_Exponential_Model_forecast__SWIG_1(model, &series));
  ASSERT_TRUE(forecast);
  // The last fitted value 20.28248427 plus 0.3 of its distance to 26, about 1.71525, gives this
  // final level. The model has no trend, so all three steps forecast the same number.
  const double level = 21.997738989;
  expectNumbersNear(frameColumn(*forecast, L"forecast"), {level, level, level}, 1e-12);
  // The ten one-step errors, the first being 0, have a root mean square of about 3.914. Times
  // 1.645, the normal factor for a two-sided 90% interval, that gives 6.438 for the first step.
  // Step h scales it by the square root of h: 9.104 for h = 2 and 11.151 for h = 3.
  expectNumbersNear(
      frameColumn(*forecast, L"upper"),
      {level + 6.437852751389666, level + 9.104498673576213, level + 11.150688057053989}, 1e-9);
  // A fitted value is the level before its own row is taken in. The level starts at 12, and each
  // row moves it by 0.3 of the error: 12 + 0.3 * (15 - 12) = 12.9, then 12.9 + 0.3 * (14 - 12.9) =
  // 13.23.
  const std::unique_ptr<DataFrame> fitted(
      CSharp_Vexaro_Smoothing_Exponential_Model_transform__SWIG_1(model, &series));
  expectNumbersNear(
      frameColumn(*fitted, L"fitted"),
      {12, 12, 12.9, 13.23, 14.661, 15.3627, 17.05389, 17.637723, 19.5464061, 20.28248427}, 1e-12);
  // A confidence level of 1 has no interval and is refused.
  EXPECT_EQ(CSharp_Vexaro_Smoothing_Exponential_Model_setConfidenceLevel(model, 1.0), nullptr);
  // The refused setter leaves the earlier level in force.
  EXPECT_EQ(CSharp_Vexaro_Smoothing_Exponential_Model_getConfidenceLevel(model), 0.9);
  EXPECT_EQ(reports().exceptions.size(), 1u);
  CSharp_delete_Vexaro_Smoothing_Exponential_Model(model);
  CSharp_delete_Vexaro_Smoothing_Exponential_Estimator(estimator);
}

TEST_F(SmoothingExports, BothFitsGiveSeparatelyOwnedModels) {
  auto* estimator = CSharp_new_Vexaro_Smoothing_DoubleExponential_Estimator__SWIG_0();
  // The flag crosses as an integer, and 2 reads back as 1: it is kept as on or off, not as the
  // number passed.
  EXPECT_EQ(CSharp_Vexaro_Smoothing_DoubleExponential_Estimator_setOptimize(estimator, 2),
            estimator);
  EXPECT_EQ(CSharp_Vexaro_Smoothing_DoubleExponential_Estimator_getOptimize(estimator), 1u);
  // Switched off before fitting, so the parameters stay at the 0.5 that is read back below from
  // both the model and the estimator.
  CSharp_Vexaro_Smoothing_DoubleExponential_Estimator_setOptimize(estimator, 0);
  const DataFrameColumn series = referenceSeries();
  const DataFrame frame = seriesFrameOf(series);
  auto* first = CSharp_Vexaro_Smoothing_DoubleExponential_Estimator_fit__SWIG_1(estimator, &series);
  auto* second = CSharp_Vexaro_Smoothing_DoubleExponential_Estimator_fit__SWIG_2(estimator, &frame);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  // The second model has to forecast after the first is deleted, which works only if two fits of
  // one estimator share no model.
  CSharp_delete_Vexaro_Smoothing_DoubleExponential_Model(first);
  const std::unique_ptr<DataFrame> forecast(
      CSharp_Vexaro_Smoothing_DoubleExponential_Model_forecast__SWIG_2(second, &frame));
  ASSERT_TRUE(forecast);
  EXPECT_EQ(CSharp_Vexaro_Smoothing_DoubleExponential_Model_getTrendParam(second), 0.5);
  CSharp_delete_Vexaro_Smoothing_DoubleExponential_Model(second);
  EXPECT_EQ(CSharp_Vexaro_Smoothing_DoubleExponential_Estimator_getLevelParam(estimator), 0.5);
  // Holt-Winters with multiplicative seasons alone cannot fit its parameters.
  auto* seasonal = CSharp_new_Vexaro_Smoothing_MulHoltWinters_Estimator__SWIG_0();
  EXPECT_EQ(CSharp_Vexaro_Smoothing_MulHoltWinters_Estimator_setOptimize(seasonal, 1), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Smoothing_MulHoltWinters_Estimator_getOptimize(seasonal), 0u);
  EXPECT_EQ(reports().exceptions.size(), 1u);
  CSharp_delete_Vexaro_Smoothing_MulHoltWinters_Estimator(seasonal);
  CSharp_delete_Vexaro_Smoothing_DoubleExponential_Estimator(estimator);
}

TEST_F(SmoothingExports, ErrorMeasuresCheckBothFramesOnce) {
  auto* model = CSharp_new_Vexaro_Smoothing_MovingAverage_Model__SWIG_0();
  // The two columns have different names and are still compared with each other, so names need not
  // match.
  const DataFrame actual = seriesFrameOf(DataFrameColumn(L"a", Vector{10, 20, 40}));
  const DataFrame predicted = seriesFrameOf(DataFrameColumn(L"p", Vector{12, 18, 30}));
  // With both frames null only the first one is reported, so these two calls leave two entries and
  // not three. They go to argumentNull; the exceptions count of 1 at the end belongs to the
  // unequal lengths alone.
  EXPECT_EQ(CSharp_Vexaro_Smoothing_MovingAverage_Model_errorMeasures(model, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(CSharp_Vexaro_Smoothing_MovingAverage_Model_errorMeasures(model, &actual, nullptr),
            nullptr);
  EXPECT_EQ(reports().argumentNull,
            std::vector<std::string>(2, "Vexaro::DataFrame const & type is null"));
  const std::unique_ptr<DataFrame> measures(
      CSharp_Vexaro_Smoothing_MovingAverage_Model_errorMeasures(model, &actual, &predicted));
  ASSERT_TRUE(measures);
  // Errors -2, 2, 10: MSE 36, MAE 14/3, MAPE (20% + 10% + 25%) / 3.
  expectNumbersNear(frameColumn(*measures, L"MSE"), {36}, 1e-12);
  expectNumbersNear(frameColumn(*measures, L"MAE"), {14.0 / 3}, 1e-12);
  expectNumbersNear(frameColumn(*measures, L"MAPE"), {55.0 / 3}, 1e-12);
  const DataFrame shorter = seriesFrameOf(DataFrameColumn(L"p", Vector{12, 18}));
  EXPECT_EQ(CSharp_Vexaro_Smoothing_MovingAverage_Model_errorMeasures(model, &actual, &shorter),
            nullptr);
  EXPECT_EQ(reports().exceptions.size(), 1u);
  CSharp_delete_Vexaro_Smoothing_MovingAverage_Model(model);
}

TEST_F(SmoothingExports, ArimaFitsAndItsModelCopies) {
  EXPECT_EQ(CSharp_new_Vexaro_TimeSeries_Model__SWIG_0(nullptr), nullptr);
  EXPECT_EQ(reports().argumentNull,
            std::vector<std::string>{"Vexaro::TimeSeries::Model const & type is null"});
  auto* estimator = CSharp_new_Vexaro_TimeSeries_Estimator__SWIG_0();
  EXPECT_EQ(CSharp_Vexaro_TimeSeries_Estimator_setDifference(estimator, 1), estimator);
  EXPECT_EQ(CSharp_Vexaro_TimeSeries_Estimator_getDifference(estimator), 1);
  const DataFrameColumn series = referenceSeries();
  auto* model = CSharp_Vexaro_TimeSeries_Estimator_fit__SWIG_1(estimator, &series);
  ASSERT_NE(model, nullptr);
  // The source is deleted right after the copy is made, so the reads below work only if the copy
  // holds its own orders and coefficients.
  auto* copy = CSharp_new_Vexaro_TimeSeries_Model__SWIG_0(model);
  CSharp_delete_Vexaro_TimeSeries_Model(model);
  EXPECT_EQ(CSharp_Vexaro_TimeSeries_Model_getAutoRegressiveOrder(copy), 1);
  EXPECT_EQ(CSharp_Vexaro_TimeSeries_Model_getDifference(copy), 1);
  const std::unique_ptr<Vector> ar(
      CSharp_Vexaro_TimeSeries_Model_getAutoRegressiveCoefficients(copy));
  ASSERT_EQ(ar->size(), 1u);
  // An autoregressive process of order 1 is stationary only if its coefficient lies strictly
  // between -1 and 1.
  EXPECT_LT(std::abs((*ar)[0]), 1.0);
  const std::unique_ptr<DataFrame> forecast(
      CSharp_Vexaro_TimeSeries_Model_forecast__SWIG_1(copy, &series));
  // No number of forecasts was set, and the result is a single step.
  EXPECT_EQ(frameColumn(*forecast, L"forecast").size(), 1u);
  EXPECT_TRUE(reports().exceptions.empty());
  CSharp_delete_Vexaro_TimeSeries_Model(copy);

  // The setter accepts a seasonal difference without a period; the missing period is noticed only
  // by fit.
  EXPECT_EQ(CSharp_Vexaro_TimeSeries_Estimator_setSeasonalDifference(estimator, 2), estimator);
  EXPECT_EQ(CSharp_Vexaro_TimeSeries_Estimator_fit__SWIG_1(estimator, &series), nullptr);
  EXPECT_EQ(reports().exceptions,
            std::vector<std::string>{"Seasonal ARIMA orders need a \"period\" of at least 2."});
  // Made from the estimator after the refused fit. The 2 in its text shows that neither the
  // failure nor the copying lost the setting.
  auto* settings = CSharp_new_Vexaro_TimeSeries_Estimator__SWIG_1(estimator);
  const std::unique_ptr<WString> text(CSharp_Vexaro_TimeSeries_Estimator_toKelvo(settings));
  EXPECT_NE(text->find(L"\"seasonalDifference\":2"), std::wstring::npos);
  CSharp_delete_Vexaro_TimeSeries_Estimator(settings);
  CSharp_delete_Vexaro_TimeSeries_Estimator(estimator);
}
