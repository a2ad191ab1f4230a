// QorKendallTau over two columns of 10^5 correlated numbers, called
// directly as a formula calls it outside a simulation (both columns read,
// tau-b counted by the merge sort). The data hold ties: values rounded to
// three decimals.
// bench/compare-kendall-with-scipy times scipy.stats.kendalltau on the same
// kind of data.
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"
#include "kelvomod/uncertainty/correlation/CorrelationFamily.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

using namespace kelvo;

namespace {

constexpr std::int32_t kKendallPairs = 100000;

struct CorrelatedColumns {
  CorrelatedColumns() {
    ctx.scratchValue = &scratch;
    std::mt19937_64 draw(42);
    std::normal_distribution<double> normal(0.0, 1.0);
    for (Value& v : args) {
      v.setContext(&ctx);
      v.makeArray(kKendallPairs, 1);
    }
    for (std::int32_t i = 0; i < kKendallPairs; ++i) {
      const double x = normal(draw);
      const double y = 0.8 * x + 0.6 * normal(draw);
      args[0].array->at(i, 0).setNumber(std::round(x * 1000) / 1000);
      args[1].array->at(i, 0).setNumber(std::round(y * 1000) / 1000);
    }
  }
  ~CorrelatedColumns() { ctx.scratchValue = nullptr; }
  Context ctx;
  Value scratch{&ctx};
  Value args[2];
};

void BM_QorKendallTau(benchmark::State& state) {
  CorrelatedColumns columns;
  for (auto _ : state) {
    Value* tau = QorKendallTau(nullptr, 2, columns.args, &columns.ctx);
    benchmark::DoNotOptimize(tau->number);
  }
}
BENCHMARK(BM_QorKendallTau)->Unit(benchmark::kMillisecond);

}  // namespace
