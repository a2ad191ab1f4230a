// Fitting a linear model on 10^5 rows and 10 columns, then its predictions
// and r2, the work that NumPy does with lstsq, a product and two sums
// (bench/compare-linear-model-with-numpy times the same on the same data).
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/Regression/LinearModel.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int kLinearRows = 100000;
constexpr int kLinearCols = 10;

struct LinearData {
  Vexaro::DataFrame X;
  Vexaro::DataFrame y;
};

const LinearData& linearData() {
  static const LinearData data = [] {
    std::mt19937 generator(42);
    std::normal_distribution<double> normal;
    std::vector<std::vector<double>> columns(kLinearCols, std::vector<double>(kLinearRows));
    std::vector<double> target(kLinearRows, 1.0);
    for (int col = 0; col < kLinearCols; ++col) {
      for (int row = 0; row < kLinearRows; ++row) {
        columns[col][row] = normal(generator);
        target[row] += (col + 1) * columns[col][row];
      }
    }
    for (double& value : target) value += 0.1 * normal(generator);
    LinearData made;
    for (int col = 0; col < kLinearCols; ++col) {
      made.X.append(
          Vexaro::DataFrameColumn(L"x" + std::to_wstring(col), Vexaro::Vector(columns[col])));
    }
    made.y.append(Vexaro::DataFrameColumn(L"y", Vexaro::Vector(target)));
    return made;
  }();
  return data;
}

void BM_LinearModelFitPredictR2(benchmark::State& state) {
  const LinearData& data = linearData();
  const Vexaro::Regression::LinearModel::Estimator estimator;
  for (auto _ : state) {
    const Vexaro::Regression::LinearModel::Model model = estimator.fit(data.X, data.y);
    const Vexaro::DataFrame predicted = model.predict(data.X);
    // The columns read as the report reads them, through typed access.
    const std::vector<double> actual =
        Vexaro::numericValues(data.y(Vexaro::Util::all, std::size_t{0}), "target");
    const std::vector<double> fitted =
        Vexaro::numericValues(predicted(Vexaro::Util::all, std::size_t{0}), "predictions");
    double sse = 0.0, sst = 0.0, mean = 0.0;
    for (double value : actual) mean += value;
    mean /= kLinearRows;
    for (std::size_t row = 0; row < kLinearRows; ++row) {
      sse += (actual[row] - fitted[row]) * (actual[row] - fitted[row]);
      sst += (actual[row] - mean) * (actual[row] - mean);
    }
    benchmark::DoNotOptimize(1.0 - sse / sst);
  }
}
BENCHMARK(BM_LinearModelFitPredictR2)->Unit(benchmark::kMillisecond);

}  // namespace
