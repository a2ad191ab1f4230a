// Cost of AVERAGE, STDEV and MEDIAN over a 100,000 x 1 array Value of
// random numbers, each called directly; and of COUNTIF over the same
// column as a formula's call, with nothing remembered (every cell tested)
// and again with the matched positions its first run remembered.
//
// Peers on the same machine and numbers: Gnumeric (ssconvert --recalc of a
// sheet with K copies of the formula, each range shifted one row; per
// formula (t(K) - t(0)) / K) and NumPy (np.mean, np.std(ddof=1),
// np.median); bench/compare-statistics-with-numpy prints NumPy's times,
// bench/compare-statistics-with-gnumeric Gnumeric's.
#include "kelvomod/functions/statistics/ConditionalAveragesAndCounts.h"
#include "kelvomod/functions/statistics/DescriptiveStatistics.h"
#include "kelvomod/functions/statistics/OrderStatisticFunctions.h"
#include "kelvomod/runtime/CallCounter.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ReferenceNamer.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

using namespace kelvo;

namespace {

constexpr std::int32_t kStatisticRows = 100000;

struct RandomStatisticColumn {
  RandomStatisticColumn() {
    ctx.scratchValue = &scratch;
    std::mt19937_64 draw(42);
    std::uniform_real_distribution<double> uniform(-1000, 1000);
    args[0].setContext(&ctx);
    args[0].makeArray(kStatisticRows, 1);
    for (std::int32_t i = 0; i < kStatisticRows; ++i)
      args[0].array->at(i, 0).setNumber(uniform(draw));
  }
  ~RandomStatisticColumn() { ctx.scratchValue = nullptr; }
  Context ctx;
  Value scratch{&ctx};
  Value target{&ctx};
  Value args[1];
};

template <class Call>
void runStatistic(benchmark::State& state, Call call) {
  RandomStatisticColumn c;
  for (auto _ : state) {
    c.target.assign(*call(c));
    benchmark::DoNotOptimize(c.target.number);
  }
}

void BM_fnAVERAGE(benchmark::State& state) {
  runStatistic(state,
               [](RandomStatisticColumn& c) { return fnAVERAGE(nullptr, 1, c.args, &c.ctx, 0); });
}
BENCHMARK(BM_fnAVERAGE)->Unit(benchmark::kMicrosecond);

void BM_fnSTDEV(benchmark::State& state) {
  runStatistic(state,
               [](RandomStatisticColumn& c) { return fnSTDEV(nullptr, 1, c.args, &c.ctx, 0); });
}
BENCHMARK(BM_fnSTDEV)->Unit(benchmark::kMicrosecond);

void BM_fnMEDIAN(benchmark::State& state) {
  runStatistic(state,
               [](RandomStatisticColumn& c) { return fnMEDIAN(nullptr, 1, c.args, &c.ctx, 0); });
}
BENCHMARK(BM_fnMEDIAN)->Unit(benchmark::kMicrosecond);

// COUNTIF(column, ">0") called as the one counted call of a formula, so
// that its entry in the formula's record can remember the matched positions.
// remembered: the entry keeps what the first run found; otherwise it is
// emptied before each run, so that every cell is tested.
void runCountIf(benchmark::State &state, bool remembered) {
  RandomStatisticColumn c;
  Symbol formula(L"f");
  formula.definition = std::make_unique<CodeBlock>();
  c.ctx.setCurrentSymbol(&formula);
  c.ctx.referenceNamer =
      std::make_unique<ReferenceNamer>(&c.ctx); // reads the criterion's number
  Value args[2] = {Value(&c.ctx), Value(&c.ctx)};
  args[0].assign(c.args[0]);
  args[1].setString(L">0");
  for (auto _ : state) {
    if (CallCounter *record = formula.definition->callCounter()) {
      if (!remembered)
        record->release();
      record->restart(-1);
    }
    c.target.assign(*fnCOUNTIF(nullptr, 2, args, &c.ctx));
    benchmark::DoNotOptimize(c.target.number);
  }
  c.ctx.setCurrentSymbol(nullptr);
  if (!(c.target.number > 0))
    state.SkipWithError("COUNTIF matched nothing");
}

void BM_COUNTIFFirstRun(benchmark::State &state) { runCountIf(state, false); }
BENCHMARK(BM_COUNTIFFirstRun)->Unit(benchmark::kMicrosecond);

void BM_COUNTIFRepeated(benchmark::State &state) { runCountIf(state, true); }
BENCHMARK(BM_COUNTIFRepeated)->Unit(benchmark::kMicrosecond);

}  // namespace
