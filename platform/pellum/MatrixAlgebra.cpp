// The matrix members that call LAPACK and BLAS: products, inverses and the
// positive definite and triangular solvers.
#include "platform/pellum/Exception.h"
#include "platform/pellum/Matrix.h"
#include "platform/pellum/MatrixLapack.h"

#include "platform/lapack/Lapack.h"

#include <cmath>
#include <string>

namespace Vexaro {
namespace MatrixLapack {

// Validates operands, then hands them to LAPACK as column-major copies, or for products hands the
// stored elements straight to BLAS. A solver typically checks its input, takes a copy through
// columnMajor, lets the routine overwrite that copy, passes the status to checkInfo and wraps the
// block as a Matrix again. Since the routines work on copies, a failed factorisation leaves the
// operands as they were. Products do not test for non-finite elements.
void requireFinite(const Matrix& m, const char* operation) {
  for (double value : m.getAsDoubleVector()) {
    if (!std::isfinite(value))
      throw Exception(std::string(operation) + ": the matrix holds a non-finite value.",
                      InvalidData);
  }
}

void requireSquare(const Matrix& m, const char* operation) {
  if (m.getNumRows() != m.getNumCols())
    throw Exception(std::string(operation) + ": the matrix is not square.", InvalidData);
}

// LAPACK reports a rejected argument as a negative info and a numerical failure as a positive one;
// both throw. For rows (1, 2) and (2, 1) the second Cholesky pivot is 1 - 2 * 2 = -3, so dpotrf
// returns 2.
void checkInfo(int info, const char* routine) {
  if (info != 0)
    throw Exception(std::string(routine) + " failed with info " + std::to_string(info) + ".",
                    InvalidData);
}

char triangleCode(TriangularityType triangle) {
  // Other enum values are refused first, since the conversion below would turn them into 'L'.
  if (triangle != UpperTriangular && triangle != LowerTriangular) {
    throw Exception("Unknown triangle " + std::to_string(static_cast<int>(triangle)) + ".",
                    InvalidData);
  }
  return triangle == UpperTriangular ? 'U' : 'L';
}

// Returns a copy that callers may let LAPACK overwrite. A row-major matrix is reordered through a
// temporary, so m is unchanged and 'L' and 'U' keep their meaning.
std::vector<double> columnMajor(const Matrix& m) {
  if (m.getMatrixOrder() == ColumnMajor) return m.getAsDoubleVector().items();
  return Matrix(m).switchMatrixOrder().getAsDoubleVector().items();
}

Matrix fromColumnMajor(int rows, int cols, std::vector<double> block) {
  return Matrix(rows, cols, Vector(std::move(block)), ColumnMajor);
}

}  // namespace MatrixLapack

namespace {

using namespace MatrixLapack;

CBLAS_ORDER layoutOf(const Matrix& m) {
  return m.getMatrixOrder() == ColumnMajor ? CblasColMajor : CblasRowMajor;
}

void requireRows(const Matrix& a, int rows, const char* operation) {
  if (a.getNumRows() != rows) {
    throw Exception(std::string(operation) + ": the matrices do not conform.", InvalidData);
  }
}

// The Cholesky factor of a, in its lower triangle, as a column-major block.
std::vector<double> choleskyFactor(const Matrix& a) {
  requireSquare(a, "Cholesky factorisation");
  requireFinite(a, "Cholesky factorisation");
  std::vector<double> block = columnMajor(a);
  const int n = a.getNumRows();
  // dpotrf works on the lower triangle only, so the strict upper one still holds elements of a.
  // LAPACK rejects a leading dimension of 0, hence max(1, n) for an empty matrix.
  checkInfo(LAPACKE_dpotrf(LAPACK_COL_MAJOR, 'L', n, block.data(), std::max(1, n)), "dpotrf");
  return block;
}

// Solves with a factor (column-major, in triangle) for the columns of b.
Matrix solveWithFactor(const std::vector<double>& factor, int n, char triangle, const Matrix& b) {
  requireRows(b, n, "Positive definite solve");
  requireFinite(b, "Positive definite solve");
  std::vector<double> x = columnMajor(b);
  checkInfo(LAPACKE_dpotrs(LAPACK_COL_MAJOR, triangle, n, b.getNumCols(), factor.data(),
                           std::max(1, n), x.data(), std::max(1, n)),
            "dpotrs");
  return fromColumnMajor(n, b.getNumCols(), std::move(x));
}

// The symmetric matrix of which one triangle ('L' or 'U') of the n x n
// column-major block holds the elements.
Matrix symmetricFrom(int n, std::vector<double> block, char triangle) {
  Matrix m = fromColumnMajor(n, n, std::move(block));
  // LAPACK filled one triangle only; the other holds leftovers of the input, which are replaced by
  // the mirrored elements.
  for (int c = 1; c < n; ++c) {
    for (int r = 0; r < c; ++r) {
      if (triangle == 'L') {
        m(r, c) = m(c, r);
      } else {
        m(c, r) = m(r, c);
      }
    }
  }
  return m;
}

Matrix columnOf(const Vector& v) { return Matrix(static_cast<int>(v.size()), 1, v); }

// The whole matrix is scanned, so a NaN in the triangle that the routine ignores is rejected as
// well.
std::vector<double> checkedFactor(const Matrix& factor, const char* operation) {
  requireSquare(factor, operation);
  requireFinite(factor, operation);
  return columnMajor(factor);
}

}  // namespace

// Factors the lower triangle in both cases and transposes the result for the upper form. Rows (4,
// 2) and (2, 5) give a lower factor with rows (2, 0) and (1, 2), and an upper one with rows (2, 1)
// and (0, 2).
Matrix Matrix::cholesky(TriangularityType triangle) const {
  const bool lower = triangleCode(triangle) == 'L';
  Matrix factor = fromColumnMajor(rows_, rows_, choleskyFactor(*this));
  // Clears what is left of the original matrix above the diagonal, before a transpose would move
  // it below.
  for (int c = 1; c < rows_; ++c) {
    for (int r = 0; r < c; ++r) factor(r, c) = 0.0;
  }
  return lower ? factor : factor.transpose();
}

Matrix Matrix::multiply(const Matrix& other) const {
  if (cols_ != other.rows_) {
    throw Exception("Matrices of " + std::to_string(rows_) + " x " + std::to_string(cols_) +
                        " and " + std::to_string(other.rows_) + " x " +
                        std::to_string(other.cols_) + " do not conform.",
                    InvalidData);
  }
  Matrix product(rows_, other.cols_, order_);
  if (product.empty()) return product;
  // Without an inner dimension there is nothing to sum, and a leading dimension could be 0, which
  // BLAS rejects.
  if (cols_ == 0) return product;
  const CBLAS_ORDER layout = layoutOf(*this);
  // A block in the other order, read in this matrix's layout, is the transpose, so CblasTrans
  // restores it without a copy. A row-major 3 x 4 operand is read as column-major 4 x 3 with
  // leading dimension 4, then transposed back.
  const CBLAS_TRANSPOSE otherOp = other.order_ == order_ ? CblasNoTrans : CblasTrans;
  cblas_dgemm(layout, CblasNoTrans, otherOp, rows_, other.cols_, cols_, 1.0, values_.items().data(),
              getLeadingDimension(), other.values_.items().data(), other.getLeadingDimension(), 0.0,
              product.values_.items().data(), product.getLeadingDimension());
  return product;
}

Vector Matrix::multiply(const Vector& vector) const {
  if (vector.size() != static_cast<std::size_t>(cols_))
    throwListLengthMismatch(cols_, vector.size());
  Vector product(static_cast<std::size_t>(rows_));
  if (empty()) return product;
  cblas_dgemv(layoutOf(*this), CblasNoTrans, rows_, cols_, 1.0, values_.items().data(),
              getLeadingDimension(), vector.items().data(), 1, 0.0, product.items().data(), 1);
  return product;
}

Matrix& Matrix::inverse() {
  requireSquare(*this, "Inverse");
  requireFinite(*this, "Inverse");
  const int n = rows_;
  if (n == 0) return *this;
  std::vector<double> block = columnMajor(*this);
  std::vector<lapack_int> pivots(static_cast<std::size_t>(n));
  // dgetri needs both the LU factors left in block and the row swaps in pivots. An exactly zero
  // pivot gives a positive info, so such a singular matrix throws before this one has changed.
  checkInfo(LAPACKE_dgetrf(LAPACK_COL_MAJOR, n, n, block.data(), n, pivots.data()), "dgetrf");
  checkInfo(LAPACKE_dgetri(LAPACK_COL_MAJOR, n, block.data(), n, pivots.data()), "dgetri");
  const MatrixOrderType order = order_;
  reshape(n, n, Vector(std::move(block)), ColumnMajor);
  // The result was stored column-major; switching back keeps the order the matrix had before the
  // call.
  if (order != ColumnMajor) switchMatrixOrder();
  return *this;
}

Matrix Matrix::inversePositiveDefinite(const Matrix& a) {
  std::vector<double> block = choleskyFactor(a);
  const int n = a.getNumRows();
  if (n == 0) return a;
  checkInfo(LAPACKE_dpotri(LAPACK_COL_MAJOR, 'L', n, block.data(), n), "dpotri");
  return symmetricFrom(n, std::move(block), 'L');
}

Matrix Matrix::inversePositiveDefiniteFromCholesky(const Matrix& factor,
                                                   TriangularityType triangle) {
  const char code = triangleCode(triangle);
  std::vector<double> block = checkedFactor(factor, "Inverse from a Cholesky factor");
  const int n = factor.getNumRows();
  if (n == 0) return factor;
  checkInfo(LAPACKE_dpotri(LAPACK_COL_MAJOR, code, n, block.data(), n), "dpotri");
  return symmetricFrom(n, std::move(block), code);
}

Matrix Matrix::solvePositiveDefiniteSystem(const Matrix& a, const Matrix& b) {
  return solveWithFactor(choleskyFactor(a), a.getNumRows(), 'L', b);
}

Vector Matrix::solvePositiveDefiniteSystem(const Matrix& a, const Vector& b) {
  return solvePositiveDefiniteSystem(a, columnOf(b)).getAsNewDoubleVector();
}

Matrix Matrix::solvePositiveDefiniteSystemFromCholesky(const Matrix& factor, const Matrix& b,
                                                       TriangularityType triangle) {
  const char code = triangleCode(triangle);
  return solveWithFactor(checkedFactor(factor, "Solve from a Cholesky factor"), factor.getNumRows(),
                         code, b);
}

Vector Matrix::solvePositiveDefiniteSystemFromCholesky(const Matrix& factor, const Vector& b,
                                                       TriangularityType triangle) {
  return solvePositiveDefiniteSystemFromCholesky(factor, columnOf(b), triangle)
      .getAsNewDoubleVector();
}

Matrix Matrix::solveTriangularSystem(const Matrix& a, const Matrix& b, SideType side,
                                     TriangularityType triangle, bool transposed, double alpha) {
  const char code = triangleCode(triangle);
  if (side != LeftSide && side != RightSide) {
    throw Exception("Unknown side " + std::to_string(static_cast<int>(side)) + ".", InvalidData);
  }
  const std::vector<double> factor = checkedFactor(a, "Triangular solve");
  const int n = a.getNumRows();
  const int m = b.getNumRows();
  const int k = b.getNumCols();
  // A must match the rows of b on the left and its columns on the right: a 3 x 2 b needs a 3 x 3 A
  // for LeftSide and a 2 x 2 A for RightSide.
  if ((side == LeftSide ? m : k) != n)
    throw Exception("Triangular solve: the matrices do not conform.", InvalidData);
  requireFinite(b, "Triangular solve");
  std::vector<double> x = columnMajor(b);
  if (!x.empty()) {
    // dtrsm scales by alpha and overwrites x with the solution. CblasNonUnit makes it read A's
    // diagonal instead of taking it as ones.
    cblas_dtrsm(CblasColMajor, side == LeftSide ? CblasLeft : CblasRight,
                code == 'U' ? CblasUpper : CblasLower, transposed ? CblasTrans : CblasNoTrans,
                CblasNonUnit, m, k, alpha, factor.data(), std::max(1, n), x.data(), std::max(1, m));
  }
  return fromColumnMajor(m, k, std::move(x));
}

Matrix Matrix::standardizeEigenvalueProblem(const Matrix& a, const Matrix& factor, int problemType,
                                            TriangularityType triangle) {
  const char code = triangleCode(triangle);
  if (problemType < 1 || problemType > 3) {
    throw Exception("Unknown eigenproblem type " + std::to_string(problemType) + ".", InvalidData);
  }
  requireSquare(a, "Standard eigenproblem");
  requireFinite(a, "Standard eigenproblem");
  const std::vector<double> b = checkedFactor(factor, "Standard eigenproblem");
  const int n = a.getNumRows();
  if (factor.getNumRows() != n)
    throw Exception("Standard eigenproblem: the matrices do not conform.", InvalidData);
  if (n == 0) return a;
  std::vector<double> c = columnMajor(a);
  // The code names both the triangle of a that is read and the one holding the factor. In the 1 x
  // 1 case with a = 8 and factor 2 (B = 4), type 1 gives 8 / (2 * 2) = 2, and types 2 and 3 give 2
  // * 8 * 2 = 32.
  checkInfo(LAPACKE_dsygst(LAPACK_COL_MAJOR, problemType, code, n, c.data(), n, b.data(), n),
            "dsygst");
  return symmetricFrom(n, std::move(c), code);
}

}  // namespace Vexaro
