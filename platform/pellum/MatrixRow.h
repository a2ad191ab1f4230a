#pragma once
// One row of a matrix, copied out by the matrix's call operator.

#include "platform/pellum/MatrixExportable.h"
#include "platform/pellum/MatrixSlice.h"

namespace Vexaro {

class Matrix;

class MatrixRow : public MatrixExportable, public MatrixSlice<MatrixRow> {
 public:
  using MatrixSlice::MatrixSlice;

  int getNumCols() const { return count(); }
  // The 1 x n matrix of the values.
  Matrix toMatrix() const override;
  Vector toDoubleVector() const override { return values(); }
  // The values between "[" and "]", separated by ", ".
  WString toString() const override { return values().toString(); }
};

}  // namespace Vexaro
