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

// The arithmetic kernels of the own algorithm are built twice, for
// processors with AVX2 and for any x86-64, and the first call picks one by
// the processor's features (a plain test, not a loader-resolved function,
// which runs before instrumented builds are ready). The wider vectors do the
// same multiplications and subtractions (no fused multiply-add: FMA is not
// enabled), so both give the same bits. The kernels' bodies are inlined
// into each copy.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KELVO_AVX2_COPY 1
#define KELVO_KERNEL_BODY inline __attribute__((always_inline))
#else
#define KELVO_KERNEL_BODY inline
#endif

// How many solved rows (or elimination steps) a row takes in one pass.
constexpr int kRowsPerPass = 4;

// row[q] -= f[0] * s[0][q], then f[1] * s[1][q], ... up to f[count - 1],
// for q in [from, to): every entry takes the subtractions in the order of
// the solved rows, a pass over the row for up to kRowsPerPass of them.
KELVO_KERNEL_BODY void subtractScaledRows(double* __restrict row, int from, int to, const double* f,
                                          const double* const* s, int count) {
  if (count == kRowsPerPass) {
    const double f0 = f[0], f1 = f[1], f2 = f[2], f3 = f[3];
    const double *s0 = s[0], *s1 = s[1], *s2 = s[2], *s3 = s[3];
    for (int q = from; q < to; ++q) {
      double r = row[q];
      r -= f0 * s0[q];
      r -= f1 * s1[q];
      r -= f2 * s2[q];
      r -= f3 * s3[q];
      row[q] = r;
    }
    return;
  }
  for (int t = 0; t < count; ++t) {
    const double ft = f[t];
    const double* st = s[t];
    for (int q = from; q < to; ++q) row[q] -= ft * st[q];
  }
}

bool useLapack(int n, bool zeroBased) { return n > kOwnAlgorithmLimit || zeroBased; }

// Exchanges the contents of rows p and q (columns 1..n); the row pointers stay.
void swapRows(double** m, int n, int p, int q) {
  std::swap_ranges(m[p] + 1, m[p] + n + 1, m[q] + 1);
}

// The inverse from a decomposition, every column of the identity solved at
// once, row by row, into m: each entry takes the operations
// luBackSubstitute gives it, in the same order. The forward pass works on
// the columns in the order in which the row interchanges place their ones,
// which makes the matrix it solves for unit lower triangular: the terms
// luBackSubstitute skips before a column's first non-zero are the ones right
// of the diagonal, left out here too.
//
// Each row takes its solved rows a few at a time (subtractScaledRows); in
// the forward pass solved row j reaches columns 1..j only, so a group's
// first row covers columns 1..j0 with all of the group and the columns
// after it with the group's later rows, each in order.
KELVO_KERNEL_BODY void invertByRowsBody(double** lu, int n, const int* index, double** m) {
  // columnAt[q]: the column of the identity whose one the interchanges put
  // in row q.
  std::vector<int> columnAt(static_cast<std::size_t>(n) + 1);
  for (int q = 1; q <= n; ++q) columnAt[q] = q;
  for (int i = 1; i <= n; ++i) std::swap(columnAt[i], columnAt[index[i]]);
  for (int i = 1; i <= n; ++i) {
    double* row = m[i];
    std::fill(row + 1, row + n + 1, 0.0);
    row[i] = 1.0;
    for (int j0 = 1; j0 < i; j0 += kRowsPerPass) {
      const int count = std::min(kRowsPerPass, i - j0);
      subtractScaledRows(row, 1, j0 + 1, lu[i] + j0, m + j0, count);
      for (int t = 1; t < count; ++t)
        subtractScaledRows(row, j0 + t, j0 + t + 1, lu[i] + j0 + t, m + j0 + t, count - t);
    }
  }
  for (int i = n; i >= 1; --i) {
    double* row = m[i];
    for (int j0 = i + 1; j0 <= n; j0 += kRowsPerPass)
      subtractScaledRows(row, 1, n + 1, lu[i] + j0, m + j0, std::min(kRowsPerPass, n + 1 - j0));
    const double pivot = lu[i][i];
    for (int q = 1; q <= n; ++q) row[q] /= pivot;
  }
  std::vector<double> ordered(static_cast<std::size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) {
    for (int q = 1; q <= n; ++q) ordered[columnAt[q]] = m[i][q];
    std::copy(ordered.begin() + 1, ordered.end(), m[i] + 1);
  }
}

// The elimination steps of luDecompose, kRowsPerPass at a time. A group's
// steps first run on the group's own columns only (each step's pivot
// search needs its column up to date); the columns right of the group then
// take the group's steps in one pass per row, in step order. Rows are
// exchanged whole, and a row's pending steps travel with its multipliers,
// so every entry takes the same operations in the same order as step by
// step elimination.
KELVO_KERNEL_BODY bool eliminateInGroupsBody(double** m, int n, int* index, double& sign,
                                             double* scale) {
  for (int first = 1; first <= n; first += kRowsPerPass) {
    const int last = std::min(first + kRowsPerPass - 1, n);
    for (int j = first; j <= last; ++j) {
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
      if (j == n) return true;
      const double inverse = 1.0 / m[j][j];
      const double* pivotRow = m[j];
      for (int i = j + 1; i <= n; ++i) {
        double* row = m[i];
        row[j] *= inverse;
        const double factor = row[j];
        for (int k = j + 1; k <= last; ++k) row[k] -= factor * pivotRow[k];
      }
    }
    // The group's pivot rows take the steps above them, then every row
    // below takes all of the group's steps.
    for (int i = first + 1; i <= n; ++i)
      subtractScaledRows(m[i], last + 1, n + 1, m[i] + first, m + first,
                         std::min(i, last + 1) - first);
  }
  return true;
}

#ifdef KELVO_AVX2_COPY
__attribute__((target("avx2"))) void invertByRowsAvx2(double** lu, int n, const int* index,
                                                      double** m) {
  invertByRowsBody(lu, n, index, m);
}

__attribute__((target("avx2"))) bool eliminateInGroupsAvx2(double** m, int n, int* index,
                                                           double& sign, double* scale) {
  return eliminateInGroupsBody(m, n, index, sign, scale);
}

bool processorHasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

void invertByRows(double** lu, int n, const int* index, double** m) {
#ifdef KELVO_AVX2_COPY
  if (processorHasAvx2()) return invertByRowsAvx2(lu, n, index, m);
#endif
  invertByRowsBody(lu, n, index, m);
}

bool eliminateInGroups(double** m, int n, int* index, double& sign, double* scale) {
#ifdef KELVO_AVX2_COPY
  if (processorHasAvx2()) return eliminateInGroupsAvx2(m, n, index, sign, scale);
#endif
  return eliminateInGroupsBody(m, n, index, sign, scale);
}

}  // namespace

// Crout's arithmetic in the order of an outer-product elimination: after
// step j every entry right of and below the pivot holds its sum minus the
// products of steps 1..j, so each entry takes the same subtractions in the
// same order as Crout's inner products give it, and the row updates run
// over contiguous memory (eliminateInGroups).
bool luDecompose(double** m, int n, int* index, double& sign) {
  if (n < 0) return false;
  std::vector<double> scale(static_cast<std::size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) {
    // The largest magnitude; NaN entries are passed over.
    double big = 0.0;
    for (int j = 1; j <= n; ++j) {
      const double magnitude = std::fabs(m[i][j]);
      if (magnitude > big) big = magnitude;
    }
    if (big == 0.0) return false;
    scale[i] = 1.0 / big;
  }
  sign = 1.0;
  return eliminateInGroups(m, n, index, sign, scale.data());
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
