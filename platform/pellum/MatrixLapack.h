#pragma once
// What the matrix algebra's LAPACK and BLAS callers share: the checks of
// their input and of LAPACK's info, and column-major copies in and out.

#include "platform/pellum/Matrix.h"

#include <vector>

namespace Vexaro::MatrixLapack {

// Throws InvalidData naming the operation when an element is NaN or infinite.
void requireFinite(const Matrix& m, const char* operation);
void requireSquare(const Matrix& m, const char* operation);
// Throws InvalidData naming the routine when info is not 0.
void checkInfo(int info, const char* routine);
// LAPACK's character for a triangle.
char triangleCode(TriangularityType triangle);

// The elements column after column, whatever the matrix's order.
std::vector<double> columnMajor(const Matrix& m);
// A column-major matrix of the given block of rows x cols elements.
Matrix fromColumnMajor(int rows, int cols, std::vector<double> block);

}  // namespace Vexaro::MatrixLapack
