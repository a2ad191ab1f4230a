#pragma once
// Cholesky factors, triangularity, sweeps and Mahalanobis distances.
// Matrices that must be square, symmetric positive definite or pivotable
// and are not throw Vexaro::Exception.

#include "platform/pellum/IntVector.h"
#include "platform/pellum/Matrix.h"
#include "platform/pellum/MatrixTypes.h"
#include "platform/pellum/Vector.h"

namespace Vexaro::Util {

// The Cholesky factor of a symmetric positive definite matrix in the given
// triangle (Matrix::cholesky).
Matrix cholesky(const Matrix& m, TriangularityType triangle = LowerTriangular);
// UpperTriangular when every element below the diagonal of the square
// matrix is 0 (a diagonal matrix too), else LowerTriangular when every
// element above it is, else NotTriangular.
TriangularityType checkTriangularity(const Matrix& m);
// Triangular with every diagonal element 1.
bool checkUnitTriangularity(const Matrix& m);
// The square matrix swept on pivot k (Goodnight's operator): with d the
// pivot, the pivot becomes -1/d, the rest of row and column k is divided by
// d and every other element a_ij becomes a_ij - a_ik a_kj / d. Sweeping every
// pivot of a positive definite matrix gives minus its inverse. A pivot
// outside the matrix, or a zero one, throws.
Matrix sweep(const Matrix& m, int k);
// Swept on each pivot in turn.
Matrix sweep(const Matrix& m, const IntVector& pivots);
// The distances sqrt((x - mean)' C^-1 (x - mean)) of the rows x of data whose
// group number (one per row in groups) is group, in row order, with C the
// covariance (symmetric positive definite).
Vector mahalanobisDistance(const Matrix& data, const IntVector& groups, int group,
                           const Vector& mean, const Matrix& covariance);

}  // namespace Vexaro::Util
