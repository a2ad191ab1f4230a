// Cost of the Value lifecycle that every operator result goes through:
// copying a result out with assign and releasing it again, for scalar,
// text and array Values. Array arguments are rows x 4 numbers.
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <benchmark/benchmark.h>

#include <string>

using kelvo::Context;
using kelvo::Value;

static void BM_AssignScalar(benchmark::State& state) {
  Context ctx;
  Value source(&ctx), target(&ctx);
  source.setNumber(3.25);
  for (auto _ : state) {
    target.assign(source);
    benchmark::DoNotOptimize(target.number);
  }
}
BENCHMARK(BM_AssignScalar);

static void BM_AssignReleaseScalar(benchmark::State& state) {
  Context ctx;
  Value source(&ctx), target(&ctx);
  source.setNumber(3.25);
  for (auto _ : state) {
    target.assign(source);
    target.release();
    benchmark::DoNotOptimize(target.kind);
  }
}
BENCHMARK(BM_AssignReleaseScalar);

static void BM_AssignReleaseText(benchmark::State& state) {
  Context ctx;
  Value source(&ctx), target(&ctx);
  source.setString(std::wstring(static_cast<std::size_t>(state.range(0)), L'x'));
  for (auto _ : state) {
    target.assign(source);
    benchmark::DoNotOptimize(target.text.data());
    target.release();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0) * static_cast<int64_t>(sizeof(wchar_t)));
}
BENCHMARK(BM_AssignReleaseText)->Arg(8)->Arg(1024);

static void fillNumbers(Value& v, int rows, int columns) {
  v.makeArray(rows, columns);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) v.array->at(r, c).setNumber(r * columns + c);
}

// Copies into a target that keeps its storage between copies.
static void BM_AssignArrayReusingStorage(benchmark::State& state) {
  Context ctx;
  Value source(&ctx), target(&ctx);
  const int rows = static_cast<int>(state.range(0));
  fillNumbers(source, rows, 4);
  for (auto _ : state) {
    target.assign(source);
    benchmark::DoNotOptimize(target.array.get());
  }
  state.SetItemsProcessed(state.iterations() * rows * 4);
}
BENCHMARK(BM_AssignArrayReusingStorage)->Arg(16)->Arg(1024);

// Copies and releases, so that every copy allocates its storage anew.
static void BM_AssignReleaseArray(benchmark::State& state) {
  Context ctx;
  Value source(&ctx), target(&ctx);
  const int rows = static_cast<int>(state.range(0));
  fillNumbers(source, rows, 4);
  for (auto _ : state) {
    target.assign(source);
    benchmark::DoNotOptimize(target.array.get());
    target.release();
  }
  state.SetItemsProcessed(state.iterations() * rows * 4);
}
BENCHMARK(BM_AssignReleaseArray)->Arg(16)->Arg(1024);
