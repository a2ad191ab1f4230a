// The percentile and the variance of 10^7 values and the singular value
// decomposition of a 500 x 500 matrix through the C# binding's Util exports
// (with the delete of each class result), beside NumPy's numpy.percentile,
// var(ddof=1) and numpy.linalg.svd on the same data, timed by
// bench/peers/util_statistics.py in the same run. The exports are meant to
// stay within 2 times NumPy. Run pinned to one core with
// OPENBLAS_NUM_THREADS=1; the peers get the same setting. Both sides report
// the median of five runs.
#include "PeerSeconds.h"
#include "bindings/csharp/generated/MatricesExports.h"
#include "bindings/csharp/generated/UtilAlgebraExports.h"
#include "bindings/csharp/generated/UtilStatisticsExports.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kCount = 10'000'000;
constexpr int kSize = 500;

// The peer's values: ((7919 i) mod 10007) / 10007 + i 1e-7.
const Vexaro::Vector& benchValues() {
  static const Vexaro::Vector values = [] {
    Vexaro::Vector v(static_cast<std::size_t>(kCount));
    for (long long i = 0; i < kCount; ++i) {
      v.items()[static_cast<std::size_t>(i)] =
          static_cast<double>((i * 7919) % 10007) / 10007.0 + i * 1e-7;
    }
    return v;
  }();
  return values;
}

// The peer's matrix: ((7i + 13j) mod 17) / 17, plus the size on the diagonal.
Vexaro::Matrix benchMatrix() {
  Vexaro::Matrix m(kSize, kSize);
  for (int i = 0; i < kSize; ++i) {
    for (int j = 0; j < kSize; ++j) m(i, j) = ((i * 7 + j * 13) % 17) / 17.0 + (i == j ? kSize : 0);
  }
  return m;
}

void BM_PercentileExport(benchmark::State& state) {
  const Vexaro::Vector& values = benchValues();
  for (auto _ : state) benchmark::DoNotOptimize(CSharp_Vexaro_Util_percentile(&values, 0.3));
}
BENCHMARK(BM_PercentileExport)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_VarianceExport(benchmark::State& state) {
  const Vexaro::Vector& values = benchValues();
  for (auto _ : state) benchmark::DoNotOptimize(CSharp_Vexaro_Util_variance__SWIG_0(&values));
}
BENCHMARK(BM_VarianceExport)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_SvdExport(benchmark::State& state) {
  const Vexaro::Matrix a = benchMatrix();
  for (auto _ : state) {
    Vexaro::SVD* svd = CSharp_Vexaro_Util_svd(&a);
    benchmark::DoNotOptimize(svd);
    CSharp_delete_Vexaro_SVD(svd);
  }
}
BENCHMARK(BM_SvdExport)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

#define NUMPY_PEER(name, operation)                                            \
  void name(benchmark::State& state) {                                         \
    reportPeerTime(state,                                                      \
                   "OPENBLAS_NUM_THREADS=1 /usr/bin/python3 " KELVO_SOURCE_DIR \
                   "/bench/peers/util_statistics.py " operation,               \
                   "the NumPy peer did not run");                              \
  }                                                                            \
  BENCHMARK(name)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)

NUMPY_PEER(BM_NumPyPercentilePeer, "percentile");
NUMPY_PEER(BM_NumPyVariancePeer, "variance");
NUMPY_PEER(BM_NumPySvdPeer, "svd");

}  // namespace
