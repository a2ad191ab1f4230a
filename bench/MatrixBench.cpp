// The singular value decomposition and the product of two 1000 x 1000
// matrices through the C# binding's exports (CSharp_Vexaro_Matrix_svd and
// CSharp_Vexaro_Matrix_multiply__SWIG_0, with the delete of each result),
// beside NumPy's numpy.linalg.svd and a @ b on the same matrices, timed by
// bench/peers/matrix_svd_multiply.py in the same run. The exports are meant
// to stay within 1.5 times NumPy. Run pinned to one core with
// OPENBLAS_NUM_THREADS=1; the peers get the same setting.
#include "PeerSeconds.h"
#include "bindings/csharp/generated/MatricesExports.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kSize = 1000;

// The matrices of the peer: ((7i + 13j + salt) mod 17) / 17, plus the size
// on the diagonal.
Vexaro::Matrix benchMatrix(int salt) {
  Vexaro::Matrix m(kSize, kSize);
  for (int i = 0; i < kSize; ++i) {
    for (int j = 0; j < kSize; ++j)
      m(i, j) = ((i * 7 + j * 13 + salt) % 17) / 17.0 + (i == j ? kSize : 0);
  }
  return m;
}

void BM_MatrixSvdExport(benchmark::State& state) {
  const Vexaro::Matrix a = benchMatrix(0);
  for (auto _ : state) {
    Vexaro::SVD* svd = CSharp_Vexaro_Matrix_svd(&a);
    benchmark::DoNotOptimize(svd);
    CSharp_delete_Vexaro_SVD(svd);
  }
}
BENCHMARK(BM_MatrixSvdExport)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MatrixMultiplyExport(benchmark::State& state) {
  const Vexaro::Matrix a = benchMatrix(0);
  const Vexaro::Matrix b = benchMatrix(1);
  for (auto _ : state) {
    Vexaro::Matrix* product = CSharp_Vexaro_Matrix_multiply__SWIG_0(&a, &b);
    benchmark::DoNotOptimize(product);
    CSharp_delete_Vexaro_Matrix(product);
  }
}
BENCHMARK(BM_MatrixMultiplyExport)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_NumPySvdPeer(benchmark::State& state) {
  reportPeerTime(state,
                 "OPENBLAS_NUM_THREADS=1 /usr/bin/python3 " KELVO_SOURCE_DIR
                 "/bench/peers/matrix_svd_multiply.py svd",
                 "the NumPy peer did not run");
}
BENCHMARK(BM_NumPySvdPeer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_NumPyMultiplyPeer(benchmark::State& state) {
  reportPeerTime(state,
                 "OPENBLAS_NUM_THREADS=1 /usr/bin/python3 " KELVO_SOURCE_DIR
                 "/bench/peers/matrix_svd_multiply.py multiply",
                 "the NumPy peer did not run");
}
BENCHMARK(BM_NumPyMultiplyPeer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
