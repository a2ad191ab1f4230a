/*
 * Runs LAPACK and BLAS on flat copies of row-pointer matrices: a worker copies its input into a
 * Block, calls the library on it and copies the result back. The shift between 0-based and 1-based
 * callers is applied while copying, so the library works on elements counted from 0. A Block that
 * could not be allocated or a non-zero LAPACK status makes the worker return false. The two flat
 * products work directly on the caller's contiguous arrays.
 */
#include "kelvomod/numeric/linalg/LapackWorkers.h"

#include "platform/lapack/Lapack.h"

#include <cstddef>
#include <new>
#include <vector>

namespace kelvo {
namespace {

// A contiguous row-major copy of a row-pointer matrix.
class Block {
 public:
  // ok_ stays false for a negative size or a failed allocation, so ok() must be tested before the
  // elements are touched.
  Block(int rows, int cols) : rows_(rows), cols_(cols) {
    if (rows < 0 || cols < 0) return;
    try {
      data_.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), 0.0);
      ok_ = true;
    } catch (const std::bad_alloc&) {
      ok_ = false;
    }
  }
  bool ok() const { return ok_; }
  double* data() { return data_.data(); }
  double& at(int i, int j) { return data_[static_cast<std::size_t>(i) * cols_ + j]; }

  void readFrom(double** m, bool zeroBased) {
    const int o = zeroBased ? 0 : 1;
    for (int i = 0; i < rows_; ++i)
      for (int j = 0; j < cols_; ++j) at(i, j) = m[i + o][j + o];
  }
  void writeTo(double** m, bool zeroBased) {
    const int o = zeroBased ? 0 : 1;
    for (int i = 0; i < rows_; ++i)
      for (int j = 0; j < cols_; ++j) m[i + o][j + o] = at(i, j);
  }

 private:
  int rows_, cols_;
  bool ok_ = false;
  std::vector<double> data_;
};

// The LU factorisation (dgetrf) of a copy of m, for the determinant, inverse
// and solve workers; false when the copy cannot be made or dgetrf fails. The
// row-major copy is handed over as the column-major transpose, which the
// library works on without transposing: det(A') = det(A), inv(A') read back
// row by row is inv(A), and A x = b is solved as (A')' x = b.
struct LuFactors {
  LuFactors(int n, double** m, bool zeroBased) : a(n, n) {
    if (n < 1 || !a.ok()) return;
    try {
      pivots.resize(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
      return;
    }
    a.readFrom(m, zeroBased);
    // A positive status, meaning an exactly zero pivot, also leaves ok false, so a matrix found
    // singular this way counts as a failure.
    ok = LAPACKE_dgetrf(LAPACK_COL_MAJOR, n, n, a.data(), n, pivots.data()) == 0;
  }
  Block a;
  std::vector<lapack_int> pivots;
  bool ok = false;
};

}  // namespace

bool luDeterminantLapack(int n, double** m, double& determinant, bool zeroBased) {
  determinant = 0.0;
  LuFactors lu(n, m, zeroBased);
  if (!lu.ok) return false;
  double d = 1.0;
  for (int i = 0; i < n; ++i) {
    d *= lu.a.at(i, i);
    // dgetrf numbers pivots from 1; an entry other than its own position is a row exchange and
    // flips the sign. For rows {0, 1} and {1, 0} the pivots are 2, 2 and the diagonal 1, 1, which
    // gives -1.
    if (lu.pivots[i] != i + 1) d = -d;
  }
  determinant = d;
  return true;
}

// m is written only after both library steps succeed, so on false it is as it was.
bool luInverseLapack(int n, double** m, bool zeroBased) {
  LuFactors lu(n, m, zeroBased);
  if (!lu.ok || LAPACKE_dgetri(LAPACK_COL_MAJOR, n, lu.a.data(), n, lu.pivots.data()) != 0)
    return false;
  lu.a.writeTo(m, zeroBased);
  return true;
}

