// A fitted linear model's predictions on 10^5 rows and 10 columns through
// the C# binding's predict export (the result a new heap frame, freed
// again), against the model's own predict in the same run. The export path
// is meant to stay within 1.1 times the direct one.
#include "bindings/csharp/generated/RegressionModelsExports.h"
#include "platform/vexarosdk/Regression/LinearModel.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

constexpr std::size_t kPredictRows = 100000;
constexpr int kPredictCols = 10;

struct PredictData {
  Vexaro::DataFrame X;
  std::unique_ptr<Vexaro::Regression::LinearModel::Model> model;
};

const PredictData& predictData() {
  static const PredictData data = [] {
    std::mt19937 generator(42);
    std::normal_distribution<double> normal;
    PredictData made;
    Vexaro::Vector target(kPredictRows, 1.0);
    for (int col = 0; col < kPredictCols; ++col) {
      Vexaro::Vector column(kPredictRows);
      for (std::size_t row = 0; row < kPredictRows; ++row) {
        column[row] = normal(generator);
        target[row] += (col + 1) * column[row];
      }
      made.X.append(Vexaro::DataFrameColumn(L"x" + std::to_wstring(col), column));
    }
    made.model = std::make_unique<Vexaro::Regression::LinearModel::Model>(
        Vexaro::Regression::LinearModel::Estimator().fit(made.X,
                                                         Vexaro::DataFrameColumn(L"y", target)));
    return made;
  }();
  return data;
}

void BM_LinearModelPredictExport(benchmark::State& state) {
  const PredictData& data = predictData();
  for (auto _ : state) {
    Vexaro::DataFrame* predicted =
        CSharp_Vexaro_Regression_LinearModel_Model_predict(data.model.get(), &data.X);
    benchmark::DoNotOptimize(predicted);
    delete predicted;
  }
}
BENCHMARK(BM_LinearModelPredictExport)->Unit(benchmark::kMillisecond);

void BM_LinearModelPredictDirect(benchmark::State& state) {
  const PredictData& data = predictData();
  for (auto _ : state) {
    Vexaro::DataFrame predicted = data.model->predict(data.X);
    benchmark::DoNotOptimize(predicted);
  }
}
BENCHMARK(BM_LinearModelPredictDirect)->Unit(benchmark::kMillisecond);

}  // namespace
