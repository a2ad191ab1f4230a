// Cost of the Value lifecycle that every operator result goes through:
// copying a result out with assign, and releasing it again, for scalar, text
// and array Values (arrays of rows x 4 numbers). With release 1 the target is
// released after every copy, so each copy builds its datum anew; with
// release 0 the target keeps its storage between copies.
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <benchmark/benchmark.h>

#include <string>

using kelvo::Context;
using kelvo::Value;

namespace {

void copyLoop(benchmark::State& state, const Value& source, Value& target, bool releaseEachTime) {
  for (auto _ : state) {
    target.assign(source);
    benchmark::DoNotOptimize(&target);
    if (releaseEachTime) target.release();
  }
}

void BM_AssignScalar(benchmark::State& state) {
  Context ctx;
  Value source(&ctx), target(&ctx);
  source.setNumber(3.25);
  copyLoop(state, source, target, state.range(0) != 0);
}
BENCHMARK(BM_AssignScalar)->ArgName("release")->Arg(0)->Arg(1);

void BM_AssignText(benchmark::State& state) {
  Context ctx;
  Value source(&ctx), target(&ctx);
  source.setString(std::wstring(static_cast<std::size_t>(state.range(0)), L'x'));
  copyLoop(state, source, target, state.range(1) != 0);
  state.SetBytesProcessed(state.iterations() * state.range(0) *
                          static_cast<std::int64_t>(sizeof(wchar_t)));
}
BENCHMARK(BM_AssignText)->ArgNames({"length", "release"})->ArgsProduct({{8, 1024}, {0, 1}});

void BM_AssignArray(benchmark::State& state) {
  Context ctx;
  Value source(&ctx), target(&ctx);
  const int rows = static_cast<int>(state.range(0));
  source.makeArray(rows, 4);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < 4; ++c) source.array->at(r, c).setNumber(r * 4 + c);
  copyLoop(state, source, target, state.range(1) != 0);
  state.SetItemsProcessed(state.iterations() * rows * 4);
}
BENCHMARK(BM_AssignArray)->ArgNames({"rows", "release"})->ArgsProduct({{16, 1024}, {0, 1}});

}  // namespace
