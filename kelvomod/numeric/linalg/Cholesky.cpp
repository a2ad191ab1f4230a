/*
 * Builds L column by column in the lower triangle and holds its diagonal apart until every pivot
 * has passed, so a failure spares the diagonal and upper triangle of m.
 */
#include "kelvomod/numeric/linalg/Cholesky.h"

#include <cmath>
#include <vector>

namespace kelvo {

bool choleskyFactor(double** m, int n) {
  if (n < 0) return false;
  std::vector<double> diagonal(static_cast<std::size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) {
    for (int j = i; j <= n; ++j) {
      double s = m[i][j];
      for (int k = 1; k < i; ++k) s -= m[i][k] * m[j][k];
      if (i == j) {
        if (!(s > 0.0)) return false;  // also a NaN pivot
        diagonal[i] = std::sqrt(s);
      } else {
        // The loop starts at j = i, so this root is already set.
        m[j][i] = s / diagonal[i];
      }
    }
  }
  for (int i = 1; i <= n; ++i) {
    m[i][i] = diagonal[i];
    for (int j = i + 1; j <= n; ++j) m[i][j] = 0.0;
  }
  return true;
}

}  // namespace kelvo
