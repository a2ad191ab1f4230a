/*
 * Moves numbers between interpreter arrays and the plain double storage that the numeric routines
 * work on. Input goes either through a row-major block, borrowed or copied, or into a 1-based
 * matrix with its element kinds checked on the way. Output is first measured against the shape
 * limits and free memory, then written back as an array. A refused matrix argument or result shape
 * leaves its error in the call, so the caller just returns the call's result.
 */
#include "kelvomod/functions/matrix/MatrixArguments.h"

#include "kelvomod/functions/date/MemoryGuard.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace kelvo {

namespace {

// The call's result for a matrix that could not be allocated; false.
bool refuseWithoutMatrix(FunctionCall& call, ErrorValueCode noMemory) {
  // Other codes, such as #N/A, are set without recording an error.
  if (noMemory == errorvalue::value) call.recordError(kErrorNotEnoughMemory);
  call.error(noMemory);
  return false;
}

}  // namespace

bool NumberBlock::read(const ValueArray& a, bool mayLend) {
  if (a.isPacked() && mayLend) {
    // A borrowed block points into the array's own storage, so it must not outlive that storage or
    // be used after the array is rewritten.
    data_ = a.packedRow(0);
    stride_ = a.columnCapacity;
    return true;
  }
  try {
    // The cast comes before the multiplication so that the count is formed in size_t. The buffer
    // can start uninitialised because the loops below fill it completely before data_ is pointed
    // at it.
    copy_ = std::make_unique_for_overwrite<double[]>(static_cast<std::size_t>(a.rows) * a.columns);
  } catch (const std::bad_alloc&) {
    return false;
  }
  double* out = copy_.get();
  if (a.isPacked()) {
    for (std::int32_t i = 0; i < a.rows; ++i) out = std::copy_n(a.packedRow(i), a.columns, out);
  } else {
    for (std::int32_t i = 0; i < a.rows; ++i)
      for (std::int32_t j = 0; j < a.columns; ++j) {
        const Value& e = a.at(i, j);
        if (e.kind != kind::integer && e.kind != kind::number) return false;
        *out++ = e.number;
      }
  }
  data_ = copy_.get();
  stride_ = a.columns;
  return true;
}

bool readMatrixArgument(FunctionCall& call, const Value& a, MatrixElements accepted,
                        const DoubleMatrixOwner& m, ErrorValueCode noMemory) {
  const std::int32_t rows = a.array->rows;
  const std::int32_t columns = a.array->columns;
  if (a.array->isPacked()) {
    // Packed numbers need no check.
    if (!m) return refuseWithoutMatrix(call, noMemory);
    // The target skips index 0 in both directions, because m is 1-based while the array counts
    // from 0.
    for (std::int32_t i = 0; i < rows; ++i)
      std::copy_n(a.array->packedRow(i), columns, m[i + 1] + 1);
    return true;
  }
  // One pass checks and copies; the elements are checked even when there is
  // no matrix to copy them to.
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < columns; ++j) {
      // The walk goes row by row and the first unacceptable element decides the error, ahead of
      // any allocation failure.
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
      if (m) m[i + 1][j + 1] = e.number;
    }
  return m ? true : refuseWithoutMatrix(call, noMemory);
}

bool arrayResultFits(FunctionCall& call, std::int64_t rows, std::int64_t columns) {
  // The column limit is 32767. The 64-bit parameters let an oversized request be refused here
  // before it is narrowed.
  bool fits = rows >= 1 && columns >= 1 && rows <= std::numeric_limits<std::int32_t>::max() &&
              columns <= std::numeric_limits<std::int16_t>::max();
  if (fits) {
    double fraction = 0;
    // The size is computed in double, so large shapes cannot overflow an integer product.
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
  // Finite numbers only are held packed.
  bool finite = true;
  // One infinity or NaN is enough to choose an array of separate Values, since an error element
  // cannot be stored as a packed number.
  for (std::int32_t i = 1; i <= rows && finite; ++i)
    finite = std::all_of(m[i] + 1, m[i] + columns + 1, [](double x) { return std::isfinite(x); });
  if (!(finite ? out.makeNumberArray(rows, columns) : out.makeArray(rows, columns))) {
    out.makeError(errorvalue::value);
    return;
  }
  if (finite) {
    for (std::int32_t i = 0; i < rows; ++i)
      for (std::int32_t j = 0; j < columns; ++j) out.array->setNumberAt(i, j, m[i + 1][j + 1]);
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
