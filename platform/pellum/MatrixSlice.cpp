/*
 * Sums, norms, integer conversions and in-place function calls over a plain list of values, kept
 * outside the MatrixSlice template so that rows and columns run the same code. The template passes
 * in its own list, and applyToLine alone changes it.
 */
#include "platform/pellum/MatrixSlice.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vexaro {

double lineSum(const Vector& values, bool skipNaN, bool absolute) {
  double sum = 0.0;
  for (double value : values) {
    if (skipNaN && std::isnan(value)) continue;
    sum += absolute ? std::fabs(value) : value;
  }
  return sum;
}

double lineNorm(const Vector& values, NormType type, bool perElement) {
  double norm = 0.0;
  switch (type) {
    case L1Norm:
      norm = lineSum(values, false, true);
      break;
    case L2Norm:
      // Folding with hypot avoids squaring large values, which could overflow: 3 then 4 gives
      // hypot(hypot(0, 3), 4) = 5.
      for (double value : values) norm = std::hypot(norm, value);
      break;
    case MaxNorm:
      for (double value : values) norm = std::max(norm, std::fabs(value));
      break;
    default:
      throw Exception("Unknown norm type " + std::to_string(static_cast<int>(type)) + ".",
                      InvalidData);
  }
  // An empty line keeps its norm of 0 instead of dividing by zero.
  return perElement && !values.empty() ? norm / static_cast<double>(values.size()) : norm;
}

Vector lineFromIntegers(const IntVector& values) {
  // A double holds each 32-bit integer exactly, so nothing is rounded.
  Vector doubles(values.size());
  std::copy(values.begin(), values.end(), doubles.begin());
  return doubles;
}

IntVector lineToIntegers(const Vector& values) {
  IntVector integers(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double value = values.items()[i];
    // The negated test also rejects NaN, which fails each comparison. 2.5 fails because trunc
    // gives 2; an infinity equals its own trunc but fails the range test. The cast below needs
    // this check.
    if (!(value == std::trunc(value) && value >= std::numeric_limits<std::int32_t>::min() &&
          value <= std::numeric_limits<std::int32_t>::max())) {
      throw ConversionFailure("Element " + std::to_string(i) +
                              " is not a whole number within 32 bits.");
    }
    integers.items()[i] = static_cast<std::int32_t>(value);
  }
  return integers;
}

void applyToLine(Vector& values, double (*function)(double)) {
  for (double& value : values.items()) value = function(value);
}

}  // namespace Vexaro
