/*
 * Multiplies, transposes, scales and compares row-pointer matrices and manages arrays of them.
 * Large row-pointer products try the CBLAS worker first, and plain loops take the small shapes and
 * the cases where that path declines or its buffer cannot be allocated. The loops write results
 * while still reading their inputs, so a product's output must not share storage with its
 * operands.
 */
#include "kelvomod/numeric/linalg/MatrixProducts.h"

#include <new>

#include "kelvomod/numeric/linalg/DoubleMatrix.h"
#include "kelvomod/numeric/linalg/LapackWorkers.h"

namespace kelvo {
bool matMultiplyChecked(int a, int b, double** A, int c, int d, double** B, double** C,
                        bool zeroBased) {
  if (b != c) return false;
  // The size is computed in double because a * b * d can overflow int. A 100 x 100 x 100 product
  // stays in the loops, 101 x 101 x 101 (1,030,301) tries dgemm, and a false result falls through
  // to the loops.
  if (static_cast<double>(a) * b * d > 1000000.0 && matMultiply(a, d, b, A, B, C, zeroBased))
    return true;
  const int o = indexOffset(zeroBased);
  for (int i = o; i < a + o; ++i)
    for (int j = o; j < d + o; ++j) {
      double s = 0.0;
      for (int k = o; k < b + o; ++k) s += A[i][k] * B[k][j];
      C[i][j] = s;
    }
  return true;
}

void crossProductMatrix(int m, int n, double** A, double** B, double** C) {
  if (static_cast<double>(m) * n > 10000.0) {
    // The transposed copy turns A^T B into an ordinary product that can reach dgemm; without
    // memory for it, the loops below give the result directly.
    DoubleMatrixOwner t(n, m);
    if (t) {
      for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= n; ++j) t[j][i] = A[i][j];
      if (matMultiplyChecked(n, m, t.get(), m, n, B, C, false)) return;
    }
  }
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      double s = 0.0;
      for (int k = 1; k <= m; ++k) s += A[k][i] * B[k][j];
      C[i][j] = s;
    }
}

bool matMultiplyRowMajor(int m, int n, int k, const double* A, int lda, const double* B, int ldb,
                         double* C, int ldc) {
  return matMultiplyFlat(m, n, k, A, lda, B, ldb, C, ldc);
}

void matVecMultiply(int rows, int cols, double** M, const double* x, double* y, bool zeroBased) {
  const int o = indexOffset(zeroBased);
  for (int i = o; i < rows + o; ++i) {
    double s = 0.0;
    for (int j = o; j < cols + o; ++j) s += M[i][j] * x[j];
    y[i] = s;
  }
}

void squareMatVecMultiply(int n, double** M, const double* x, double* y, bool zeroBased) {
  matVecMultiply(n, n, M, x, y, zeroBased);
}

void matScale(int n, double** M, double s, double** R, bool zeroBased) {
  const int o = indexOffset(zeroBased);
  for (int i = o; i < n + o; ++i)
    for (int j = o; j < n + o; ++j) R[i][j] = s * M[i][j];
}

void matTranspose(int rows, int cols, double** M, double** T, bool zeroBased) {
  const int o = indexOffset(zeroBased);
  for (int i = o; i < rows + o; ++i)
    for (int j = o; j < cols + o; ++j) T[j][i] = M[i][j];
}

bool isSymmetricMatrix(int rows, int cols, double** M, bool zeroBased) {
  if (rows != cols) return false;
  const int o = indexOffset(zeroBased);
  // Starting j at i compares the diagonal with itself, so a NaN there also yields false.
  for (int i = o; i < rows + o; ++i)
    for (int j = i; j < cols + o; ++j)
      if (M[i][j] != M[j][i]) return false;
  return true;
}

bool allocMatrixArray(int count, int rows, int cols, double***& array) {
  array = nullptr;
  if (count < 0) return false;
  // The trailing () nulls all count + 1 pointers, so after a failure part-way freeMatrixArray
  // finds null, not garbage, in the entries never reached.
  array = new (std::nothrow) double**[static_cast<std::size_t>(count) + 1]();
  if (!array) return false;
  for (int i = 0; i <= count; ++i)
    if (!allocDoubleMatrix(rows, cols, array[i])) return false;
  return true;
}

void freeMatrixArray(int count, double***& array) {
  if (!array) return;
  for (int i = 0; i <= count; ++i) freeDoubleMatrix(array[i]);
  delete[] array;
  array = nullptr;
}

}  // namespace kelvo