bool luSolveLapack(int n, double** m, double* b, bool zeroBased) {
  LuFactors lu(n, m, zeroBased);
  if (!lu.ok) return false;
  // Solved in a copy, so b changes only on success.
  std::vector<double> rhs(b + indexOffset(zeroBased), b + indexOffset(zeroBased) + n);
  if (LAPACKE_dgetrs(LAPACK_COL_MAJOR, 'T', n, 1, lu.a.data(), n, lu.pivots.data(), rhs.data(),
                     n) != 0)
    return false;
  for (int i = 0; i < n; ++i) b[i + indexOffset(zeroBased)] = rhs[i];
  return true;
}

// Uses the symmetric indefinite factorisation, which does not need positive pivots. Only the
// diagonal and upper triangle of m count as input.
bool symmetricInverseLapack(int n, double** m, bool zeroBased) {
  if (n < 1) return false;
  Block a(n, n);
  std::vector<lapack_int> pivots;
  try {
    pivots.resize(static_cast<std::size_t>(n));
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!a.ok()) return false;
  a.readFrom(m, zeroBased);
  for (int i = 1; i < n; ++i)
    for (int j = 0; j < i; ++j) a.at(i, j) = 0.0;
  if (LAPACKE_dsytrf(LAPACK_ROW_MAJOR, 'U', n, a.data(), n, pivots.data()) != 0) return false;
  const bool inverted = LAPACKE_dsytri(LAPACK_ROW_MAJOR, 'U', n, a.data(), n, pivots.data()) == 0;
  // dsytri fills the upper triangle alone, so the lower one is mirrored from it.
  for (int i = 1; i < n; ++i)
    for (int j = 0; j < i; ++j) a.at(i, j) = a.at(j, i);
  a.writeTo(m, zeroBased);
  return inverted;
}

// Reads only the diagonal and lower triangle. dpotrf gives a positive status when m is not
// positive definite; the result is then false and m keeps its values.
bool symmetricFactorLapack(int n, double** m, bool zeroBased) {
  if (n < 1) return false;
  Block a(n, n);
  if (!a.ok()) return false;
  a.readFrom(m, zeroBased);
  if (LAPACKE_dpotrf(LAPACK_ROW_MAJOR, 'L', n, a.data(), n) != 0) return false;
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) a.at(i, j) = 0.0;
  a.writeTo(m, zeroBased);
  return true;
}

// Goes through Hessenberg form and QR iteration to the Schur form, then to the vectors. A
// conjugate pair takes two adjacent columns of vectors, the real part and then the imaginary part.
bool eigenGeneralLapack(int n, double** m, double* re, double* im, double** vectors,
                        bool zeroBased) {
  if (n < 1) return false;
  Block h(n, n);
  if (!h.ok()) return false;
  h.readFrom(m, zeroBased);
  std::vector<double> tau(static_cast<std::size_t>(n > 1 ? n - 1 : 1));
  std::vector<double> wr(static_cast<std::size_t>(n)), wi(static_cast<std::size_t>(n));
  if (LAPACKE_dgehrd(LAPACK_ROW_MAJOR, n, 1, n, h.data(), n, tau.data()) != 0) return false;
  const bool wantVectors = vectors != nullptr;
  Block q(n, n);
  if (!q.ok()) return false;
  if (wantVectors) {
    // dorghr needs the reflectors stored below the subdiagonal of h, so they are copied before h
    // is cleared there.
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) q.at(i, j) = h.at(i, j);
    if (LAPACKE_dorghr(LAPACK_ROW_MAJOR, n, 1, n, q.data(), n, tau.data()) != 0) return false;
  }
  // dhseqr works on the Hessenberg part; the reflectors below it are cleared.
  for (int i = 2; i < n; ++i)
    for (int j = 0; j < i - 1; ++j) h.at(i, j) = 0.0;
  // The full Schur form ('S') and the accumulated Q ('V') serve only dtrevc; eigenvalues alone
  // need neither.
  if (LAPACKE_dhseqr(LAPACK_ROW_MAJOR, wantVectors ? 'S' : 'E', wantVectors ? 'V' : 'N', n, 1, n,
                     h.data(), n, wr.data(), wi.data(), q.data(), n) != 0)
    return false;
  bool ok = true;
  if (wantVectors) {
    lapack_int used = 0;
    double unusedLeft =
        0.0;  // only right vectors are formed; the row-major check still wants ldvl >= n
    // 'B' multiplies the vectors of the Schur form by q, which turns them into those of m.
    ok = LAPACKE_dtrevc(LAPACK_ROW_MAJOR, 'R', 'B', nullptr, n, h.data(), n, &unusedLeft, n,
                        q.data(), n, n, &used) == 0;
    if (ok) q.writeTo(vectors, zeroBased);
  }
  const int o = indexOffset(zeroBased);
  for (int i = 0; i < n; ++i) {
    re[i + o] = wr[i];
    if (im) im[i + o] = wi[i];
  }
  return ok;
}

