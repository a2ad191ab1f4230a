/*
 * Decides whether a formula's value can serve as a correlation matrix, and pulls coefficients
 * close to 1 or -1 just inside those bounds. The check changes nothing: an element slightly beyond
 * 1 passes it and is set straight only when fillCorrelationMatrix copies the matrix.
 */
#include "kelvomod/uncertainty/correlation/CorrelationMatrixValue.h"

#include "kelvomod/runtime/CellLocation.h"

namespace kelvo {
namespace {

constexpr double kCoefficientLimit = 1.0000000149011612;  // 1 + 2^-26

}  // namespace

double straightenedCoefficient(double x) {
  if (std::fabs(x - 1.0) < kCorrelationMargin) return kNearPerfectCorrelation;
  if (std::fabs(x + 1.0) < kCorrelationMargin) return -kNearPerfectCorrelation;
  return x;
}

bool isCorrelationMatrixValue(const Value& v) {
  // A lone number gets no margin, unlike the elements of an array, and NaN fails both comparisons.
  if (v.kind <= kind::number) return v.number >= -1.0 && v.number <= 1.0;
  if (v.kind != kind::array || !v.array) return false;
  const ValueArray& a = *v.array;
  if (a.rows != a.columns || a.rows < 1) return false;
  if (v.location && (v.location->lastRow - v.location->row + 1 != a.rows ||
                     v.location->lastColumn - v.location->column + 1 != a.columns))
    return false;
  for (std::int32_t i = 0; i < a.rows; ++i)
    for (std::int32_t j = 0; j < a.columns; ++j) {
      if (!a.isPacked() && a.at(i, j).kind > kind::number) return false;
      const double x = elementNumber(a, i, j);
      const bool fits = i == j ? std::fabs(x - 1.0) < kCorrelationMargin
                               : x >= -kCoefficientLimit && x <= kCoefficientLimit;
      if (!fits) return false;
    }
  return true;
}

}  // namespace kelvo
