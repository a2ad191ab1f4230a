// ROW and ROWS.
#include "kelvomod/formula/CodeBlock.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/lookup/ReferenceFunctions.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

namespace kelvo {

Value* fnROW(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (count < 1) {
    const CellLocation* own = call.current ? call.current->value.location.get() : nullptr;
    call.scratch.setInteger(own ? own->row : 0);
    return call.result();
  }
  const CellLocation* at = args[0].location.get();
  // A value without a location, such as a computed number, gives 0 and not an error.
  if (!at) {
    call.scratch.setInteger(0);
    return call.result();
  }
  const CodeBlock* formula = call.current ? call.current->definition.get() : nullptr;
  const std::int32_t rows = at->lastRow - at->row + 1;
  // Only a formula with dynamicArray set gets the whole array: there ROW(A3:A5) has 5 - 3 + 1 = 3
  // rows holding 3, 4 and 5. In other formulas, or without a current Symbol, it gives just the
  // first row, 3.
  if (rows <= 1 || !formula || !formula->dynamicArray) {
    call.scratch.setInteger(at->row);
    return call.result();
  }
  if (!call.scratch.makeArray(rows, 1)) {
    call.recordError(kErrorNotEnoughMemory);
    return call.error(errorvalue::value);
  }
  for (std::int32_t i = 0; i < rows; ++i) call.scratch.array->at(i, 0).setInteger(at->row + i);
  return call.result();
}

Value* fnROWS(Value* /*result*/, Value* x, Context* ctx) {
  FunctionCall call(ctx);
  // The location comes before the value, so B2:B6 gives 6 - 2 + 1 = 5 whatever the cells hold, and
  // a reference to a cell with an error still counts its rows. A location with sheet 0 is passed
  // over.
  if (x->location && x->location->sheet != 0) {
    call.scratch.setInteger(x->location->lastRow - x->location->row + 1);
    return call.result();
  }
  if (x->kind == kind::array && x->array) {
    call.scratch.setInteger(x->array->rows);
    return call.result();
  }
  if (x->kind == kind::error) return call.copyOf(*x);
  return call.error(errorvalue::value);
}

}  // namespace kelvo
