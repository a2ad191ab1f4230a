// Exponential smoothing with fitted parameters on 10^6 values and 10
// forecasts through the C# binding's exports (fit, then forecast; the model
// and the forecast frame new heap objects, freed again), against the
// numeric core's fitEtsModel with the same 10 targets, called directly in
// the same run. The export path is meant to stay within 1.1 times the
// direct one.
#include "bindings/csharp/generated/SmoothingTimeseriesExports.h"
#include "kelvomod/numeric/forecast/EtsForecast.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numeric>
#include <random>
#include <vector>

namespace {

constexpr std::size_t kSeriesLength = 1000000;
constexpr int kForecasts = 10;

const std::vector<double>& seriesValues() {
  static const std::vector<double> values = [] {
    std::mt19937 generator(7);
    std::normal_distribution<double> noise(0.0, 2.0);
    std::vector<double> made(kSeriesLength);
    double level = 100.0;
    for (double& value : made) {
      level += noise(generator) * 0.1;
      value = level + noise(generator);
    }
    return made;
  }();
  return values;
}

void BM_ExponentialFitForecastExport(benchmark::State& state) {
  const Vexaro::DataFrameColumn series(L"y", Vexaro::Vector(seriesValues()));
  auto* estimator = CSharp_new_Vexaro_Smoothing_Exponential_Estimator__SWIG_0();
  CSharp_Vexaro_Smoothing_Exponential_Estimator_setOptimize(estimator, 1);
  for (auto _ : state) {
    auto* model = CSharp_Vexaro_Smoothing_Exponential_Estimator_fit__SWIG_1(estimator, &series);
    CSharp_Vexaro_Smoothing_Exponential_Model_setNumForecasts(model, kForecasts);
    Vexaro::DataFrame* forecasts =
        CSharp_Vexaro_Smoothing_Exponential_Model_forecast__SWIG_1(model, &series);
    benchmark::DoNotOptimize(forecasts);
    delete forecasts;
    CSharp_delete_Vexaro_Smoothing_Exponential_Model(model);
  }
  CSharp_delete_Vexaro_Smoothing_Exponential_Estimator(estimator);
}
BENCHMARK(BM_ExponentialFitForecastExport)->Unit(benchmark::kMillisecond);

void BM_FitEtsModelDirect(benchmark::State& state) {
  const std::vector<double>& values = seriesValues();
  std::vector<double> timeline(values.size());
  std::iota(timeline.begin(), timeline.end(), 1.0);
  std::vector<double> targets(kForecasts);
  std::iota(targets.begin(), targets.end(), static_cast<double>(values.size() + 1));
  for (auto _ : state) {
    kelvo::EtsModel model;
    benchmark::DoNotOptimize(kelvo::fitEtsModel(targets, values, timeline, 0, model));
    benchmark::DoNotOptimize(model.forecasts.data());
  }
}
BENCHMARK(BM_FitEtsModelDirect)->Unit(benchmark::kMillisecond);

}  // namespace
