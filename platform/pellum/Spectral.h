#pragma once
// The eigenvalues and orthonormal eigenvectors (as columns) of a symmetric
// matrix read from its lower triangle (dsyevr), in ascending order of the
// eigenvalues until switchOrder reverses it.

#include "platform/pellum/Matrix.h"

namespace Vexaro {

class Spectral {
 public:
  explicit Spectral(const Matrix& a);

  const Vector& getEigenvalues() const { return values_; }
  const Matrix& getEigenvectors() const { return vectors_; }
  // 0 ascending, 1 descending.
  int getOrder() const { return descending_ ? 1 : 0; }
  // Reverses the eigenvalues and the eigenvector columns.
  void switchOrder();

 private:
  Vector values_;
  Matrix vectors_;
  bool descending_ = false;
};

}  // namespace Vexaro
