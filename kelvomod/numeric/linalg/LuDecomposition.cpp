#include "kelvomod/numeric/linalg/LuDecomposition.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "kelvomod/numeric/linalg/DoubleMatrix.h"
#include "kelvomod/numeric/linalg/LapackWorkers.h"

namespace kelvo {
namespace {

constexpr int kOwnAlgorithmLimit = 100;

bool useLapack(int n, bool zeroBased) { return n > kOwnAlgorithmLimit || zeroBased; }

// Exchanges the contents of rows p and q (columns 1..n); the row pointers stay.
void swapRows(double** m, int n, int p, int q) { std::swap_ranges(m[p] + 1, m[p] + n + 1, m[q] + 1); }

// The inverse from a decomposition, every column of the identity solved at
// once, row by row, into m: each entry takes the operations
// luBackSubstitute gives it, in the same order. The forward pass works on
// the columns in the order in which the row interchanges place their ones,
// which makes the matrix it solves for unit lower triangular: the terms
// luBackSubstitute skips before a column's first non-zero are the ones right
// of the diagonal, left out here too.
void invertByRows(double** lu, int n, const int* index, double** m) {
  // columnAt[q]: the column of the identity whose one the interchanges put
  // in row q.
  std::vector<int> columnAt(static_cast<std::size_t>(n) + 1);
  for (int q = 1; q <= n; ++q) columnAt[q] = q;
  for (int i = 1; i <= n; ++i) std::swap(columnAt[i], columnAt[index[i]]);
  for (int i = 1; i <= n; ++i) {
    double* row = m[i];
    std::fill(row + 1, row + n + 1, 0.0);
    row[i] = 1.0;
    for (int j = 1; j < i; ++j) {
      const double factor = lu[i][j];
      const double* solved = m[j];
      for (int q = 1; q <= j; ++q) row[q] -= factor * solved[q];
    }
  }
  for (int i = n; i >= 1; --i) {
    double* row = m[i];
    for (int j = i + 1; j <= n; ++j) {
      const double factor = lu[i][j];
      const double* solved = m[j];
      for (int q = 1; q <= n; ++q) row[q] -= factor * solved[q];
    }
    const double pivot = lu[i][i];
    for (int q = 1; q <= n; ++q) row[q] /= pivot;
  }
  std::vector<double> ordered(static_cast<std::size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) {
    for (int q = 1; q <= n; ++q) ordered[columnAt[q]] = m[i][q];
    std::copy(ordered.begin() + 1, ordered.end(), m[i] + 1);
  }
}

}  // namespace

// Crout's arithmetic in the order of an outer-product elimination: after
// step j every entry right of and below the pivot holds its sum minus the
// products of steps 1..j, so each entry takes the same subtractions in the
// same order as Crout's inner products give it, and the row updates run
// over contiguous memory.
bool luDecompose(double** m, int n, int* index, double& sign) {
  if (n < 0) return false;
  std::vector<double> scale(static_cast<std::size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) {
    double big = 0.0;
    for (int j = 1; j <= n; ++j) big = std::fmax(big, std::fabs(m[i][j]));
    if (big == 0.0) return false;
    scale[i] = 1.0 / big;
  }
  sign = 1.0;
  for (int j = 1; j <= n; ++j) {
    double big = 0.0;
    int pivot = j;
    for (int i = j; i <= n; ++i) {
      const double candidate = scale[i] * std::fabs(m[i][j]);
      if (candidate >= big) {
        big = candidate;
        pivot = i;
      }
    }
    if (pivot != j) {
      swapRows(m, n, pivot, j);
      sign = -sign;
      scale[pivot] = scale[j];
    }
    index[j] = pivot;
    if (m[j][j] == 0.0) return false;
    if (j == n) break;
    const double inverse = 1.0 / m[j][j];
    const double* pivotRow = m[j];
    for (int i = j + 1; i <= n; ++i) {
      double* row = m[i];
      row[j] *= inverse;
      const double factor = row[j];
      for (int k = j + 1; k <= n; ++k) row[k] -= factor * pivotRow[k];
    }
  }
  return true;
}

void luBackSubstitute(double** lu, int n, const int* index, double* b) {
  int first = 0;
  for (int i = 1; i <= n; ++i) {
    const int p = index[i];
    double s = b[p];
    b[p] = b[i];
    if (first) {
      for (int j = first; j < i; ++j) s -= lu[i][j] * b[j];
    } else if (s != 0.0) {
      first = i;
    }
    b[i] = s;
  }
  for (int i = n; i >= 1; --i) {
    double s = b[i];
    for (int j = i + 1; j <= n; ++j) s -= lu[i][j] * b[j];
    b[i] = s / lu[i][i];
  }
}

double luDeterminant(int n, double** m, bool zeroBased) {
  if (n < 0) return 0.0;
  if (useLapack(n, zeroBased)) {
    double determinant = 0.0;
    return luDeterminantLapack(n, m, determinant, zeroBased) ? determinant : 0.0;
  }
  std::vector<int> index(static_cast<std::size_t>(n) + 1);
  double sign = 1.0;
  if (!luDecompose(m, n, index.data(), sign)) return 0.0;
  double d = sign;
  for (int i = 1; i <= n; ++i) d *= m[i][i];
  return d;
}

bool luInverse(int n, double** m, bool zeroBased) {
  if (n < 0) return false;
  if (useLapack(n, zeroBased)) return luInverseLapack(n, m, zeroBased);
  DoubleMatrixOwner lu(n, n);
  if (!lu) return false;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) lu[i][j] = m[i][j];
  std::vector<int> index(static_cast<std::size_t>(n) + 1);
  double sign = 1.0;
  if (!luDecompose(lu.get(), n, index.data(), sign)) return false;
  invertByRows(lu.get(), n, index.data(), m);
  return true;
}

