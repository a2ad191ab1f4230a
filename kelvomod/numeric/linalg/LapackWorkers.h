#pragma once
// Matrix workers over LAPACK and CBLAS for the matrix worksheet functions and
// the dense algebra above its size switch. Matrices are row-pointer arrays
// (1-based, or 0-based where the flag says so); each worker copies into a
// contiguous row-major block first and leaves its input unchanged unless it
// says otherwise.

namespace kelvo {

// The index of a vector's first element: 0 for zero-based arrays, else 1.
inline int indexOffset(bool zeroBased) { return zeroBased ? 0 : 1; }

// Determinant through dgetrf; false (determinant 0) when the factorisation
// fails, an exactly singular matrix included.
bool luDeterminantLapack(int n, double** m, double& determinant, bool zeroBased);

// Inverse through dgetrf and dgetri, written over m on success; m is
// unchanged on failure.
bool luInverseLapack(int n, double** m, bool zeroBased);

// Solution of m x = b through dgetrf and dgetrs, written over b.
bool luSolveLapack(int n, double** m, double* b, bool zeroBased);

// Inverse of a symmetric matrix, read from its upper triangle, through
// dsytrf and dsytri ("U"), written over m (made symmetric) on success; m is
// unchanged when the factorisation fails.
bool symmetricInverseLapack(int n, double** m, bool zeroBased);

// Cholesky factor of a symmetric positive definite matrix read from its lower
// triangle: on success the lower triangle holds L with L L^T = m and the
// upper triangle is cleared; false (m unchanged) when m is not positive
// definite.
bool symmetricFactorLapack(int n, double** m, bool zeroBased);

// Eigenvalues (and, when vectors is given, right eigenvectors as columns; a
// complex pair as its real and imaginary columns) of a general matrix
// through dgehrd, dorghr, dhseqr and dtrevc. im may be absent.
bool eigenGeneralLapack(int n, double** m, double* re, double* im, double** vectors,
                        bool zeroBased);

// Eigenvalues (and eigenvectors as columns) of a symmetric matrix, read from
// its upper triangle, through dsytrd, dorgtr and dsteqr, or dsterf alone.
bool eigenSymmetricLapack(int n, double** m, double* eigenvalues, double** vectors, bool zeroBased);

// C (a x b) = A (a x c) times B (c x b) by dgemm.
bool matMultiply(int a, int b, int c, double** A, double** B, double** C, bool zeroBased);

// C (m x n) = A (m x k) times B (k x n) by dgemm, on row-major blocks whose
// rows start lda, ldb and ldc doubles apart; false, writing nothing, for an
// empty shape or a row distance shorter than its row.
bool matMultiplyFlat(int m, int n, int k, const double* A, int lda, const double* B, int ldb,
                     double* C, int ldc);

// B (m x n) becomes B times the transpose of L (n x n, lower triangular) by
// dtrmm, both row-major blocks of rows n doubles apart; false, writing
// nothing, for an empty shape.
bool multiplyByLowerTransposedFlat(int m, int n, const double* lower, double* b);

}  // namespace kelvo
