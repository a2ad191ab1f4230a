// Throughput of the UTF-8 boundary conversions that every model file and
// result document passes through.
#include "kelvomod/runtime/Utf8Text.h"

#include <benchmark/benchmark.h>

static void BM_Utf8RoundTrip(benchmark::State& state) {
  std::wstring text;
  for (int i = 0; i < state.range(0); ++i)
    text += (i % 7 == 0) ? L'\u20ac' : wchar_t(L'a' + i % 26);
  for (auto _ : state) {
    std::string bytes = kelvo::toUtf8(text);
    std::wstring back = kelvo::fromUtf8(bytes);
    benchmark::DoNotOptimize(back.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Utf8RoundTrip)->Arg(64)->Arg(4096);
