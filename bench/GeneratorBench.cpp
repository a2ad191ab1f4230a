// gen_normal(10, 2) and cb.normal(10, 2) over a pass of 10^6 trials at
// prepared uniform numbers (to set beside SciPy's norm.ppf rate on the same
// u), and cb.custom of a 10^4-row table of values and weights over 10^5
// trials (to set beside NumPy's searchsorted on its cumulative weights).
#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/numeric/linalg/DoubleMatrix.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/SimulationRecord.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"
#include "kelvomod/uncertainty/compat/CompatibilityFunctions.h"
#include "kelvomod/uncertainty/generators/GeneratorFunctions.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// A context with one uncertain variable whose prepared numbers are
// (k - 0.5) / trials, in a pass of all trials at once.
struct GeneratorRun {
  explicit GeneratorRun(std::int32_t trials) {
    scratch.setContext(&context);
    context.scratchValue = &scratch;
    kelvo::UncertainVarTable& table = context.model->registry();
    table.addUncertainVar(1, nullptr, 1325, -1);
    context.model->rebuildIndexes(true);
    kelvo::allocDoubleMatrix(1, trials, table.uniformTrials);
    table.trialCount = trials;
    for (std::int32_t k = 1; k <= trials; ++k) table.uniformTrials[1][k] = (k - 0.5) / trials;
    context.dimensions->vecTrial().count = trials;
    context.simulation = std::make_unique<kelvo::SimulationRecord>();
    context.simulation->trialCount = trials;
    args = std::vector<kelvo::Value>(2);
    for (kelvo::Value& v : args) v.setContext(&context);
  }

  kelvo::Context context;
  kelvo::Value scratch;
  std::vector<kelvo::Value> args;
};

using GeneratorEntry = kelvo::Value* (*)(kelvo::Value*, std::int32_t, std::int32_t, kelvo::Value*,
                                         kelvo::Context*);

template <GeneratorEntry entry>
void BM_NormalGeneratorPass(benchmark::State& state) {
  constexpr std::int32_t kTrials = 1000000;
  GeneratorRun run(kTrials);
  run.args[0].setNumber(10);
  run.args[1].setNumber(2);
  for (auto _ : state)
    benchmark::DoNotOptimize(entry(nullptr, 1, 2, run.args.data(), &run.context));
  state.SetItemsProcessed(state.iterations() * kTrials);
}
BENCHMARK(BM_NormalGeneratorPass<kelvo::fnGEN_NORMAL>)
    ->Name("gen_normal")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormalGeneratorPass<kelvo::fnCB_NORMAL>)
    ->Name("cb.normal")
    ->Unit(benchmark::kMillisecond);

void BM_CustomTablePass(benchmark::State& state) {
  constexpr std::int32_t kTrials = 100000;
  constexpr std::int32_t kRows = 10000;
  GeneratorRun run(kTrials);
  run.args[0].makeArray(kRows, 2);
  for (std::int32_t r = 0; r < kRows; ++r) {
    run.args[0].array->at(r, 0).setNumber(r);
    run.args[0].array->at(r, 1).setNumber(1 + r % 7);
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(kelvo::fnCB_CUSTOM(nullptr, 1, 1, run.args.data(), &run.context));
  state.SetItemsProcessed(state.iterations() * kTrials);
}
BENCHMARK(BM_CustomTablePass)->Name("cb.custom")->Unit(benchmark::kMillisecond);

}  // namespace
