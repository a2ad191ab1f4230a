/*
 * Computes all eigenvalues and eigenvectors of a square, finite matrix through LAPACK, and can
 * afterwards reverse their order in place.
 */
#include "platform/pellum/Spectral.h"

#include "platform/pellum/MatrixLapack.h"

#include "platform/lapack/Lapack.h"

#include <algorithm>

namespace Vexaro {

using namespace MatrixLapack;

Spectral::Spectral(const Matrix& a) {
  requireSquare(a, "Spectral decomposition");
  requireFinite(a, "Spectral decomposition");
  const int n = a.getNumRows();
  std::vector<double> block = columnMajor(a);
  std::vector<double> w(static_cast<std::size_t>(n));
  std::vector<double> z(static_cast<std::size_t>(n) * n);
  // dsyevr writes two indexes per eigenvector here, the first and last of its nonzero elements.
  std::vector<lapack_int> support(2 * static_cast<std::size_t>(n));
  if (n > 0) {
    lapack_int found = 0;
    // With 'A' every eigenvalue is wanted, so the four range arguments after the leading dimension
    // are not used.
    checkInfo(LAPACKE_dsyevr(LAPACK_COL_MAJOR, 'V', 'A', 'L', n, block.data(), n, 0.0, 0.0, 0, 0,
                             0.0, &found, w.data(), z.data(), n, support.data()),
              "dsyevr");
  }
  values_ = Vector(std::move(w));
  vectors_ = fromColumnMajor(n, n, std::move(z));
}

// Values and columns are reversed together, so value i still belongs to column i; a second call
// restores the former order.
void Spectral::switchOrder() {
  std::reverse(values_.begin(), values_.end());
  const int n = vectors_.getNumCols();
  Matrix reversed(vectors_.getNumRows(), n);
  for (int c = 0; c < n; ++c) {
    for (int r = 0; r < vectors_.getNumRows(); ++r) reversed(r, c) = vectors_(r, n - 1 - c);
  }
  vectors_ = std::move(reversed);
  descending_ = !descending_;
}

Spectral Matrix::spectral() const { return Spectral(*this); }

}  // namespace Vexaro
