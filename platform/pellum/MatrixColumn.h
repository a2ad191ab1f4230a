#pragma once
// One column of a matrix, copied out by the matrix's call operator.

#include "platform/pellum/MatrixSlice.h"

namespace Vexaro {

class Matrix;

class MatrixColumn : public MatrixSlice<MatrixColumn> {
 public:
  using MatrixSlice::MatrixSlice;

  int getNumRows() const { return count(); }
  // The n x 1 matrix of the values.
  Matrix toMatrix() const;
};

}  // namespace Vexaro
