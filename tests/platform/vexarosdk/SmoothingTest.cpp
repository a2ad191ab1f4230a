/*
 * Fits simple and double exponential smoothing to a series of five values and checks fitted
 * values, forecasts, the report and the PMML against figures worked out by hand. An estimator
 * reads its parameters, fit runs the recursion over the series, and the model keeps the fitted
 * values and forecasts. The parameters are mostly halves, so the arithmetic is exact in binary and
 * many checks can ask for equality.
 */
#include "platform/vexarosdk/Smoothing/Smoothing.h"

#include "VexaroTestFrames.h"
#include "platform/vexarosdk/UnsupportedAlgorithms.h"

#include <utility>

namespace {

using namespace Vexaro;

DataFrame smoothingSeries() { return vexaro_test::numbers({{L"sales", {10, 14, 12, 16, 13}}}); }

TEST(SmoothingTest, ExponentialStartsAtTheFirstValue) {
  Smoothing::Exponential::Estimator estimator;
  // The settings may carry a leading "parameters :" before the object; the other tests pass the
  // bare object.
  estimator.fromKelvoString(L"parameters : {\"levelParam\": 0.5, \"numForecasts\": 2}");
  const std::shared_ptr<TimeSeries::Forecastable> model =
      std::as_const(estimator).fit(smoothingSeries());
  // The level runs 10, 12, 12, 14, 13.5, each the mean of the old level and the new value. There
  // is no trend, so both forecasts repeat the last level.
  EXPECT_EQ(model->forecasts(), (std::vector<double>{13.5, 13.5}));
  // One-step fitted values: 10, 10, 12, 12, 14; their squared errors sum to
  // 33 as R's HoltWinters(alpha 0.5, l.start 10) reports.
  const std::vector<double> series{10, 14, 12, 16, 13};
  double sse = 0.0;
  for (std::size_t t = 0; t < series.size(); ++t)
    sse += std::pow(series[t] - model->fittedValues()[t], 2);
  EXPECT_DOUBLE_EQ(sse, 33.0);

  const web::json::value report = vexaro_test::parsedReport(
      Kelvo::Reporter::forecasting(vexaro_test::plainExports({L"forecasts"}), L"f", nullptr, model,
                                   L"", smoothingSeries(), DataFrame()));
  EXPECT_EQ(report.at("forecasts").at(1).at(0).as_double(), 13.5);

  // Its PMML holds the series and the final level; a model read back from
  // JSON keeps no series and has no PMML form.
  const WString pmml = model->toPMML();
  EXPECT_NE(pmml.find(L"<TimeSeriesModel"), std::wstring::npos);
  EXPECT_EQ(vexaro_test::pmmlAttributeNumber(pmml, L"TimeSeries", L"endTime"), 5.0);
  EXPECT_EQ(vexaro_test::pmmlAttributeNumber(pmml, L"Level", L"alpha"), 0.5);
  EXPECT_EQ(vexaro_test::pmmlAttributeNumber(pmml, L"Level", L"smoothedValue"), 13.5);
  // The squared errors are averaged over all five values, including the first, whose error is zero
  // by construction.
  EXPECT_NEAR(vexaro_test::pmmlAttributeNumber(pmml, L"ExponentialSmoothing", L"RMSE"),
              std::sqrt(33.0 / 5), 1e-12);
  const Smoothing::Model loaded(L"exponential", model->fittedValues(), model->forecasts(),
                                {{"levelParam", 0.5}});
  EXPECT_THROW(loaded.toPMML(), Exception);
}

TEST(SmoothingTest, DoubleExponentialFollowsHoltsRecursions) {
  Smoothing::DoubleExponential::Estimator estimator;
  estimator.fromKelvoString(L"{\"levelParam\": 0.5, \"trendParam\": 0.5, \"numForecasts\": 2}");
  const std::shared_ptr<TimeSeries::Forecastable> model =
      std::as_const(estimator).fit(smoothingSeries());
  // Level 10, trend 4; then (14 + 14)/2 = 14, trend 4; (12 + 18)/2 = 15,
  // trend 2.5; (16 + 17.5)/2 = 16.75, trend 2.125; (13 + 18.875)/2 =
  // 15.9375, trend 0.65625.
  EXPECT_EQ(model->fittedValues(), (std::vector<double>{10, 14, 18, 17.5, 18.875}));
  // The forecasts add the last trend once and twice to the last level: 15.9375 + 0.65625 =
  // 16.59375, then 17.25.
  EXPECT_EQ(model->forecasts(), (std::vector<double>{16.59375, 17.25}));

  // These settings name only optimize, yet two forecasts are still expected. The optimized
  // parameters are not known by hand, so only the count is checked.
  estimator.fromKelvoString(L"{\"optimize\": true}");
  const std::shared_ptr<TimeSeries::Forecastable> fitted =
      std::as_const(estimator).fit(smoothingSeries());
  EXPECT_EQ(fitted->forecasts().size(), 2u);
}

TEST(SmoothingTest, RefusesWhatItCannotSmooth) {
  Smoothing::Exponential::Estimator exponential;
  EXPECT_THROW(exponential.fromKelvoString(L"{\"levelParam\": 1.5}"), Exception);
  EXPECT_THROW(exponential.fit(DataFrame()), Exception);
  // The starting trend is the second value less the first, 14 - 10 = 4 above, so a single value
  // cannot start the recursion.
  EXPECT_THROW(Smoothing::DoubleExponential::Estimator().fit(vexaro_test::numbers({{L"s", {1}}})),
               Exception);
  // The fourth argument, the model, is null here; the reporter must answer with its own message.
  try {
    Kelvo::Reporter::forecasting(vexaro_test::plainExports({L"forecasts"}), L"f", nullptr, nullptr,
                                 L"", smoothingSeries(), DataFrame());
    FAIL() << "an empty forecaster reported";
  } catch (const Exception& failure) {
    EXPECT_STREQ(failure.what(), "No fitted forecaster.");
  }
}

}  // namespace
