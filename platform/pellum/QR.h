#pragma once
// The QR factorisation with column pivoting of a matrix, A P = Q R, kept as
// LAPACK's Householder reflectors (dgeqp3); Q is formed (dorgqr) or applied
// (dormqr) on request.

#include "platform/pellum/Matrix.h"

#include <vector>

namespace Vexaro {

class QR {
 public:
  explicit QR(const Matrix& a);

  // The pivot columns: column j of A P is column p()[j] of A (0-based).
  IntVector p() const;
  // The first columns of Q, built from the first reflectors: all
  // min(rows, cols) of them, or columns <= rows built from
  // min(columns, rows, cols), or columns built from reflectors <= columns.
  Matrix q() const;
  Matrix q(int columns) const;
  Matrix q(int columns, int reflectors) const;
  // Q C, Q' C (LeftSide), C Q or C Q' (RightSide), with all or the first
  // reflectors of Q.
  Matrix qMultiply(const Matrix& c, SideType side, bool transposed) const;
  Matrix qMultiply(const Matrix& c, SideType side, bool transposed, int reflectors) const;
  // The min(rows, cols) x cols upper triangular factor.
  Matrix r() const;
  // The size below which a diagonal element of R counts as zero:
  // max(rows, cols) times the machine epsilon times |R(0, 0)|.
  double rTolerance() const;

 private:
  int reflectorCount() const { return rows_ < cols_ ? rows_ : cols_; }

  int rows_;
  int cols_;
  std::vector<double> factors_;  // column-major, rows_ x cols_
  std::vector<double> tau_;
  std::vector<int> pivots_;      // 1-based, as LAPACK gives them
};

}  // namespace Vexaro
