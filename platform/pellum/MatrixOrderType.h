#pragma once
// The storage order of a matrix's elements.

namespace Vexaro {

enum MatrixOrderType : unsigned char { RowMajor = 0, ColumnMajor = 1 };

// The other order: ColumnMajor for RowMajor, RowMajor for anything else.
inline MatrixOrderType negateMatrixOrder(MatrixOrderType order) {
  return order == RowMajor ? ColumnMajor : RowMajor;
}

}  // namespace Vexaro
