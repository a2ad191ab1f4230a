/*
 * Tests and transforms square matrices and measures how far rows of data lie from a mean. Sweeps
 * work on a copy of the argument, one pivot after the other, each on the result of the one before.
 * The distances come from a Cholesky factor and a triangular solve, so the covariance is never
 * inverted.
 */
#include "platform/pellum/UtilSymmetricAlgebra.h"

#include "platform/pellum/Exception.h"

#include <cmath>
#include <string>

namespace Vexaro::Util {
namespace {

void requireSquare(const Matrix& m, const char* operation) {
  if (m.getNumRows() != m.getNumCols()) {
    throw Exception(std::string(operation) + ": the matrix of " + std::to_string(m.getNumRows()) +
                        " x " + std::to_string(m.getNumCols()) + " is not square.",
                    InvalidData);
  }
}

// Every element on the given side of the diagonal is 0.
bool zeroBeyondDiagonal(const Matrix& m, bool below) {
  for (int r = 0; r < m.getNumRows(); ++r) {
    for (int c = 0; c < m.getNumCols(); ++c) {
      // The comparison is exact: a rounding residue such as 1e-17, or a NaN, counts as nonzero and
      // makes the matrix not triangular on that side.
      if ((below ? r > c : r < c) && m(r, c) != 0.0) return false;
    }
  }
  return true;
}

void sweepInPlace(Matrix& a, int k) {
  const int n = a.getNumRows();
  if (k < 0 || k >= n) {
    throw Exception(
        "Pivot " + std::to_string(k) + " is outside a matrix of " + std::to_string(n) + " rows.",
        IndexOutOfRange);
  }
  const double d = a(k, k);
  if (d == 0.0 || !std::isfinite(d)) {
    throw Exception(
        "Cannot sweep on pivot " + std::to_string(k) + " of value " + std::to_string(d) + ".",
        InvalidData);
  }
  // The block outside row and column k goes first because it needs their values undivided.
  // Sweeping [4 2; 2 3] on pivot 0 gives 3 - 2 * 2 / 4 = 2 in the corner, then 0.5 beside the
  // pivot and -0.25 on it.
  for (int i = 0; i < n; ++i) {
    if (i == k) continue;
    for (int j = 0; j < n; ++j) {
      if (j != k) a(i, j) -= a(i, k) * a(k, j) / d;
    }
  }
  for (int i = 0; i < n; ++i) {
    if (i == k) continue;
    a(i, k) /= d;
    a(k, i) /= d;
  }
  a(k, k) = -1.0 / d;
}

}  // namespace

Matrix cholesky(const Matrix& m, TriangularityType triangle) { return m.cholesky(triangle); }

TriangularityType checkTriangularity(const Matrix& m) {
  requireSquare(m, "Triangularity");
  if (zeroBeyondDiagonal(m, true)) return UpperTriangular;
  if (zeroBeyondDiagonal(m, false)) return LowerTriangular;
  return NotTriangular;
}

bool checkUnitTriangularity(const Matrix& m) {
  if (checkTriangularity(m) == NotTriangular) return false;
  for (int i = 0; i < m.getNumRows(); ++i) {
    if (m(i, i) != 1.0) return false;
  }
  return true;
}

Matrix sweep(const Matrix& m, int k) { return sweep(m, IntVector{k}); }

Matrix sweep(const Matrix& m, const IntVector& pivots) {
  requireSquare(m, "Sweep");
  // If a later pivot throws, the caller's matrix is untouched. Naming a pivot twice does not quite
  // undo it: the rest of its row and column comes back with the opposite sign.
  Matrix swept = m;
  for (int k : pivots.items()) sweepInPlace(swept, k);
  return swept;
}

Vector mahalanobisDistance(const Matrix& data, const IntVector& groups, int group,
                           const Vector& mean, const Matrix& covariance) {
  const int rows = data.getNumRows(), cols = data.getNumCols();
  if (groups.size() != static_cast<std::size_t>(rows) ||
      mean.size() != static_cast<std::size_t>(cols) || covariance.getNumRows() != cols ||
      covariance.getNumCols() != cols) {
    throw Exception("Mahalanobis distance: the data (" + std::to_string(rows) + " x " +
                        std::to_string(cols) + "), " + std::to_string(groups.size()) +
                        " group numbers, a mean of " + std::to_string(mean.size()) +
                        " and a covariance of " + std::to_string(covariance.getNumRows()) + " x " +
                        std::to_string(covariance.getNumCols()) + " do not conform.",
                    InvalidData);
  }
  // Factored before the rows are selected, so an unsuitable covariance throws even when no row
  // belongs to the group.
  const Matrix factor = covariance.cholesky(LowerTriangular);
  // Starts with no columns; each matching row of data becomes one column, less the mean.
  Matrix deviations(cols, 0);
  for (int r = 0; r < rows; ++r) {
    if (groups.items()[static_cast<std::size_t>(r)] == group) {
      deviations.appendColumn(data(r, Util::All()).toDoubleVector().subtract(mean));
    }
  }
  Vector distances;
  if (deviations.getNumCols() == 0) return distances;
  // With C = L L', the squared distance of d is |L^-1 d|^2.
  const Matrix whitened =
      Matrix::solveTriangularSystem(factor, deviations, LeftSide, LowerTriangular, false, 1.0);
  // Each column gives one distance: with covariance diag(4, 9) and deviation (2, 3) it is (1, 1),
  // hence the square root of 2.
  for (int c = 0; c < whitened.getNumCols(); ++c) {
    double total = 0.0;
    for (int r = 0; r < cols; ++r) total += whitened(r, c) * whitened(r, c);
    distances.push_back(std::sqrt(total));
  }
  return distances;
}

}  // namespace Vexaro::Util
