/*
 * Computes the thin decomposition by handing LAPACK a column-major copy of the matrix and moving
 * the buffers it fills into the result.
 */
#include "platform/pellum/SVD.h"

#include "platform/pellum/MatrixLapack.h"

#include "platform/lapack/Lapack.h"

#include <algorithm>

namespace Vexaro {

using namespace MatrixLapack;

SVD::SVD(const Matrix& a) {
  requireFinite(a, "Singular value decomposition");
  const int m = a.getNumRows();
  const int n = a.getNumCols();
  const int k = std::min(m, n);
  // dgesdd overwrites its input, so it gets this copy.
  std::vector<double> block = columnMajor(a);
  std::vector<double> s(static_cast<std::size_t>(k));
  std::vector<double> u(static_cast<std::size_t>(m) * k);
  std::vector<double> vt(static_cast<std::size_t>(k) * n);
  // A matrix without rows or columns has k = 0. LAPACK rejects a leading dimension of 0, so the
  // call is skipped and the results stay empty.
  if (k > 0) {
    checkInfo(LAPACKE_dgesdd(LAPACK_COL_MAJOR, 'S', m, n, block.data(), m, s.data(), u.data(), m,
                             vt.data(), k),
              "dgesdd");
  }
  left_ = fromColumnMajor(m, k, std::move(u));
  right_ = Matrix(n, k, Vector(std::move(vt)), RowMajor);  // V' column-major is V row-major
  values_ = Vector(std::move(s));
}

SVD Matrix::svd() const { return SVD(*this); }

}  // namespace Vexaro
