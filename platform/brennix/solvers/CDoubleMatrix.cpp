/*
 * Copies a caller's dense array into row-after-row storage, so readers of the matrix need not know
 * which order it came in.
 */
#include "platform/brennix/solvers/CDoubleMatrix.h"

#include "platform/brennix/solvers/CSolverException.h"

namespace Corvane {

CDoubleMatrix::CDoubleMatrix(_Array_Order order, int rows, int columns, const double* data)
    : rows_(rows), columns_(columns) {
  // A null array passes only when a dimension is zero, since no element is then read.
  if (rows < 0 || columns < 0 || (data == nullptr && rows > 0 && columns > 0))
    throw CSolverException(kSolverErrorBadArgument, L"A matrix needs its size and its data.");
  if (order != Array_Order_ByRow && order != Array_Order_ByColumn)
    throw CSolverException(kSolverErrorBadArgument, L"Unknown array order.");
  values_.resize(static_cast<std::size_t>(rows) * columns);
  // By column, a 2×3 matrix has element (0,1) at data[2], which goes to values_[1].
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j)
      values_[static_cast<std::size_t>(i) * columns + j] =
          order == Array_Order_ByRow ? data[static_cast<std::size_t>(i) * columns + j]
                                     : data[static_cast<std::size_t>(j) * rows + i];
}

}  // namespace Corvane
