#pragma once
// Row-pointer matrices of doubles: one zeroed block of (rows + 1)(cols + 1)
// doubles and an array of rows + 1 row pointers, row i starting at element
// i (cols + 1) of the block. Indices 0..rows and 0..cols are valid, so a
// matrix serves 1-based callers (row 0 and column 0 spare) and 0-based ones.
// The row array keeps the block's start in a slot before row 0, from which
// freeDoubleMatrix releases it.

namespace kelvo {

// Allocates and zeroes the matrix; false (out null) for a negative size, a
// size whose byte count does not fit in size_t, or when an allocation fails.
bool allocDoubleMatrix(int rows, int cols, double**& out);
// The same for callers that use rows 1..rows only: row 0 is not made (its
// pointer is null), which spares a row of cols + 1 doubles.
bool allocDoubleRows(int rows, int cols, double**& out);

// Frees the block and the row array and nulls the owner's pointer.
void freeDoubleMatrix(double**& matrix);

// Owns a matrix made by allocDoubleMatrix for the length of a scope.
class DoubleMatrixOwner {
 public:
  DoubleMatrixOwner() = default;
  DoubleMatrixOwner(int rows, int cols) { allocDoubleMatrix(rows, cols, rows_); }
  ~DoubleMatrixOwner() { freeDoubleMatrix(rows_); }
  DoubleMatrixOwner(const DoubleMatrixOwner&) = delete;
  DoubleMatrixOwner& operator=(const DoubleMatrixOwner&) = delete;

  explicit operator bool() const { return rows_ != nullptr; }
  double** get() const { return rows_; }
  double* operator[](int i) const { return rows_[i]; }

 private:
  double** rows_ = nullptr;
};

}  // namespace kelvo
