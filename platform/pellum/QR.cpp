/*
 * Factorises the matrix once, in the constructor, and answers later calls from the stored result.
 * After dgeqp3, factors_ holds R on and above its diagonal and the reflector vectors below it,
 * with their scalar factors in tau_. Forming Q works on a copy, since dorgqr overwrites its input,
 * while qMultiply applies the reflectors without forming Q.
 */
#include "platform/pellum/QR.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/MatrixLapack.h"

#include "platform/lapack/Lapack.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vexaro {

using namespace MatrixLapack;

QR::QR(const Matrix& a) : rows_(a.getNumRows()), cols_(a.getNumCols()), factors_(columnMajor(a)) {
  requireFinite(a, "QR factorisation");
  tau_.resize(static_cast<std::size_t>(reflectorCount()));
  // dgeqp3 also reads the pivots on entry: zero leaves a column free to move, a nonzero entry
  // would fix it at the front.
  std::vector<lapack_int> pivots(static_cast<std::size_t>(cols_), 0);
  if (rows_ > 0 && cols_ > 0) {
    checkInfo(LAPACKE_dgeqp3(LAPACK_COL_MAJOR, rows_, cols_, factors_.data(), rows_, pivots.data(),
                             tau_.data()),
              "dgeqp3");
  }
  pivots_.assign(pivots.begin(), pivots.end());
}

IntVector QR::p() const {
  IntVector columns;
  for (int pivot : pivots_) columns.push_back(pivot - 1);
  return columns;
}

Matrix QR::q() const { return q(reflectorCount()); }

Matrix QR::q(int columns) const { return q(columns, std::min(columns, reflectorCount())); }

Matrix QR::q(int columns, int reflectors) const {
  if (columns < 0 || columns > rows_) requireMatrixPosition(columns, rows_ + 1);
  if (reflectors < 0 || reflectors > std::min(columns, reflectorCount())) {
    requireMatrixPosition(reflectors, std::min(columns, reflectorCount()) + 1);
  }
  std::vector<double> block(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns),
                            0.0);
  // Columns past cols_ hold no reflector and start as zeros; dorgqr overwrites them. For a 5 x 3
  // matrix, q(5) copies three columns and gets the full 5 x 5 Q from three reflectors.
  for (int c = 0; c < columns; ++c) {
    for (int r = 0; r < rows_; ++r) {
      block[static_cast<std::size_t>(c) * rows_ + r] =
          c < cols_ ? factors_[static_cast<std::size_t>(c) * rows_ + r] : 0.0;
    }
  }
  if (rows_ > 0 && columns > 0) {
    checkInfo(LAPACKE_dorgqr(LAPACK_COL_MAJOR, rows_, columns, reflectors, block.data(), rows_,
                             tau_.data()),
              "dorgqr");
  }
  return fromColumnMajor(rows_, columns, std::move(block));
}

Matrix QR::qMultiply(const Matrix& c, SideType side, bool transposed) const {
  return qMultiply(c, side, transposed, reflectorCount());
}

Matrix QR::qMultiply(const Matrix& c, SideType side, bool transposed, int reflectors) const {
  if (side != LeftSide && side != RightSide) throw Exception("Unknown side.", InvalidData);
  if (reflectors < 0 || reflectors > reflectorCount())
    requireMatrixPosition(reflectors, reflectorCount() + 1);
  const int m = c.getNumRows();
  const int n = c.getNumCols();
  // Q counts as rows_ x rows_ here, so C must have rows_ rows when Q stands on its left and rows_
  // columns when on its right.
  if ((side == LeftSide ? m : n) != rows_)
    throw Exception("QR multiply: the matrices do not conform.", InvalidData);
  requireFinite(c, "QR multiply");
  std::vector<double> block = columnMajor(c);
  if (m > 0 && n > 0) {
    checkInfo(LAPACKE_dormqr(LAPACK_COL_MAJOR, side == LeftSide ? 'L' : 'R', transposed ? 'T' : 'N',
                             m, n, reflectors, factors_.data(), std::max(1, rows_), tau_.data(),
                             block.data(), m),
              "dormqr");
  }
  return fromColumnMajor(m, n, std::move(block));
}

Matrix QR::r() const {
  const int k = reflectorCount();
  Matrix upper(k, cols_);
  for (int c = 0; c < cols_; ++c) {
    // Stops at the diagonal, because the entries below it in factors_ belong to the reflectors.
    // For a 2 x 4 matrix k is 2, so column 3 takes rows 0 and 1.
    for (int r = 0; r <= std::min(c, k - 1); ++r)
      upper(r, c) = factors_[static_cast<std::size_t>(c) * rows_ + r];
  }
  return upper;
}

double QR::rTolerance() const {
  if (reflectorCount() == 0) return 0.0;
  // Column pivoting puts the largest diagonal element of R first, so factors_[0] sets the scale.
  return std::max(rows_, cols_) * std::numeric_limits<double>::epsilon() * std::fabs(factors_[0]);
}

QR Matrix::qr() const { return QR(*this); }

}  // namespace Vexaro
