#pragma once
// Products, copies and arrays of row-pointer matrices. Loops run over the
// 1-based or 0-based index range chosen by the flag; sums accumulate from 0 in
// increasing index order.

namespace kelvo {

// C (a x d) = A (a x b) B (c x d); false, writing nothing, when b != c. Above
// 1,000,000 multiply-adds CBLAS is tried first.
bool matMultiplyChecked(int a, int b, double** A, int c, int d, double** B, double** C,
                        bool zeroBased);

// C (n x n) = A^T B for A and B of m x n (1-based).
void crossProductMatrix(int m, int n, double** A, double** B, double** C);

// C (m x n) = A (m x k) B (k x n) on row-major blocks whose rows start lda,
// ldb and ldc doubles apart; false, writing nothing, for an empty shape or a
// row distance shorter than its row.
bool matMultiplyRowMajor(int m, int n, int k, const double* A, int lda, const double* B, int ldb,
                         double* C, int ldc);

void matVecMultiply(int rows, int cols, double** M, const double* x, double* y, bool zeroBased);
void squareMatVecMultiply(int n, double** M, const double* x, double* y, bool zeroBased);
void matScale(int n, double** M, double s, double** R, bool zeroBased);
void matTranspose(int rows, int cols, double** M, double** T, bool zeroBased);
bool isSymmetricMatrix(int rows, int cols, double** M, bool zeroBased);

// count + 1 matrices of rows x cols (indices 0..count). On an allocation
// failure the matrices made so far are kept, the rest are absent, and the
// result is false; freeMatrixArray releases exactly what was made.
bool allocMatrixArray(int count, int rows, int cols, double***& array);
void freeMatrixArray(int count, double***& array);

}  // namespace kelvo
