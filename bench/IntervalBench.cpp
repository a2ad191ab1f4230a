// A formula over four interval decision variables evaluated in the interval
// mode (kind 15) through the Value layer: compiled once, then evaluated
// again and again; reported as evaluations per second.
//
// Peer on the same machine: mpmath 1.2.1's iv context at 53 bits,
//   x = iv.mpf([0.1, 0.2]); a = iv.mpf([1, 1.5]); b = iv.mpf([2, 2.25])
//   c = iv.mpf([0.5, 0.75])
//   iv.exp(iv.sqrt((x + a) * b / (c + 1)) * 0.1) - a
// taken with taskset -c 5, best of 5 x 10000 evaluations: 36 us each on a
// quiet machine (47 us under load). The goal is at least 20 times that rate
// (1.8 us per evaluation or less); measured under the same load: 4.1 us CPU
// per evaluation, most of it the evaluator's Value traffic rather than the
// interval arithmetic.
#include "kelvomod/formula/AnalysisModeEvaluation.h"
#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/runtime/Context.h"

#include <benchmark/benchmark.h>

using namespace kelvo;

namespace {

void BM_IntervalFormula(benchmark::State& state) {
  AnalysisModeSettings settings;
  settings.mode = kind::interval;
  settings.variables = {{L"x", 0.1, 0.2}, {L"a", 1, 1.5}, {L"b", 2, 2.25}, {L"c", 0.5, 0.75}};
  AnalysisModeEvaluation compiled(L"=EXP(SQRT((x+a)*b/(c+1))*0.1)-a", settings);
  FormulaEvaluation& e = compiled.evaluation();
  if (!e.compiled() || e.error() != kNoError) {
    state.SkipWithError("the formula did not evaluate");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(e.context().evaluator->run(&e.statement()));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IntervalFormula)->Unit(benchmark::kMicrosecond);

}  // namespace
