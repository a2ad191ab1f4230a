// QorNormal(10, 2) over a pass of 10^6 trials at prepared uniform numbers,
// alone and truncated to its 5th to 95th percentiles, beside a plain loop
// of CVariateGenerator::drawNormal at the same numbers (the frame should
// stay within 1.2 times of it). bench/compare-uncertainty-with-scipy gives
// SciPy's norm.ppf(u, 10, 2) rate on the same u.
#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/numeric/linalg/DoubleMatrix.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/SimulationRecord.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"
#include "kelvomod/uncertainty/continuous/ContinuousDistributionFunctions.h"
#include "kelvomod/uncertainty/frame/PropertyCode.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr std::int32_t kTrials = 1000000;

// The uniform numbers of the pass: (k - 0.5) / n.
double preparedAt(std::int32_t k) { return (k - 0.5) / kTrials; }

// A context with one uncertain variable, its prepared numbers and a pass
// of all trials at once.
struct FrameRun {
  FrameRun() {
    scratch.setContext(&context);
    context.scratchValue = &scratch;
    kelvo::UncertainVarTable& table = context.model->registry();
    table.addUncertainVar(1, nullptr, 1325, -1);
    context.model->rebuildIndexes(true);
    kelvo::allocDoubleMatrix(1, kTrials, table.uniformTrials);
    table.trialCount = kTrials;
    for (std::int32_t k = 1; k <= kTrials; ++k) table.uniformTrials[1][k] = preparedAt(k);
    context.dimensions->vecTrial().count = kTrials;
    context.simulation = std::make_unique<kelvo::SimulationRecord>();
    context.simulation->trialCount = kTrials;
    args = std::vector<kelvo::Value>(3);
    for (kelvo::Value& v : args) v.setContext(&context);
    args[0].setNumber(10);
    args[1].setNumber(2);
    args[2].makeArray(1, 4);
    args[2].array->at(0, 0).setInteger(kelvo::property_code::truncate);
    args[2].array->at(0, 1).setNumber(0.05);
    args[2].array->at(0, 2).setNumber(0.95);
    args[2].array->at(0, 3).setInteger(3);
  }

  kelvo::Context context;
  kelvo::Value scratch;
  std::vector<kelvo::Value> args;
};

void BM_QorNormalPass(benchmark::State& state) {
  FrameRun run;
  const std::int32_t argc = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(kelvo::QorNormal(nullptr, 1, argc, run.args.data(), &run.context));
  state.SetItemsProcessed(state.iterations() * kTrials);
}
BENCHMARK(BM_QorNormalPass)->Arg(2)->ArgName("alone")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QorNormalPass)->Arg(3)->ArgName("truncated")->Unit(benchmark::kMillisecond);

void BM_DrawNormalLoop(benchmark::State& state) {
  kelvo::CVariateGenerator generator;
  std::vector<double> out(kTrials + 1);
  for (auto _ : state) {
    for (std::int32_t k = 1; k <= kTrials; ++k)
      out[k] = generator.drawNormal(10, 2, -1e300, 1e300, 0, preparedAt(k), false);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kTrials);
}
BENCHMARK(BM_DrawNormalLoop)->Unit(benchmark::kMillisecond);

}  // namespace
