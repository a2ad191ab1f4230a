#pragma once
// Row-pointer matrices of intervals, laid out as the matrices of doubles
// (DoubleMatrix.h): one block of (rows + 1)(cols + 1) intervals, all [0, 0],
// and an array of rows + 1 row pointers, row i starting at element
// i (cols + 1).

#include "kelvomod/derivatives/interval/Interval.h"

namespace kelvo {

// Allocates the matrix; false (out null) when an allocation fails or a size
// is negative or too large.
bool allocIntervalMatrix(int rows, int cols, Interval**& out);

// Frees the block and the row array and nulls the owner's pointer.
void freeIntervalMatrix(Interval**& matrix);

}  // namespace kelvo
