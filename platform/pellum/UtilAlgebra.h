#pragma once
// Matrix and vector algebra over the library's containers: sums and
// products, norms, shape and order, construction, permutation, inversion and
// decompositions (LAPACK), and distances between rows or columns.
// Mismatched shapes, negative sizes and singular matrices throw
// Vexaro::Exception.

#include "platform/pellum/DataFrame.h"
#include "platform/pellum/DataFrameColumn.h"
#include "platform/pellum/IntVector.h"
#include "platform/pellum/Matrix.h"
#include "platform/pellum/MatrixColumn.h"
#include "platform/pellum/MatrixRow.h"
#include "platform/pellum/MatrixTypes.h"
#include "platform/pellum/QR.h"
#include "platform/pellum/SVD.h"
#include "platform/pellum/Spectral.h"
#include "platform/pellum/Vector.h"

namespace Vexaro {

// How a permutation p reorders: Gather puts line p[i] at i, Scatter puts
// line i at p[i].
enum PermutationType : int { Scatter = 0, Gather = 1 };
// The distance between two lines: Manhattan (sum |a - b|), Euclidean.
enum DissimilarityType : int { Manhattan = 0, Euclidean = 1 };

namespace Util {

Matrix add(const Matrix& a, const Matrix& b);
IntVector add(const IntVector& values, int value);
Vector add(const Vector& values, double value);
// a - b element by element: lists of one length; frames (columns) of one
// shape whose columns are numeric, the result named after a's columns
// (empty cells NaN).
Vector subtract(const Vector& a, const Vector& b);
DataFrame subtract(const DataFrame& a, const DataFrame& b);
DataFrame subtract(const DataFrameColumn& a, const DataFrameColumn& b);
Matrix multiply(const Matrix& a, const Matrix& b);
// The sum of the element-wise products; the shapes must agree.
double dotProduct(const Vector& a, const Vector& b);
double dotProduct(const Matrix& a, const Matrix& b);
double dotProduct(const MatrixColumn& a, const MatrixColumn& b);
double dotProduct(const MatrixRow& a, const MatrixRow& b);
// The dot product with itself.
double innerProduct(const Vector& values);
double innerProduct(const Matrix& m);
double innerProduct(const MatrixColumn& column);
double innerProduct(const MatrixRow& row);

// The norm of the given type, divided by the number of values when
// perElement is set.
double norm(const MatrixColumn& column, NormType type = MaxNorm, bool perElement = false);
double norm(const MatrixRow& row, NormType type = MaxNorm, bool perElement = false);
double norm(const Vector& values, NormType type = MaxNorm, bool perElement = false);
double norm(const IntVector& values, NormType type = MaxNorm, bool perElement = false);
Vector normColumns(const Matrix& m, NormType type = MaxNorm, bool perElement = false);
Vector normRows(const Matrix& m, NormType type = MaxNorm, bool perElement = false);

Matrix transpose(Matrix m);
Matrix switchMatrixOrder(Matrix m);
// rows x cols (cols = 0: rows x rows) identity and all-ones matrices.
Matrix eye(int rows, int cols = 0);
Matrix ones(int rows, int cols = 0);
// A square matrix with the values on its k-th diagonal; a matrix's k-th
// diagonal.
Matrix diag(const Vector& values);
Matrix diag(const Vector& values, int k);
Vector diag(const Matrix& m);
Vector diag(const Matrix& m, int k);
// The columns (rows) reordered by a permutation of their positions.
Matrix permuteCols(const Matrix& m, IntVector permutation, PermutationType type = Gather);
Matrix permuteRows(const Matrix& m, IntVector permutation, PermutationType type = Gather);

// 1 / v of each value; the inverse of a square matrix.
Vector inverse(const Vector& values);
Matrix inverse(const Matrix& m);
QR qr(const Matrix& m);
SVD svd(const Matrix& m);
Spectral spectral(const Matrix& m);

// The distances between the rows of a and those of b (squared when squared
// is set), or between their columns with the order ColumnMajor; of a
// matrix's rows among themselves; of a vector to each row of a matrix.
Matrix pairwiseDistance(const Matrix& a, const Matrix& b, bool squared = false);
Matrix pairwiseDistance(const Matrix& a, const Matrix& b, MatrixOrderType lines,
                        bool squared = false);
Matrix pairwiseDistance(const Matrix& m, bool squared = false, DissimilarityType type = Euclidean);
Matrix pairwiseDistance(const Matrix& m, MatrixOrderType lines, bool squared = false);
Vector pairwiseDistance(const Vector& point, const Matrix& m, bool squared = false);
// |a and b| / |a or b| and the share of equal positions of two 0/1 lists.
double jaccardIndex(const IntVector& a, const IntVector& b);
double matchingCoefficient(const IntVector& a, const IntVector& b);

}  // namespace Util
}  // namespace Vexaro
