/*
 * Diagonalises a symmetric matrix by plane rotations that each cancel one off-diagonal element,
 * and separately sends matrices of either kind to LAPACK after a symmetry test. In the Jacobi part
 * the working diagonal lives in d, so m loses only its upper triangle.
 */
#include "kelvomod/numeric/linalg/EigenDecomposition.h"

#include <cmath>
#include <vector>

#include "kelvomod/numeric/linalg/LapackWorkers.h"
#include "kelvomod/numeric/linalg/MatrixProducts.h"

namespace kelvo {
namespace {

// (x, y) -> (x - s (y + x tau), y + s (x - y tau)).
void rotate(double& x, double& y, double s, double tau) {
  const double g = x;
  const double h = y;
  x = g - s * (h + g * tau);
  y = h + s * (g - h * tau);
}

}  // namespace

bool jacobiEigen(double** m, int n, double* d, double** v, int* rotations) {
  if (n < 0) return false;
  if (v) {
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) v[i][j] = i == j ? 1.0 : 0.0;
  }
  std::vector<double> b(static_cast<std::size_t>(n) + 1), z(static_cast<std::size_t>(n) + 1, 0.0);
  for (int i = 1; i <= n; ++i) b[i] = d[i] = m[i][i];
  int count = 0;
  if (rotations) *rotations = 0;
  for (int sweep = 1; sweep <= 50; ++sweep) {
    double sm = 0.0;
    for (int i = 1; i < n; ++i)
      for (int j = i + 1; j <= n; ++j) sm += std::fabs(m[i][j]);
    if (sm == 0.0) {
      if (rotations) *rotations = count;
      return true;
    }
    // The first three sweeps leave small elements for later: for n = 3 and sm = 0.9, those up to
    // 0.02. From the fourth sweep on the limit is 0.
    const double threshold = sweep < 4 ? 0.2 * sm / (static_cast<double>(n) * n) : 0.0;
    for (int p = 1; p < n; ++p) {
      for (int q = p + 1; q <= n; ++q) {
        const double g = 100.0 * std::fabs(m[p][q]);
        if (sweep > 4 && std::fabs(d[p]) + g == std::fabs(d[p]) &&
            std::fabs(d[q]) + g == std::fabs(d[q])) {
          m[p][q] = 0.0;
        } else if (std::fabs(m[p][q]) > threshold) {
          double h = d[q] - d[p];
          double t;
          if (std::fabs(h) + g == std::fabs(h)) {
            t = m[p][q] / h;
          } else {
            const double theta = 0.5 * h / m[p][q];
            // The smaller root keeps the angle within 45 degrees. For diagonal 2, 2 and element 1,
            // theta is 0 and t is 1, so d becomes 1 and 3.
            t = 1.0 / (std::fabs(theta) + std::sqrt(1.0 + theta * theta));
            if (theta < 0.0) t = -t;
          }
          const double c = 1.0 / std::sqrt(1.0 + t * t);
          const double s = t * c;
          // With this tau, rotate's x - s (y + x tau) equals c x - s y, written as a correction to
          // x.
          const double tau = s / (1.0 + c);
          h = t * m[p][q];
          z[p] -= h;
          z[q] += h;
          d[p] -= h;
          d[q] += h;
          m[p][q] = 0.0;
          // Three ranges of k, so that each access stays above the diagonal.
          for (int k = 1; k < p; ++k) rotate(m[k][p], m[k][q], s, tau);
          for (int k = p + 1; k < q; ++k) rotate(m[p][k], m[k][q], s, tau);
          for (int k = q + 1; k <= n; ++k) rotate(m[p][k], m[q][k], s, tau);
          if (v) {
            for (int k = 1; k <= n; ++k) rotate(v[k][p], v[k][q], s, tau);
          }
          ++count;
        }
      }
    }
    // Rebuilding d from the sweep's starting values plus the summed changes limits the rounding
    // that many small updates would build up.
    for (int i = 1; i <= n; ++i) {
      b[i] += z[i];
      d[i] = b[i];
      z[i] = 0.0;
    }
  }
  if (rotations) *rotations = count;
  return false;
}

bool eigenDecompose(int n, double** m, double* re, double* im, double** vectors, bool zeroBased) {
  const int o = zeroBased ? 0 : 1;
  // Cleared first because the symmetric route is not given im, and its eigenvalues are real.
  for (int i = o; i < n + o; ++i) {
    re[i] = 0.0;
    if (im) im[i] = 0.0;
  }
  if (isSymmetricMatrix(n, n, m, zeroBased))
    return eigenSymmetricLapack(n, m, re, vectors, zeroBased);
  return eigenGeneralLapack(n, m, re, im, vectors, zeroBased);
}

}  // namespace kelvo
