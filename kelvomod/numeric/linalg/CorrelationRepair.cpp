#include "kelvomod/numeric/linalg/CorrelationRepair.h"

#include <cmath>
#include <limits>
#include <new>
#include <vector>

#include "kelvomod/numeric/linalg/EigenDecomposition.h"

namespace kelvo {
namespace {

constexpr double kMargin = 1.4901161193848e-8;

void copyMatrix(int n, double** from, double** to) {
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) to[i][j] = from[i][j];
}

}  // namespace

bool repairCorrelationMatrix(int n, double** c, double** r, int& status) {
  if (n < 0) return false;
  for (int i = 1; i <= n; ++i) {
    if (!(std::fabs(c[i][i] - 1.0) < kMargin)) {
      status = 3;
      return true;
    }
    for (int j = 1; j <= n; ++j) {
      r[i][j] = c[i][j];
      if (c[i][j] != c[j][i]) {
        status = 2;
        return true;
      }
    }
  }
  std::vector<double> eigenvalues;
  try {
    eigenvalues.resize(static_cast<std::size_t>(n) + 1);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!jacobiEigen(r, n, eigenvalues.data(), nullptr, nullptr)) return false;
  double smallest = std::numeric_limits<double>::infinity();
  for (int i = 1; i <= n; ++i) smallest = std::fmin(smallest, eigenvalues[i]);
  const double lambda = smallest - kMargin;
  copyMatrix(n, c, r);
  if (lambda >= 0.0) {
    status = 0;
    return true;
  }
  for (int i = 1; i <= n; ++i) r[i][i] -= lambda;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) r[i][j] /= 1.0 - lambda;
  status = 1;
  return true;
}

void weightAndNormalizeMatrix(int rows, int cols, double** m, double** w, bool skipDiagonal,
                              bool zeroBased) {
  if (rows <= 0 || cols <= 0 || (rows < 2 && cols < 2)) return;
  const int o = zeroBased ? 0 : 1;
  const auto weighted = [&](int i, int j) { return !(skipDiagonal && i == j); };
  double largest = 0.0;
  for (int i = o; i < rows + o; ++i)
    for (int j = o; j < cols + o; ++j) {
      if (weighted(i, j)) m[i][j] *= w[j][i];
      largest = std::fmax(largest, std::fabs(m[i][j]));
    }
  if (largest == 0.0) return;
  for (int i = o; i < rows + o; ++i)
    for (int j = o; j < cols + o; ++j)
      if (weighted(i, j)) m[i][j] /= largest;
}

}  // namespace kelvo
