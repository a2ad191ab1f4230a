#pragma once
// The thin singular value decomposition A = U diag(s) V' of a rows x cols
// matrix (dgesdd), with k = min(rows, cols) singular values in descending
// order, U rows x k and V cols x k.

#include "platform/pellum/Matrix.h"

namespace Vexaro {

class SVD {
 public:
  explicit SVD(const Matrix& a);

  const Matrix& getLeftSingular() const { return left_; }
  const Matrix& getRightSingular() const { return right_; }
  int getNumSingularValues() const { return static_cast<int>(values_.size()); }
  const Vector& getSingularValues() const { return values_; }

 private:
  Matrix left_;
  Matrix right_;
  Vector values_;
};

}  // namespace Vexaro
