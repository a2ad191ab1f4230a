#pragma once
// One row of a matrix, copied out by the matrix's call operator.

#include "platform/pellum/MatrixSlice.h"

namespace Vexaro {

class Matrix;

class MatrixRow : public MatrixSlice<MatrixRow> {
 public:
  using MatrixSlice::MatrixSlice;

  int getNumCols() const { return count(); }
  // The 1 x n matrix of the values.
  Matrix toMatrix() const;
};

}  // namespace Vexaro
