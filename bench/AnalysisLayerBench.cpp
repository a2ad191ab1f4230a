// The degree analysis over two dense degree maps of 10^5 decision
// variables: analysisBinary (the union raised to 5) and analysisMultiply
// (the union; linear times linear is quadratic, anything beyond raised to
// 3), with classes 0 to 2 drawn at random.
//
// Peer on the same machine and classes: NumPy on int32 arrays,
// c = np.maximum(a, b) then np.where((c >= 1) & (c < L), L, c) for the
// raise (L = 5 for the binary form; for the product c.max() decides between
// L = 3 and the 1 -> 2 rule). Taken with taskset -c 5, best of 5 x 200
// calls: binary 1181 us, multiply 1342 us per call.
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/DegreeMapValue.h"
#include "kelvomod/runtime/Value.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace kelvo;

namespace {

constexpr std::int32_t kVariables = 100000;

struct TwoDegreeMaps {
  TwoDegreeMaps() {
    context.scratchValue = &scratch;
    context.evalMode = kind::degreeMap;
    std::mt19937 draw(1);
    std::uniform_int_distribution<std::int32_t> degree(0, 2);
    for (Value* v : {&x, &y}) {
      v->setContext(&context);
      v->setKindSized(kind::degreeMap, kVariables);
      auto& map = static_cast<DegreeMapValue&>(*v->payload);
      for (std::int32_t i = 1; i <= kVariables; ++i) map.degrees[i] = degree(draw);
    }
  }
  Context context;
  Value scratch{&context};
  Value x, y;
};

void BM_AnalysisBinary(benchmark::State& state) {
  TwoDegreeMaps maps;
  for (auto _ : state) benchmark::DoNotOptimize(maps.x.analysisBinary(maps.y, false, nullptr));
  state.SetItemsProcessed(state.iterations() * kVariables);
}
BENCHMARK(BM_AnalysisBinary)->Unit(benchmark::kMicrosecond);

void BM_AnalysisMultiply(benchmark::State& state) {
  TwoDegreeMaps maps;
  for (auto _ : state) benchmark::DoNotOptimize(maps.x.analysisMultiply(maps.y));
  state.SetItemsProcessed(state.iterations() * kVariables);
}
BENCHMARK(BM_AnalysisMultiply)->Unit(benchmark::kMicrosecond);

}  // namespace
