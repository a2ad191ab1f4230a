#pragma once
// Correlation matrices as the formula gives them: a coefficient in [-1, 1]
// standing for a 2 x 2 matrix, or a square array of numbers whose diagonal
// is 1 and whose other elements lie in [-1, 1] (both within a margin of
// 2^-26), and their copy into a 1-based matrix with the diagonal and the
// near-perfect coefficients set straight.

#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cmath>
#include <cstdint>

namespace kelvo {

// The margin by which a diagonal element may miss 1 and a coefficient may
// pass 1 in size.
inline constexpr double kCorrelationMargin = 1.4901161193848e-8;
// The coefficient that stands for a perfect correlation: 1 - 2^-26.
inline constexpr double kNearPerfectCorrelation = 0.9999999850988388;

// Whether v is accepted as a correlation matrix (exact symmetry is not
// asked for). An array that carries a location must span exactly its own
// rows and columns.
bool isCorrelationMatrixValue(const Value& v);

// A coefficient set straight: within the margin of 1 (-1) it becomes
// kNearPerfectCorrelation (its negative); any other stays.
double straightenedCoefficient(double x);

// Element (r, c), 0-based, of an array as a number, read in place from an
// array of packed numbers (which stays packed).
inline double elementNumber(const ValueArray& a, std::int32_t r, std::int32_t c) {
  return a.isPacked() ? a.packedRow(r)[c] : a.at(r, c).number;
}

// Fills target[1..n][1..m] from the array's numbers (n x m), or, without
// one, target[1..2][1..2] with `coefficient` off the diagonal; then a
// diagonal element not within the margin of 1 becomes 1, and the other
// elements are straightened. The target must hold those rows and columns.
template <class Matrix>
void fillCorrelationMatrix(const Value* source, double coefficient, Matrix& target) {
  const bool fromArray = source && source->kind == kind::array && source->array;
  const std::int32_t rows = fromArray ? source->array->rows : 2;
  const std::int32_t columns = fromArray ? source->array->columns : 2;
  for (std::int32_t i = 1; i <= rows; ++i)
    for (std::int32_t j = 1; j <= columns; ++j) {
      const double x =
          fromArray ? elementNumber(*source->array, i - 1, j - 1) : (i == j ? 1.0 : coefficient);
      if (i == j)
        target[i][j] = std::fabs(x - 1.0) < kCorrelationMargin ? x : 1.0;
      else
        target[i][j] = straightenedCoefficient(x);
    }
}

}  // namespace kelvo
