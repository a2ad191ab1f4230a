#include "kelvomod/numeric/linalg/CorrelationRepair.h"

#include <cmath>
#include <limits>
#include <new>
#include <vector>

#include "kelvomod/numeric/linalg/EigenDecomposition.h"
#include "kelvomod/numeric/linalg/LapackWorkers.h"
#include "platform/os/EngineModule.h"

namespace kelvo {
namespace {

constexpr double kMargin = 1.4901161193848e-8;

// Up to this order the eigenvalues come from the cyclic Jacobi method, above
// it from LAPACK's symmetric solver (tridiagonal reduction and the QR
// iteration without vectors), which agrees with the Jacobi values to
// rounding and takes one O(n^3) reduction where the Jacobi sweeps take many.
constexpr int kJacobiUpTo = 32;

// The eigenvalues of the 1-based symmetric matrix m into eigenvalues[1..n];
// m may be overwritten. Without the LAPACK module, the Jacobi method at
// every order.
bool symmetricEigenvalues(int n, double** m, double* eigenvalues) {
  if (n > kJacobiUpTo) {
    try {
      return eigenSymmetricLapack(n, m, eigenvalues, nullptr, false);
    } catch (const platform::os::EngineModuleMissing&) {
    }
  }
  return jacobiEigen(m, n, eigenvalues, nullptr, nullptr);
}

void copyMatrix(int n, double** from, double** to) {
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) to[i][j] = from[i][j];
}

// Whether every eigenvalue of the 1-based symmetric matrix m lies above the
// margin, decided above the Jacobi order by LAPACK's Cholesky factorisation
// of m less the margin on its diagonal, which succeeds exactly then (to
// rounding) for a third of the work of the eigenvalues; m is overwritten.
// False where it does not decide: at lower orders, without the module, or
// when the factorisation fails.
bool clearsTheMargin(int n, double** m) {
  if (n <= kJacobiUpTo) return false;
  for (int i = 1; i <= n; ++i) m[i][i] -= kMargin;
  try {
    return symmetricFactorLapack(n, m, false);
  } catch (const platform::os::EngineModuleMissing&) {
    return false;
  }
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
  const bool clear = clearsTheMargin(n, r);
  copyMatrix(n, c, r);
  if (clear) {
    status = 0;
    return true;
  }
  std::vector<double> eigenvalues;
  try {
    eigenvalues.resize(static_cast<std::size_t>(n) + 1);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!symmetricEigenvalues(n, r, eigenvalues.data())) return false;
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
