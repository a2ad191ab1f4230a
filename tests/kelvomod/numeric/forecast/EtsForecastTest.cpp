/*
 * Checks exponential smoothing forecasts, season detection, derived statistics and a straight-line
 * forecast against stored reference numbers and hand-computable cases. Results come back through
 * output arguments while the return value carries a status, so a test asserts kEtsOk before it
 * reads what was written. Reference comparisons are relative, mostly at 1e-12, whereas agreement
 * between two routes through the same calculation is tested with exact equality. The last two
 * tests turn to refused inputs and to series at the limits of what can be fitted.
 */
#include "kelvomod/numeric/forecast/EtsForecast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kelvomod/numeric/special/ErrorFunctions.h"
#include "tests/kelvomod/numeric/NumericTestSupport.h"
#include "tests/kelvomod/numeric/forecast/EtsReference.h"

namespace kelvo {
namespace {

// The size assertion guards the loop's indexing. Being fatal, it leaves only this helper, so the
// calling test still runs its remaining checks.
void expectModel(const EtsModel& model, const golden::EtsExpectation& expected) {
  EXPECT_REL_NEAR(model.alpha, expected.alpha, 1e-12);
  EXPECT_REL_NEAR(model.beta, expected.beta, 1e-12);
  EXPECT_REL_NEAR(model.gamma, expected.gamma, 1e-12);
  EXPECT_REL_NEAR(model.level, expected.level, 1e-12);
  EXPECT_REL_NEAR(model.trend, expected.trend, 1e-12);
  ASSERT_EQ(model.forecasts.size(), expected.forecasts.size());
  for (std::size_t i = 0; i < expected.forecasts.size(); ++i) {
    EXPECT_REL_NEAR(model.forecasts[i], expected.forecasts[i], 1e-12) << i;
    EXPECT_REL_NEAR(model.standardErrors[i], expected.standardErrors[i], 1e-12) << i;
  }
}

TEST(EtsForecastTest, SeasonalFitMatchesTheReferenceImplementation) {
  EtsModel model;
  ASSERT_EQ(fitEtsModel(golden::kTargetsA, golden::kValuesA, golden::kTimesA, 4, model), kEtsOk);
  expectModel(model, golden::kExpectedA);
  // A period of 4 must yield one index per position in the season, and fittedValues one entry per
  // observation.
  EXPECT_EQ(model.seasonalIndices.size(), 4u);
  EXPECT_EQ(model.fittedValues.size(), golden::kValuesA.size());
}

TEST(EtsForecastTest, DetectedSeasonAndNonSeasonalFit) {
  // Starting at -1 shows that the call itself wrote the detected period.
  double period = -1.0;
  ASSERT_EQ(detectSeasonality(golden::kValuesB, golden::kTimesB, period), kEtsOk);
  EXPECT_EQ(period, golden::kPeriodB);
  EtsModel model;
  ASSERT_EQ(fitEtsModel(std::vector<double>{60.0, 62.0, 64.0}, golden::kValuesB, golden::kTimesB, 1,
                        model),
            kEtsOk);
  expectModel(model, golden::kExpectedB);

  // The model already filled above is fitted again, now with two targets instead of three, so
  // results of the earlier fit must not linger. Period 0 leaves seasonalIndices empty.
  ASSERT_EQ(
      fitEtsModel(std::vector<double>{10.0, 12.0}, golden::kValuesC, golden::kTimesC, 0, model),
      kEtsOk);
  expectModel(model, golden::kExpectedC);
  EXPECT_TRUE(model.seasonalIndices.empty());
}

// Equality is exact, without tolerance: a parameter search that depended on random starts or on
// state left by an earlier call could fail here.
TEST(EtsForecastTest, RepeatedCallsGiveIdenticalParameters) {
  EtsModel first, second;
  ASSERT_EQ(fitEtsModel(golden::kTargetsA, golden::kValuesA, golden::kTimesA, 1, first), kEtsOk);
  ASSERT_EQ(fitEtsModel(golden::kTargetsA, golden::kValuesA, golden::kTimesA, 1, second), kEtsOk);
  EXPECT_EQ(first.alpha, second.alpha);
  EXPECT_EQ(first.beta, second.beta);
  EXPECT_EQ(first.gamma, second.gamma);
  EXPECT_EQ(first.forecasts, second.forecasts);
}

TEST(EtsForecastTest, OperationsBuiltOnTheFit) {
  std::vector<double> forecasts, errors, halfWidths;
  ASSERT_EQ(
      etsForecast(golden::kTargetsA, golden::kValuesA, golden::kTimesA, 4, forecasts, &errors),
      kEtsOk);
  EXPECT_EQ(forecasts, golden::kExpectedA.forecasts);
  // Null for the errors is accepted when only forecasts are wanted. The errors vector keeps the
  // first call's numbers, which the interval check below needs.
  ASSERT_EQ(
      etsForecast(golden::kTargetsA, golden::kValuesA, golden::kTimesA, 4, forecasts, nullptr),
      kEtsOk);
  ASSERT_EQ(etsConfidenceInterval(golden::kTargetsA, golden::kValuesA, golden::kTimesA, 4, 0.95,
                                  halfWidths),
            kEtsOk);
  ASSERT_EQ(halfWidths.size(), errors.size());
  // A two-sided 95% interval leaves 2.5% in each tail, hence the quantile at (1 + 0.95) / 2 =
  // 0.975.
  const double z = normalQuantileTail(0.975);
  for (std::size_t i = 0; i < errors.size(); ++i) EXPECT_EQ(halfWidths[i], z * errors[i]);
  // The first target's error is sqrt(mse) whatever its horizon; later ones grow.
  EXPECT_LT(errors[0], errors[1]);

  for (int code = 1; code <= 8; ++code) {
    // Reset for each code, so that a result left from the previous one cannot pass.
    double value = -1.0;
    ASSERT_EQ(etsStatistic(golden::kValuesA, golden::kTimesA, code, 4, value), kEtsOk) << code;
    EXPECT_REL_NEAR(value, golden::kStatisticsA[code - 1], 1e-12) << code;
  }
  double value = 0.0;
  // Codes just outside 1 to 8 share the status used for an invalid period.
  EXPECT_EQ(etsStatistic(golden::kValuesA, golden::kTimesA, 9, 4, value), kEtsPeriodOutOfRange);
  EXPECT_EQ(etsStatistic(golden::kValuesA, golden::kTimesA, 0, 4, value), kEtsPeriodOutOfRange);
}

TEST(EtsForecastTest, LinearForecastWithStandardErrors) {
  std::vector<double> forecasts, errors;
  ASSERT_EQ(linearForecast(std::vector<double>{10.0, 12.0}, golden::kValuesC, golden::kTimesC,
                           forecasts, &errors),
            kEtsOk);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_REL_NEAR(forecasts[i], golden::kLinearForecastC[i], 1e-14);
    EXPECT_REL_NEAR(errors[i], golden::kLinearErrorsC[i], 1e-13);
  }
  // Two values: the residuals vanish and n - 2 = 0, so 0/0.
  ASSERT_EQ(linearForecast(std::vector<double>{3.0}, std::vector<double>{1.0, 2.0},
                           std::vector<double>{1.0, 2.0}, forecasts, &errors),
            kEtsOk);
  // The line through (1, 1) and (2, 2) reaches 3 at time 3.
  EXPECT_EQ(forecasts[0], 3.0);
  EXPECT_TRUE(std::isnan(errors[0]));
  // A constant timeline gives slope 0.
  ASSERT_EQ(linearForecast(std::vector<double>{9.0}, std::vector<double>{1.0, 3.0},
                           std::vector<double>{5.0, 5.0}, forecasts, nullptr),
            kEtsOk);
  // With slope 0 the forecast is the mean of the values, (1 + 3) / 2 = 2, at whatever target.
  EXPECT_EQ(forecasts[0], 2.0);
}

// The target list is empty throughout, so these statuses come from the series, timeline and period
// alone.
TEST(EtsForecastTest, FailureStatusesForShortOrEmptyInput) {
  const std::vector<double> three{1.0, 2.0, 3.0}, two{1.0, 2.0}, one{1.0}, none;
  std::vector<double> out;
  EtsModel model;
  EXPECT_EQ(fitEtsModel(none, three, three, 4, model),
            kEtsPeriodOutOfRange);  // period longer than the series
  EXPECT_EQ(fitEtsModel(none, one, one, 0, model), kEtsTooFewValues);
  EXPECT_EQ(fitEtsModel(none, none, none, 0, model), kEtsTooFewValues);
  EXPECT_EQ(fitEtsModel(none, three, two, 0, model), kEtsTimelineTooShort);
  EXPECT_EQ(fitEtsModel(none, three, three, -2, model), kEtsPeriodOutOfRange);
  double period = 7.0;
  EXPECT_EQ(detectSeasonality(one, one, period), kEtsTooFewValues);
  EXPECT_EQ(detectSeasonality(three, two, period), kEtsTimelineTooShort);
  EXPECT_EQ(linearForecast(none, one, one, out, nullptr), kEtsTooFewValues);
  EXPECT_EQ(linearForecast(none, three, two, out, nullptr), kEtsTimelineTooShort);
  EXPECT_EQ(etsForecast(none, three, two, 0, out, nullptr), kEtsTimelineTooShort);
}

TEST(EtsForecastTest, EdgeSeries) {
  // Two values and period 1: only length 2 is tested, which is min(100, n): no season.
  double period = -1.0;
  ASSERT_EQ(detectSeasonality(std::vector<double>{1.0, 3.0}, std::vector<double>{1.0, 2.0}, period),
            kEtsOk);
  // Here 0 is written over the initial -1 to report no season, unlike the all-zero series below,
  // which leaves the argument untouched.
  EXPECT_EQ(period, 0.0);

  // A series of zeros: no power wins, the period keeps its value, and no trial
  // reaches a finite error.
  const std::vector<double> zeros(8, 0.0), times{1, 2, 3, 4, 5, 6, 7, 8};
  period = 5.0;
  ASSERT_EQ(detectSeasonality(zeros, times, period), kEtsOk);
  EXPECT_EQ(period, 5.0);
  EtsModel model;
  EXPECT_EQ(fitEtsModel(std::vector<double>{9.0}, zeros, times, 1, model), kEtsNoFiniteFit);
  EXPECT_TRUE(model.forecasts.empty());

  // Targets without a season position (NaN) or far before the series read no
  // index outside the season.
  ASSERT_EQ(fitEtsModel(std::vector<double>{std::nan(""), -1e6, 1e300}, golden::kValuesA,
                        golden::kTimesA, 4, model),
            kEtsOk);
  // Only the first two forecasts are checked; for 1e300, far beyond any 64-bit integer, it is
  // enough that the fit succeeds.
  EXPECT_TRUE(std::isnan(model.forecasts[0]));
  EXPECT_TRUE(std::isfinite(model.forecasts[1]));
}

}  // namespace
}  // namespace kelvo
