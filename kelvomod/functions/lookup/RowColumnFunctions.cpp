// ROW, ROWS, COLUMN, COLUMNS and AREAS: the positions and extents of
// references.
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/lookup/ReferenceFunctions.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

namespace kelvo {
namespace {

// ROW (rows set) or COLUMN: the row (column) of a reference of one, of the
// calling formula's cell without an argument, 0 without a location; the
// array of all rows (columns) of a reference of several, as a spreadsheet
// gives it to the function around (SUM(ROW(A1:A3)) is 6; a cell holding
// the array shows its first).
Value* positionOf(std::int32_t count, const Value* args, Context* ctx, bool rows) {
  FunctionCall call(ctx);
  if (count < 1) {
    const CellLocation* own = call.current ? call.current->value.location.get() : nullptr;
    call.scratch.setInteger(own ? (rows ? own->row : own->column) : 0);
    return call.result();
  }
  const CellLocation* at = args[0].location.get();
  if (!at) {
    call.scratch.setInteger(0);
    return call.result();
  }
  const std::int32_t first = rows ? at->row : at->column;
  const std::int32_t n = (rows ? at->lastRow : at->lastColumn) - first + 1;
  if (n <= 1) {
    call.scratch.setInteger(first);
    return call.result();
  }
  if (!call.scratch.makeArray(rows ? n : 1, rows ? 1 : n)) {
    call.recordError(kErrorNotEnoughMemory);
    return call.error(errorvalue::value);
  }
  for (std::int32_t i = 0; i < n; ++i)
    (rows ? call.scratch.array->at(i, 0) : call.scratch.array->at(0, i)).setInteger(first + i);
  return call.result();
}

// ROWS (rows set) or COLUMNS: the rows (columns) of a reference or of an
// array; an error passes, anything else gives #VALUE!.
Value* extentOf(const Value& x, Context* ctx, bool rows) {
  FunctionCall call(ctx);
  if (x.location && x.location->sheet != 0) {
    const CellLocation& at = *x.location;
    call.scratch.setInteger(rows ? at.lastRow - at.row + 1 : at.lastColumn - at.column + 1);
    return call.result();
  }
  if (x.kind == kind::array && x.array) {
    call.scratch.setInteger(rows ? x.array->rows : x.array->columns);
    return call.result();
  }
  if (x.kind == kind::error) return call.copyOf(x);
  return call.error(errorvalue::value);
}

}  // namespace

Value* fnROW(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return positionOf(count, args, ctx, true);
}

Value* fnROWS(Value* /*result*/, Value* x, Context* ctx) { return extentOf(*x, ctx, true); }

Value* fnCOLUMN(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return positionOf(count, args, ctx, false);
}

Value* fnCOLUMNS(Value* /*result*/, Value* x, Context* ctx) { return extentOf(*x, ctx, false); }

Value* fnAREAS(Value* /*result*/, Value* /*reference*/, Context* ctx) {
  FunctionCall call(ctx);
  call.scratch.setInteger(1);
  return call.result();
}

}  // namespace kelvo
