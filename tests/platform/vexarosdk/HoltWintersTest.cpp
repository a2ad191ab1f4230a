/*
 * Checks three seasonal smoothing methods: additive, multiplicative and without trend. One series
 * of three seasons passes through each estimator, and the fitted values and forecasts are compared
 * with reference numbers. The forecasts are then rebuilt from the states in the exported PMML, so
 * the export has to agree with the model. The remaining tests cover the parameter search and the
 * input that is refused.
 */
#include "platform/vexarosdk/Smoothing/Smoothing.h"

#include "VexaroTestFrames.h"

#include <cmath>
#include <memory>
#include <utility>

namespace {

using namespace Vexaro;

// Three seasons of four; the starting state is the first season's (level
// 14.25, trend 1.875). Expected values: R's HoltWinters with alpha 0.5,
// beta 0.3 (none for the no-trend method), gamma 0.4 and those start
// values.
DataFrame seasonalSeries() {
  // The first season sums to 57, so the level is 57 / 4 = 14.25. The second exceeds it by 6, 8, 6
  // and 10, 30 in all; 30 / 4 / 4 gives the trend of 1.875 per step.
  return vexaro_test::numbers({{L"sales", {10, 14, 8, 25, 16, 22, 14, 35, 15, 27, 18, 40}}});
}

struct HoltWintersCase {
  std::shared_ptr<TimeSeries::Estimatable> estimator;
  std::vector<double> fittedAfterFirstSeason;
  std::vector<double> forecasts;
};

TEST(HoltWintersTest, RecursionsMatchR) {
  // The first number of each case follows from the start values. Additive: 14.25 + 1.875 + (10 -
  // 14.25) = 11.875. Multiplicative: (14.25 + 1.875) * 10 / 14.25 = 11.3158. Without trend: 14.25
  // * 10 / 14.25 = 10.
  const std::vector<HoltWintersCase> cases{
      {std::make_shared<Smoothing::AddHoltWinters::Estimator>(),
       {11.875, 20.43125, 17.9446875, 35.109703125, 23.00075546875, 23.409918320312496,
        19.561574498046877, 37.772850787207034},
       {24.692353969956059, 32.058410444746094, 25.484530754301762, 45.56841141657226,
        30.928910150366214}},
      {std::make_shared<Smoothing::MulHoltWinters::Estimator>(),
       {11.315789473684211, 21.946842105263155, 14.175533834586467, 49.002281484962403,
        19.182880255932464, 23.192757376841243, 15.073500871922436, 51.902863016693615},
       {20.783302905643694, 30.605015636418624, 18.147156554059077, 50.265936235495126,
        23.858713745697706}},
      {std::make_shared<Smoothing::NoTrendHoltWinters::Estimator>(),
       {10, 18.2, 11.485714285714286, 39.821428571428569, 16.345604395604397, 20.847210076378669,
        13.6923785391928, 46.411464153191957},
       {19.044310198623364, 27.100163546115148, 15.553678577756562, 41.923439245957596,
        19.044310198623364}},
  };
  for (const HoltWintersCase& c : cases) {
    // All three methods read the same text, including the trend parameter that the no-trend method
    // has no use for. Five forecasts are one more than a season, so the last one must wrap round
    // to the first seasonal value.
    c.estimator->fromKelvoString(
        L"{\"levelParam\": 0.5, \"trendParam\": 0.3, \"seasonalityParam\": 0.4, \"period\": 4, "
        L"\"numForecasts\": 5}");
    const std::shared_ptr<TimeSeries::Forecastable> model = c.estimator->fit(seasonalSeries());
    ASSERT_EQ(model->fittedValues().size(), 12u);
    // The fitted values cover all twelve rows. The first is the observation itself, and the
    // reference values start at the second season, hence the shift by four below.
    EXPECT_EQ(model->fittedValues()[0], 10.0);
    for (std::size_t t = 0; t < 8; ++t)
      EXPECT_NEAR(model->fittedValues()[t + 4], c.fittedAfterFirstSeason[t], 1e-9);
    ASSERT_EQ(model->forecasts().size(), 5u);
    for (std::size_t h = 0; h < 5; ++h) EXPECT_NEAR(model->forecasts()[h], c.forecasts[h], 1e-9);

    // The PMML's final states forecast the same values.
    const WString pmml = model->toPMML();
    const double level = vexaro_test::pmmlAttributeNumber(pmml, L"Level", L"smoothedValue");
    const double trend =
        vexaro_test::pmmlAttributeNumber(pmml, L"Trend_ExpoSmooth", L"smoothedValue");
    const std::vector<double> seasons =
        vexaro_test::pmmlArrayNumbers(pmml, L"Seasonality_ExpoSmooth");
    ASSERT_EQ(seasons.size(), 4u);
    const bool additive = pmml.find(L"type=\"additive\"") != std::wstring::npos;
    for (std::size_t h = 1; h <= 5; ++h) {
      // The method without trend has no trend state to read, and a NaN counts as a slope of 0.
      const double base = level + static_cast<double>(h) * (std::isnan(trend) ? 0.0 : trend);
      // The stored seasons start with the one for the first step ahead: h = 1 takes index 0, h = 4
      // index 3, and h = 5 index 0 again.
      const double season = seasons[(h - 1) % 4];
      EXPECT_NEAR(additive ? base + season : base * season, c.forecasts[h - 1], 1e-9);
    }
  }
}

TEST(HoltWintersTest, OptimizedAdditiveParametersStayInRange) {
  Smoothing::AddHoltWinters::Estimator estimator;
  estimator.fromKelvoString(L"{\"period\": 4, \"optimize\": true, \"numForecasts\": 4}");
  // The const view selects the fit that can be called on a const estimator.
  const std::shared_ptr<TimeSeries::Forecastable> model =
      std::as_const(estimator).fit(seasonalSeries());
  // The search's choices are read from the model's report; only their range is checked, with both
  // ends allowed.
  const web::json::value document = vexaro_test::parsedReport(model->toJSON());
  for (const char* name : {"levelParam", "trendParam", "seasonalityParam"}) {
    const double value = document.at("parameters").at(name).as_double();
    EXPECT_GE(value, 0.0);
    EXPECT_LE(value, 1.0);
  }
  // The last season peaks in the fourth step; so do its forecasts.
  EXPECT_GT(model->forecasts()[3], model->forecasts()[2]);
}

TEST(HoltWintersTest, RefusesSeriesAndSettingsItCannotUse) {
  Smoothing::MulHoltWinters::Estimator estimator;
  EXPECT_THROW(estimator.fit(seasonalSeries()), Exception);  // no period
  estimator.fromKelvoString(L"{\"period\": 4}");
  // Seven values are one short of two seasons of four.
  EXPECT_THROW(estimator.fit(vexaro_test::numbers({{L"s", {1, 2, 3, 4, 5, 6, 7}}})),
               Exception);  // under two seasons
  // Eight values are long enough, so it is the zero that the multiplicative method refuses.
  EXPECT_THROW(estimator.fit(vexaro_test::numbers({{L"s", {1, 2, 3, 4, 5, 0, 7, 8}}})), Exception);
  EXPECT_THROW(estimator.fromKelvoString(L"{\"optimize\": true}"), Exception);
  // This and the next setting fail while being read, before any series is given: a smoothing
  // parameter may not exceed 1, and a season needs more than one step.
  EXPECT_THROW(estimator.fromKelvoString(L"{\"seasonalityParam\": 1.5}"), Exception);
  EXPECT_THROW(estimator.fromKelvoString(L"{\"period\": 1}"), Exception);
}

}  // namespace
