// Cost of exact MATCH and XLOOKUP of distinct keys in one 100,000-element
// column (1,000 and 10,000 lookups per iteration), and of approximate
// MATCH of 1,000 keys over the same sorted column.
//
// Peer on the same machine: Gnumeric, ssconvert --recalc of a sheet with a
// 100,000-row column and K MATCH formulas of distinct keys, minus the same
// sheet with K constant formulas; per lookup (t(K) - t(0)) / K. Gnumeric
// has no XLOOKUP, and it caches exact lookups per range.
//
// Measured on core 1 of the shared build machine: exact MATCH about 0.3 ms
// per lookup (1,000 and 10,000 keys alike), exact XLOOKUP about 0.2 ms,
// approximate MATCH about 0.9 ms (both passes scan the column); Gnumeric
// about 4 to 5 ms per MATCH formula (t(1,000) - t(0) of 3.9 to 4.7 s).
#include "kelvomod/functions/lookup/LookupFunctions.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace kelvo;

namespace {

constexpr std::int32_t kLookupRows = 100000;

// The column 1, 2, ..., 100,000 (twice: looked up and returned) and keys
// drawn without repetition.
struct LookupColumn {
  explicit LookupColumn(std::int32_t keyCount, double keyOffset) {
    ctx.scratchValue = &scratch;
    for (Value& v : args) v.setContext(&ctx);
    for (Value* v : {&args[1], &args[2]}) {
      v->makeArray(kLookupRows, 1);
      for (std::int32_t i = 0; i < kLookupRows; ++i) v->array->at(i, 0).setNumber(i + 1);
    }
    std::vector<double> all(kLookupRows);
    for (std::int32_t i = 0; i < kLookupRows; ++i)
      all[static_cast<std::size_t>(i)] = i + 1 + keyOffset;
    std::shuffle(all.begin(), all.end(), std::mt19937_64(7));
    keys.assign(all.begin(), all.begin() + keyCount);
  }
  ~LookupColumn() { ctx.scratchValue = nullptr; }
  Context ctx;
  Value scratch{&ctx};
  Value target{&ctx};
  Value args[3];
  std::vector<double> keys;
};

template <class Lookup>
void runLookups(benchmark::State& state, LookupColumn& c, Lookup lookup) {
  for (auto _ : state) {
    for (double key : c.keys) {
      c.args[0].setNumber(key);
      c.target.assign(*lookup(c));
      benchmark::DoNotOptimize(c.target.number);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(c.keys.size()));
}

void BM_exactMATCH(benchmark::State& state) {
  LookupColumn c(static_cast<std::int32_t>(state.range(0)), 0);
  c.args[2].setNumber(0);
  runLookups(state, c, [](LookupColumn& l) { return fnMATCH(nullptr, 3, l.args, &l.ctx); });
}
BENCHMARK(BM_exactMATCH)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_exactXLOOKUP(benchmark::State& state) {
  LookupColumn c(static_cast<std::int32_t>(state.range(0)), 0);
  runLookups(state, c, [](LookupColumn& l) { return fnXLOOKUP(nullptr, 3, l.args, &l.ctx); });
}
BENCHMARK(BM_exactXLOOKUP)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Keys between the elements: the exact pass fails, the ordered pass runs.
void BM_approximateMATCH(benchmark::State& state) {
  LookupColumn c(static_cast<std::int32_t>(state.range(0)), 0.5);
  runLookups(state, c, [](LookupColumn& l) { return fnMATCH(nullptr, 2, l.args, &l.ctx); });
}
BENCHMARK(BM_approximateMATCH)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
