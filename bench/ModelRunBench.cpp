// Speed of a whole model run: a data-science model of 10,000 chained
// preprocessor formulas (each the previous one times 1.0001 plus 1), from
// the model text through reading, compiling and evaluating to the end of
// the run. Items processed count formulas. The run has no host, so nothing
// is described or delivered: the time is the interpreter's own.
// bench/compare-run-with-gnumeric sets the whole host process beside
// Gnumeric's recalculation of the same chain as a sheet.
#include "kelvomod/engine/RunDriver.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kChainLength = 10000;

const std::wstring& chainModelText() {
  static const std::wstring text = [] {
    std::wstring t = L"{datasets: {d: {value: [[1]]}},\n preProcessor: {\n  c0: {formula: \"=1\"}";
    for (int i = 1; i < kChainLength; ++i)
      t += L",\n  c" + std::to_wstring(i) + L": {formula: \"=c" + std::to_wstring(i - 1) +
           L"*1.0001+1\"}";
    t += L"\n}}\n";
    return t;
  }();
  return text;
}

void BM_RunChainedFormulas(benchmark::State& state) {
  const std::wstring& text = chainModelText();
  for (auto _ : state) {
    kelvo::RunDriver driver(nullptr);
    if (!driver.run(nullptr, text.c_str())) state.SkipWithError("the model run failed");
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kChainLength);
}
BENCHMARK(BM_RunChainedFormulas)->Unit(benchmark::kMillisecond);

}  // namespace
