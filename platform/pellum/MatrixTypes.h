#pragma once
// The small enumerations of the matrix algebra besides the element order:
// the triangle a factor is kept in, the side a factor multiplies from, and
// the vector norms.

#include "platform/pellum/MatrixOrderType.h"

namespace Vexaro {

// The triangle of a square matrix that holds a factor; NotTriangular for a
// matrix with non-zero elements on both sides of its diagonal.
enum TriangularityType : int { UpperTriangular = 0, LowerTriangular = 1, NotTriangular = 2 };

// The side from which a matrix multiplies: op(A) X (Left) or X op(A) (Right).
enum SideType : int { LeftSide = 0, RightSide = 1 };

// Sum of absolute values, Euclidean length, largest absolute value.
enum NormType : int { L1Norm = 0, L2Norm = 1, MaxNorm = 2 };

}  // namespace Vexaro
