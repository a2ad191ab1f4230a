// Value::toMatrix and Value::toMatrixWithShape: trial vectors and arrays as
// 1-based matrices of doubles for the uncertainty functions.
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/numeric/linalg/DoubleMatrix.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <algorithm>
#include <limits>

namespace kelvo {
namespace {

// A matrix of rows x columns; false (error 2 recorded) when it cannot be
// had.
bool allocateValueMatrix(std::int32_t rows, std::int32_t columns, double**& matrix,
                         Context* ctx) {
  // With a null ctx the failure shows only in the return value, so callers have to test it before
  // they write to the matrix.
  if (allocDoubleMatrix(rows, columns, matrix)) return true;
  if (ctx) ctx->setError(kErrorNotEnoughMemory);
  return false;
}

// Gives up a matrix that was allocated and perhaps partly filled, and resets the shape. It returns
// false so that the caller can return its result directly.
bool failedMatrix(double**& matrix, std::int32_t& rows, std::int32_t& columns) {
  freeDoubleMatrix(matrix);
  rows = columns = 0;
  return false;
}

// The cells that toMatrix takes: empty (as 0), missing, integer, number.
bool takenByMatrix(const Value& cell) {
  return cell.kind == kind::empty || cell.kind == kind::missing ||
         cell.kind == kind::integer || cell.kind == kind::number;
}

// The number of a cell of toMatrixWithShape.
double shapedCellNumber(const Value& cell) {
  // No kind makes this conversion fail. Empty cells and texts become minus infinity and the kinds
  // left over, such as errors, become NaN, so the two groups stay distinguishable in a matrix of
  // doubles.
  if (cell.kind == kind::boolean || cell.kind == kind::integer || cell.kind == kind::number)
    return cell.number;
  if (cell.kind == kind::empty || cell.kind == kind::text)
    return -std::numeric_limits<double>::infinity();
  return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

// Accepts a trial vector as one row, or an array whose cells all pass takenByMatrix; one refused
// cell fails the whole conversion. The shape is set only after the allocation succeeded, so a
// false return reports 0 x 0. On true the matrix is the caller's to free.
bool Value::toMatrix(double**& matrix, std::int32_t& rows, std::int32_t& columns,
                     Context* ctx) const {
  matrix = nullptr;
  rows = columns = 0;
  if (kind == kind::trialVector) {
    const auto* trials = dynamic_cast<const VectorValue*>(payload.get());
    if (!trials || trials->count < 1) return false;
    if (!allocateValueMatrix(1, trials->count, matrix, ctx)) return false;
    // Both sides count from 1 here, unlike the array branches below, which shift from 0-based
    // cells.
    for (std::int32_t k = 1; k <= trials->count; ++k) matrix[1][k] = trials->element(k);
    rows = 1;
    columns = trials->count;
    return true;
  }
  if (kind != kind::array || !array) return false;
  if (!allocateValueMatrix(array->rows, array->columns, matrix, ctx)) return false;
  rows = array->rows;
  columns = array->columns;
  // Packed rows hold plain doubles, so no kind needs testing and each row is copied whole, one
  // place to the right to leave column 0 free.
  if (array->isPacked()) {
    for (std::int32_t i = 0; i < rows; ++i)
      std::copy_n(array->packedRow(i), columns, matrix[i + 1] + 1);
    return true;
  }
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < columns; ++j) {
      const Value& cell = array->at(i, j);
      if (!takenByMatrix(cell)) return failedMatrix(matrix, rows, columns);
      matrix[i + 1][j + 1] = cell.kind == kind::empty ? 0 : cell.number;
    }
  return true;
}

// Unlike toMatrix, this takes any value: whatever is not an array becomes a 1 x 1 matrix, and only
// a failed allocation returns false.
bool Value::toMatrixWithShape(double**& matrix, std::int32_t& rows, std::int32_t& columns,
                              Context* ctx) const {
  matrix = nullptr;
  const bool isArray = kind == kind::array && array;
  rows = isArray ? array->rows : 1;
  columns = isArray ? array->columns : 1;
  if (!allocateValueMatrix(rows, columns, matrix, ctx)) {
    rows = columns = 0;
    return false;
  }
  // The shape travels inside the matrix, in row 0 and column 0, which the 1-based data leaves
  // free: a 2 x 3 array stores 3 in matrix[0][1] and 2 in matrix[1][0].
  matrix[0][1] = columns;
  matrix[1][0] = rows;
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < columns; ++j)
      matrix[i + 1][j + 1] = isArray && array->isPacked()
                                 ? array->packedRow(i)[j]
                                 : shapedCellNumber(isArray ? array->at(i, j) : *this);
  return true;
}

}  // namespace kelvo
