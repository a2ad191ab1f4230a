#pragma once
// One column of a matrix, copied out by the matrix's call operator.

#include "platform/pellum/MatrixExportable.h"
#include "platform/pellum/MatrixSlice.h"

namespace Vexaro {

class Matrix;

class MatrixColumn : public MatrixExportable, public MatrixSlice<MatrixColumn> {
 public:
  using MatrixSlice::MatrixSlice;

  int getNumRows() const { return count(); }
  // The n x 1 matrix of the values.
  Matrix toMatrix() const override;
  Vector toDoubleVector() const override { return values(); }
  // The values between "[" and "]", separated by ", ".
  WString toString() const override { return values().toString(); }
};

}  // namespace Vexaro
