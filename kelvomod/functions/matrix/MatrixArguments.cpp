#include "kelvomod/functions/matrix/MatrixArguments.h"

#include "kelvomod/functions/date/MemoryGuard.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cmath>
#include <limits>

namespace kelvo {

bool readMatrixArgument(FunctionCall& call, const Value& a, MatrixElements accepted,
                        const DoubleMatrixOwner& m, ErrorValueCode noMemory) {
  const std::int32_t rows = a.array->rows;
  const std::int32_t columns = a.array->columns;
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < columns; ++j) {
      const Value& e = a.array->at(i, j);
      if (accepted == MatrixElements::plainNumbers && e.kind == kind::error) {
        call.copyOf(e);
        return false;
      }
      const bool readable = accepted == MatrixElements::plainNumbers
                                ? e.kind == kind::integer || e.kind == kind::number
                                : isScalarNumberKind(e.kind);
      if (!readable) {
        call.error(errorvalue::value);
        return false;
      }
    }
  if (!m) {
    if (noMemory == errorvalue::value) call.recordError(kErrorNotEnoughMemory);
    call.error(noMemory);
    return false;
  }
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < columns; ++j) m[i + 1][j + 1] = a.array->at(i, j).number;
  return true;
}

bool arrayResultFits(FunctionCall& call, std::int64_t rows, std::int64_t columns) {
  bool fits = rows >= 1 && columns >= 1 && rows <= std::numeric_limits<std::int32_t>::max() &&
              columns <= std::numeric_limits<std::int16_t>::max();
  if (fits) {
    double fraction = 0;
    const double needed = static_cast<double>(rows) * static_cast<double>(columns) * sizeof(Value);
    fits = needed < availablePhysicalMemory(fraction);
  }
  if (!fits) {
    call.recordError(kErrorNotEnoughMemory);
    call.error(errorvalue::value);
  }
  return fits;
}

void writeNumberArray(Value& out, double** m, std::int32_t rows, std::int32_t columns) {
  if (!out.makeArray(rows, columns)) {
    out.makeError(errorvalue::value);
    return;
  }
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < columns; ++j) {
      const double x = m[i + 1][j + 1];
      Value& e = out.array->at(i, j);
      if (std::isfinite(x))
        e.setNumber(x);
      else
        e.setError(errorvalue::num);
    }
}

}  // namespace kelvo
