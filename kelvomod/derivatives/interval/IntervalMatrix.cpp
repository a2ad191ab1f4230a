/*
 * Builds and frees an interval matrix as two arrays, elements and row pointers, with row 0
 * doubling as the handle that frees the elements.
 */
#include "kelvomod/derivatives/interval/IntervalMatrix.h"

#include <cstddef>
#include <cstdint>
#include <new>

namespace kelvo {

bool allocIntervalMatrix(int rows, int cols, Interval**& out) {
  out = nullptr;
  if (rows < 0 || cols < 0) return false;
  const std::size_t stride = static_cast<std::size_t>(cols) + 1;
  const std::size_t rowCount = static_cast<std::size_t>(rows) + 1;
  // Dividing keeps the size test itself from overflowing; stride is at least 1.
  if (rowCount > SIZE_MAX / sizeof(Interval) / stride) return false;
  Interval* block = new (std::nothrow) Interval[rowCount * stride]();
  if (!block) return false;
  Interval** rowArray = new (std::nothrow) Interval*[rowCount];
  if (!rowArray) {
    delete[] block;
    return false;
  }
  for (std::size_t i = 0; i < rowCount; ++i) rowArray[i] = block + i * stride;
  out = rowArray;
  return true;
}

void freeIntervalMatrix(Interval**& matrix) {
  if (!matrix) return;
  // Row 0 must still point at the block's start, and is read before its array goes.
  delete[] matrix[0];
  delete[] matrix;
  matrix = nullptr;
}

}  // namespace kelvo