bool luSolve(double** m, int n, double* b, bool zeroBased) {
  if (n < 0) return false;
  if (useLapack(n, zeroBased)) return luSolveLapack(n, m, b, zeroBased);
  return gaussJordanSolve(m, n, b);
}

bool gaussJordanSolve(double** m, int n, double* b) {
  if (n < 0) return false;
  std::vector<int> pivots(static_cast<std::size_t>(n) + 1, 0);
  std::vector<int> rows(static_cast<std::size_t>(n) + 1), cols(static_cast<std::size_t>(n) + 1);
  for (int step = 1; step <= n; ++step) {
    double big = 0.0;
    int row = 0, col = 0;
    for (int j = 1; j <= n; ++j) {
      if (pivots[j] == 1) continue;
      for (int k = 1; k <= n; ++k) {
        if (pivots[k] == 0) {
          if (std::fabs(m[j][k]) >= big) {
            big = std::fabs(m[j][k]);
            row = j;
            col = k;
          }
        } else if (pivots[k] > 1) {
          return false;
        }
      }
    }
    if (col == 0) return false;  // no candidate compares (NaN entries)
    ++pivots[col];
    if (row != col) {
      swapRows(m, n, row, col);
      std::swap(b[row], b[col]);
    }
    rows[step] = row;
    cols[step] = col;
    if (m[col][col] == 0.0) return false;
    const double inverse = 1.0 / m[col][col];
    m[col][col] = 1.0;
    for (int l = 1; l <= n; ++l) m[col][l] *= inverse;
    b[col] *= inverse;
    for (int l = 1; l <= n; ++l) {
      if (l == col) continue;
      const double f = m[l][col];
      m[l][col] = 0.0;
      for (int k = 1; k <= n; ++k) m[l][k] -= m[col][k] * f;
      b[l] -= b[col] * f;
    }
  }
  for (int step = n; step >= 1; --step) {
    if (rows[step] == cols[step]) continue;
    for (int k = 1; k <= n; ++k) std::swap(m[k][rows[step]], m[k][cols[step]]);
  }
  return true;
}

}  // namespace kelvo
