// Cost of the uncertainty functions over 10^6 trials: QorPercentiles of a
// simulation output's 10^6 stored trials (and of a 10^6-trial vector given
// as its argument), and QorGamma(2, 3) drawing 10^6 trials at once from
// prepared uniform numbers.
//
// Peers on the same machine: NumPy's np.percentile(x, range(1, 100)) over
// 10^6 normal numbers, and SciPy's gamma.ppf(u, 2, scale=3) over 10^6
// uniform numbers (/usr/bin/python3, timeit, best of 5).
//
// Measured side by side on the shared 8-core machine under load (CPU time,
// median of 3): QorPercentiles of stored trials 68 ms and of a trial vector
// 47 ms against np.percentile's 46 ms (the order statistics the 99 levels
// read are selected together on one copy); QorGamma 276 ms against
// gamma.ppf's 508 ms.
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/numeric/linalg/DoubleMatrix.h"
#include "kelvomod/runtime/CVarVec.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/FormulaEntry.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/SimulationRecord.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"
#include "kelvomod/uncertainty/continuous/ContinuousDistributionFunctions.h"
#include "kelvomod/uncertainty/statistics/StatisticsFunctions.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

using namespace kelvo;

namespace {

constexpr std::int32_t kTrials = 1000000;

// A context in the middle of a simulation of kTrials trials evaluated at
// once, with one uncertain variable whose uniform numbers are prepared.
struct SimulationContext {
  SimulationContext() {
    scratch.setContext(&context);
    context.scratchValue = &scratch;
    UncertainVarTable& table = context.model->registry();
    CellRef cell;
    cell.sheet = 1;
    cell.row = 1;
    cell.column = 1;
    table.addUncertainVar(1, &cell, 1325, -1);
    context.model->rebuildIndexes(true);
    allocDoubleMatrix(1, kTrials, table.uniformTrials);
    table.trialCount = kTrials;
    std::mt19937_64 draw(7);
    std::uniform_real_distribution<double> uniform(0, 1);
    for (std::int32_t k = 1; k <= kTrials; ++k) table.uniformTrials[1][k] = uniform(draw);
    Dimension& trial = context.dimensions->vecTrial();
    trial.count = kTrials;
    trial.counter = 0;
    trial.index = 0;
    context.simulation = std::make_unique<SimulationRecord>();
    context.simulation->trialCount = kTrials;
  }
  ~SimulationContext() { context.scratchValue = nullptr; }

  Context context;
  Value scratch;
};

// The output B7 with kTrials stored normal trials (entry 0) and the
// formula that reads it (entry 1), evaluated for one number.
struct StoredOutput : SimulationContext {
  StoredOutput() {
    context.formulaTable = std::make_unique<FormulaTable>(&context);
    for (std::int32_t i = 0; i < 2; ++i) {
      auto* entry = new FormulaEntry;
      entry->value.setContext(&context);
      entry->cell.sheet = 1;
      entry->cell.row = 7 + i;
      entry->cell.column = 2;
      context.formulaTable->entryLists[0].append(entry);
      context.formulaTable->entries.push_back(entry);
    }
    context.formulaTable->count = 2;
    context.formulaIndex = 1;
    Value& stored = context.formulaTable->entries[0]->value;
    stored.setKindSized(kind::valueVector, kTrials);
    auto& trials = static_cast<CVarVec&>(*stored.payload);
    std::mt19937_64 draw(42);
    std::normal_distribution<double> normal(0, 1);
    for (std::int32_t i = 1; i <= kTrials; ++i) trials.items[i].setNumber(normal(draw));
    output.setContext(&context);
    output.location = std::make_unique<CellLocation>();
    output.location->set(1, 7, 2, 7, 2, 0);
    output.location->mask = std::make_unique<CellMask>(output.location.get());
    output.location->mask->formulaEntry = 0;
    context.evalMode = kind::number;
  }
  Value output;
};

void BM_QorPercentilesOfStoredTrials(benchmark::State& state) {
  StoredOutput c;
  for (auto _ : state) {
    const Value* rows = QorPercentiles(nullptr, 1, &c.output, &c.context);
    benchmark::DoNotOptimize(rows->array->at(49, 0).number);
  }
}
BENCHMARK(BM_QorPercentilesOfStoredTrials)->Unit(benchmark::kMillisecond);

void BM_QorPercentilesOfATrialVector(benchmark::State& state) {
  SimulationContext c;
  Value x(&c.context);
  x.setKindSized(kind::trialVector, kTrials);
  auto& trials = static_cast<VectorValue&>(*x.payload);
  std::mt19937_64 draw(42);
  std::normal_distribution<double> normal(0, 1);
  for (std::int32_t i = 1; i <= kTrials; ++i) trials.setElement(normal(draw), i);
  for (auto _ : state) {
    const Value* rows = QorPercentiles(nullptr, 1, &x, &c.context);
    benchmark::DoNotOptimize(rows->array->at(49, 0).number);
  }
}
BENCHMARK(BM_QorPercentilesOfATrialVector)->Unit(benchmark::kMillisecond);

void BM_QorGammaOverPreparedUniforms(benchmark::State& state) {
  SimulationContext c;
  Value args[2] = {Value(&c.context), Value(&c.context)};
  args[0].setNumber(2);
  args[1].setNumber(3);
  for (auto _ : state) {
    const Value* trials = QorGamma(nullptr, 1, 2, args, &c.context);
    benchmark::DoNotOptimize(trials->payload.get());
  }
}
BENCHMARK(BM_QorGammaOverPreparedUniforms)->Unit(benchmark::kMillisecond);

}  // namespace
