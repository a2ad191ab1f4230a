// MMULT of two 500 x 500 number arrays and MINVERSE of a 500 x 500 number
// array through the worksheet entries, Value arrays in and out (the
// library paths: the product is past 10^6 multiply-adds, the inverse past
// 100 rows); MINVERSE also at 100 rows (the toolkit's own LU) and 101 rows
// (LAPACK). The operands are packed numbers, the form that SEQUENCE, data
// frames and matrix results give; MMULT and MINVERSE also run on operands
// held as element Values (an array that was built element by element).
// NumPy's a @ b and numpy.linalg.inv on the same numbers run here too
// (bench/peers/matrix_functions.py); run the program with
// OPENBLAS_NUM_THREADS=1 and OPENBLAS_CORETYPE and OPENBLAS_L2_SIZE unset,
// which the peers inherit, pinned to one core. Both sides report the
// median of their repetitions.
#include "PeerSeconds.h"
#include "kelvomod/functions/matrix/MatrixFunctions.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>

using namespace kelvo;

namespace {

// Element (i, j) of the benchmark matrices, diagonally dominant so that
// the inverse is well conditioned; the NumPy peer builds the same.
double benchElement(std::int32_t i, std::int32_t j, std::int32_t n, std::int32_t salt) {
  return ((i * 7 + j * 13 + salt) % 17) / 17.0 + (i == j ? n : 0);
}

struct MatrixOperands {
  MatrixOperands(std::int32_t n, bool packed) {
    context.scratchValue = &scratch;
    for (std::int32_t salt : {0, 1}) {
      Value& v = salt == 0 ? a : b;
      v.setContext(&context);
      if (packed)
        v.makeNumberArray(n, n);
      else
        v.makeArray(n, n);
      for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t j = 0; j < n; ++j)
          v.array->setNumberAt(i, j, benchElement(i, j, n, salt));
    }
  }
  ~MatrixOperands() { context.scratchValue = nullptr; }
  Context context;
  Value scratch{&context};
  Value a, b;
};

void product(benchmark::State& state, bool packed) {
  MatrixOperands m(static_cast<std::int32_t>(state.range(0)), packed);
  for (auto _ : state) benchmark::DoNotOptimize(fnMMULT(nullptr, &m.a, &m.b)->array.get());
}
void inverse(benchmark::State& state, bool packed) {
  MatrixOperands m(static_cast<std::int32_t>(state.range(0)), packed);
  for (auto _ : state) benchmark::DoNotOptimize(fnMINVERSE(nullptr, &m.a)->array.get());
}

void BM_MMULT(benchmark::State& state) { product(state, true); }
BENCHMARK(BM_MMULT)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
void BM_MMULT_ElementValues(benchmark::State& state) { product(state, false); }
BENCHMARK(BM_MMULT_ElementValues)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void BM_MINVERSE(benchmark::State& state) { inverse(state, true); }
BENCHMARK(BM_MINVERSE)
    ->Arg(100)
    ->Arg(101)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
void BM_MINVERSE_ElementValues(benchmark::State& state) { inverse(state, false); }
BENCHMARK(BM_MINVERSE_ElementValues)
    ->Arg(100)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// The NumPy peer's median time of an operation ("product" or "inverse") at
// the benchmark's size.
void numPyPeer(benchmark::State& state, const char* operation) {
  reportPeerTime(
      state,
      std::string("/usr/bin/python3 " KELVO_SOURCE_DIR "/bench/peers/matrix_functions.py ") +
          operation + " " + std::to_string(state.range(0)),
      "the NumPy peer did not run");
}
void BM_NumPyProduct(benchmark::State& state) { numPyPeer(state, "product"); }
BENCHMARK(BM_NumPyProduct)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_NumPyInverse(benchmark::State& state) { numPyPeer(state, "inverse"); }
BENCHMARK(BM_NumPyInverse)
    ->Arg(100)
    ->Arg(101)
    ->Arg(500)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
