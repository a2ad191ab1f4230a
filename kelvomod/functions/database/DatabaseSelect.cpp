// DSELECT: the field cells of the matching records as a column, or one
// aggregate of them named by a keyword.
#include "kelvomod/functions/database/DatabaseCall.h"
#include "kelvomod/functions/database/DatabaseFunctions.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

namespace kelvo {
namespace {

// Row i of the one-column array takes cell i, so three cells fill (0, 0), (1, 0) and (2, 0) in the
// order they were selected.
Value* selectedColumn(FunctionCall& call, const std::vector<const Value*>& cells) {
  // The array must exist before the loop writes through scratch.array, so a failed allocation
  // records its error and leaves here with #VALUE!.
  if (!call.scratch.makeArray(static_cast<std::int32_t>(cells.size()), 1)) {
    call.recordError(kErrorNotEnoughMemory);
    return call.error(errorvalue::value);
  }
  for (std::size_t i = 0; i < cells.size(); ++i)
    call.scratch.array->at(static_cast<std::int32_t>(i), 0).assign(*cells[i]);
  return call.result();
}

}  // namespace

Value* fnDSELECT(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (count < 3 || count > 4 || !args) return call.error(errorvalue::value);
  DatabaseCall db(call, args[0], args[2]);
  if (!db.open(args[1])) return call.result();
  const std::int32_t column = db.fieldColumn(args[1]);
  if (column < 0) return call.error(errorvalue::value);
  const Value* keyword = count == 4 ? &args[3] : nullptr;
  // A keyword of another kind, such as a number, is refused before any record is selected.
  if (keyword && keyword->kind != kind::text) return call.error(errorvalue::value);
  const std::vector<const Value*> cells = db.selectedCells(column);
  // Must come before the aggregate: aggregateByKeyword answers an empty list with NaN, while a
  // selection without matches has to give #N/A here.
  if (cells.empty()) return call.error(errorvalue::na);
  if (!keyword) return selectedColumn(call, cells);
  Value* aggregate = aggregateByKeyword(cells, keyword->text.c_str(), call.context);
  return call.copyOf(*aggregate);
}

}  // namespace kelvo
