// Cost of SUM, SUMPRODUCT and MAX over a 100,000 x 1 array Value of random
// numbers, and of lookupPosition (match type 1) of 1,000 keys that fall
// between the elements of a sorted 10,000-row column. Plain numbers take
// the direct paths of the running total and the running extreme.
//
// Peers on the same machine and numbers: Gnumeric (ssconvert --recalc of a
// sheet with K copies of the formula, each range shifted one row; per
// formula (t(K) - t(0)) / K) and NumPy (np.sum(a), np.sum(a*b), np.max(a);
// for the lookup np.count_nonzero(col <= key)).
#include "kelvomod/functions/aggregate/SumFunctions.h"
#include "kelvomod/functions/lookup/LookupPosition.h"
#include "kelvomod/functions/statistics/MaxMinFunctions.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace kelvo;

namespace {

constexpr std::int32_t kRows = 100000;

struct RandomColumns {
  RandomColumns() {
    ctx.scratchValue = &scratch;
    std::mt19937_64 draw(42);
    std::uniform_real_distribution<double> uniform(-1000, 1000);
    for (Value* v : {&args[0], &args[1]}) {
      v->setContext(&ctx);
      v->makeArray(kRows, 1);
      for (std::int32_t i = 0; i < kRows; ++i) v->array->at(i, 0).setNumber(uniform(draw));
    }
  }
  ~RandomColumns() { ctx.scratchValue = nullptr; }
  Context ctx;
  Value scratch{&ctx};
  Value target{&ctx};
  Value args[2];
};

void BM_fnSUM(benchmark::State& state) {
  RandomColumns c;
  for (auto _ : state) {
    c.target.assign(*fnSUM(nullptr, 1, c.args, &c.ctx, 0));
    benchmark::DoNotOptimize(c.target.number);
  }
}
BENCHMARK(BM_fnSUM)->Unit(benchmark::kMicrosecond);

void BM_fnSUMPRODUCT(benchmark::State& state) {
  RandomColumns c;
  for (auto _ : state) {
    c.target.assign(*fnSUMPRODUCT(nullptr, 2, c.args, &c.ctx));
    benchmark::DoNotOptimize(c.target.number);
  }
}
BENCHMARK(BM_fnSUMPRODUCT)->Unit(benchmark::kMicrosecond);

void BM_fnMAX(benchmark::State& state) {
  RandomColumns c;
  for (auto _ : state) {
    c.target.assign(*fnMAX(nullptr, 1, c.args, &c.ctx, 0));
    benchmark::DoNotOptimize(c.target.number);
  }
}
BENCHMARK(BM_fnMAX)->Unit(benchmark::kMicrosecond);

// 1,000 keys between the elements of the sorted column 0, 1, ..., 9999.
void BM_lookupPosition(benchmark::State& state) {
  Context ctx;
  Value table(&ctx);
  constexpr std::int32_t n = 10000;
  table.makeArray(n, 1);
  for (std::int32_t i = 0; i < n; ++i) table.array->at(i, 0).setNumber(i);
  std::vector<Value> keys(1000);
  for (std::size_t k = 0; k < keys.size(); ++k) {
    keys[k].setContext(&ctx);
    keys[k].setNumber(static_cast<double>(k) * 10 + 0.5);
  }
  for (auto _ : state) {
    for (const Value& key : keys) {
      int position = 0;
      lookupPosition(key, table, true, 1, position, false);
      benchmark::DoNotOptimize(position);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(keys.size()));
}
BENCHMARK(BM_lookupPosition)->Unit(benchmark::kMicrosecond);

}  // namespace
