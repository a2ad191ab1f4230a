#include "kelvomod/numeric/linalg/DoubleMatrix.h"

#include "kelvomod/numeric/memory/HugePageBlock.h"

#include <cstddef>
#include <cstdint>
#include <new>

namespace kelvo {

bool allocDoubleMatrix(int rows, int cols, double**& out) {
  out = nullptr;
  if (rows < 0 || cols < 0) return false;
  const std::size_t stride = static_cast<std::size_t>(cols) + 1;
  const std::size_t rowCount = static_cast<std::size_t>(rows) + 1;
  if (rowCount > SIZE_MAX / sizeof(double) / stride) return false;
  double* block = tryAllocateZeroedNumbers(rowCount * stride).release();
  if (!block) return false;
  double** rowArray = new (std::nothrow) double*[static_cast<std::size_t>(rows) + 1];
  if (!rowArray) {
    delete[] block;
    return false;
  }
  for (int i = 0; i <= rows; ++i) rowArray[i] = block + static_cast<std::size_t>(i) * stride;
  out = rowArray;
  return true;
}

void freeDoubleMatrix(double**& matrix) {
  if (!matrix) return;
  delete[] matrix[0];
  delete[] matrix;
  matrix = nullptr;
}

}  // namespace kelvo