// Eigenvalues come out in ascending order, and column i of vectors belongs to eigenvalue i.
bool eigenSymmetricLapack(int n, double** m, double* eigenvalues, double** vectors,
                          bool zeroBased) {
  if (n < 1) return false;
  Block a(n, n);
  if (!a.ok()) return false;
  a.readFrom(m, zeroBased);
  std::vector<double> d(static_cast<std::size_t>(n)),
      e(static_cast<std::size_t>(n > 1 ? n - 1 : 1));
  std::vector<double> tau(static_cast<std::size_t>(n > 1 ? n - 1 : 1));
  if (LAPACKE_dsytrd(LAPACK_ROW_MAJOR, 'U', n, a.data(), n, d.data(), e.data(), tau.data()) != 0)
    return false;
  if (vectors) {
    // The eigenvectors of the matrix itself: Q of the reduction, updated by
    // the tridiagonal QR iteration.
    if (LAPACKE_dorgtr(LAPACK_ROW_MAJOR, 'U', n, a.data(), n, tau.data()) != 0) return false;
    if (LAPACKE_dsteqr(LAPACK_ROW_MAJOR, 'V', n, d.data(), e.data(), a.data(), n) != 0)
      return false;
    a.writeTo(vectors, zeroBased);
  } else if (LAPACKE_dsterf(n, d.data(), e.data()) != 0) {
    return false;
  }
  for (int i = 0; i < n; ++i) eigenvalues[i + indexOffset(zeroBased)] = d[i];
  return true;
}

// C is a x b, and c is the inner size shared by A and B. The product is formed in z, so C may be
// the same matrix as A or B.
bool matMultiply(int a, int b, int c, double** A, double** B, double** C, bool zeroBased) {
  if (a < 1 || b < 1 || c < 1) return false;
  Block x(a, c), y(c, b), z(a, b);
  if (!x.ok() || !y.ok() || !z.ok()) return false;
  x.readFrom(A, zeroBased);
  y.readFrom(B, zeroBased);
  if (!matMultiplyFlat(a, b, c, x.data(), c, y.data(), b, z.data(), b)) return false;
  z.writeTo(C, zeroBased);
  return true;
}

// Replaces the m x n matrix b by b times the transpose of lower (n x n); elements above the
// diagonal of lower are not read.
bool multiplyByLowerTransposedFlat(int m, int n, const double* lower, double* b) {
  if (m < 1 || n < 1 || !lower || !b) return false;
  cblas_dtrmm(CblasRowMajor, CblasRight, CblasLower, CblasTrans, CblasNonUnit, m, n, 1.0, lower, n,
              b, n);
  return true;
}

bool matMultiplyFlat(int m, int n, int k, const double* A, int lda, const double* B, int ldb,
                     double* C, int ldc) {
  if (m < 1 || n < 1 || k < 1 || !A || !B || !C || lda < k || ldb < n || ldc < n) return false;
  // The factor 0.0 means that the old contents of C do not enter the result; C must not overlap A
  // or B.
  cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, m, n, k, 1.0, A, lda, B, ldb, 0.0, C, ldc);
  return true;
}

}  // namespace kelvo
