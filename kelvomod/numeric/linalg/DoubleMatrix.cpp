/*
 * Builds both kinds of matrix through one allocator, which differs only in the first row it backs
 * with memory, and releases them the same way.
 */
#include "kelvomod/numeric/linalg/DoubleMatrix.h"

#include "kelvomod/numeric/memory/HugePageBlock.h"

#include <cstddef>
#include <cstdint>
#include <new>

namespace kelvo {

namespace {

// The matrix with rows firstRow..rows in the block and null pointers
// before them.
bool allocRowsFrom(int firstRow, int rows, int cols, double**& out) {
  out = nullptr;
  if (rows < 0 || cols < 0) return false;
  const std::size_t stride = static_cast<std::size_t>(cols) + 1;
  const std::size_t blockRows = static_cast<std::size_t>(rows) + 1 - firstRow;
  // Tested by division because the product itself could wrap; stride is at least 1.
  if (blockRows > SIZE_MAX / sizeof(double) / stride) return false;
  double* block = tryAllocateZeroedNumbers(blockRows * stride).release();
  if (!block) return false;
  double** slots = new (std::nothrow) double*[static_cast<std::size_t>(rows) + 2];
  if (!slots) {
    delete[] block;
    return false;
  }
  // Kept apart from the row pointers, since row 0 may be null and could not lead back to the
  // block.
  slots[0] = block;
  double** rowArray = slots + 1;
  for (int i = 0; i <= rows; ++i)
    rowArray[i] = i < firstRow ? nullptr : block + static_cast<std::size_t>(i - firstRow) * stride;
  out = rowArray;
  return true;
}

}  // namespace

bool allocDoubleMatrix(int rows, int cols, double**& out) {
  return allocRowsFrom(0, rows, cols, out);
}

bool allocDoubleRows(int rows, int cols, double**& out) {
  return allocRowsFrom(1, rows, cols, out);
}

void freeDoubleMatrix(double**& matrix) {
  if (!matrix) return;
  // Steps back to the slot with the block's start, so the pointer must be the one handed out.
  double** slots = matrix - 1;
  delete[] slots[0];
  delete[] slots;
  matrix = nullptr;
}

}  // namespace kelvo
