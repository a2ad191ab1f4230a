// INDIRECT, OFFSET and the ':' operator: ranges built at run time.
#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/lookup/RangeOperator.h"
#include "kelvomod/functions/lookup/ReferenceDiagnostics.h"
#include "kelvomod/functions/lookup/ReferenceFunctions.h"
#include "kelvomod/functions/lookup/ReferenceMaterialisation.h"
#include "kelvomod/runtime/CWorkbookLink.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/TextCase.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>

namespace kelvo {
namespace {

constexpr double kSheetRows = 1048576;
constexpr double kSheetColumns = 16384;

// The span of an offset range along one axis: start + offset, reaching
// size - sign(size) further (backwards for a negative size). False when it
// leaves the sheet on either side.
bool offsetSpan(double first, double offset, double size, double limit, double& from,
                double& to) {
  // With first 5, offset 2 and size -3, start is 7 and far is 7 - 3 + 1 = 5, so the span is 5 to
  // 7: three cells that end at the start. With size 3, far is 9 and the span is 7 to 9. fmin and
  // fmax put the ends in order for both directions.
  const double start = first + std::trunc(offset);
  const double far = start + std::trunc(size) - (size > 0 ? 1 : size < 0 ? -1 : 0);
  from = std::fmin(start, far);
  to = std::fmax(start, far);
  // The ends are compared as doubles, so an offset too large for an integer is refused here,
  // before fnOFFSET narrows them to 32-bit rows and 16-bit columns.
  return from >= 1 && to <= limit;
}

// Null when there is no current Symbol and also when that Symbol has no location, so the result
// must be tested before use.
const CellLocation* callerLocation(const FunctionCall& call) {
  return call.current ? call.current->value.location.get() : nullptr;
}

}  // namespace

Value* fnINDIRECT(Value* /*result*/, std::int32_t count, Value* args, Context* ctx,
                  CellLocation* location) {
  FunctionCall call(ctx);
  // Cleared ahead of every return, so that an error result does not leave a range from before in
  // the caller's location.
  if (location) location->clear();
  clearFixedStructureFlag(call);
  if (openArgumentList(count, args, true, L"INDIRECT")) return call.result();
  if (const Value* error = firstErrorArgument(count, args)) return call.copyOf(*error);
  if (count < 1 || args[0].kind != kind::text) return call.error(errorvalue::ref);
  bool a1 = true;
  if (count >= 2) {
    if (!isScalarNumberKind(args[1].kind)) return call.error(errorvalue::ref);
    // The kind is tested first, so a missing second argument means A1 notation whatever number it
    // holds; otherwise only 0 turns A1 notation off.
    a1 = args[1].kind == kind::missing || args[1].number != 0;
  }
  CWorkbookLink* link = ctx ? ctx->workbook.get() : nullptr;
  const CellLocation* caller = callerLocation(call);
  const std::int32_t book = caller ? caller->book : 0;
  const std::wstring text = foldAtoZ(std::wstring_view(args[0].text));
  CellLocation range;
  // The text is tried as a reference first and as a name only if that fails, so a reference wins
  // where both would match. Without a context or a workbook link neither is tried and the result
  // is #REF!.
  const bool parsed = link && (link->parseReferenceText(book, text, range, a1) ||
                               link->resolveIndirectName(book, text, range) != 0);
  if (!parsed) return call.error(errorvalue::ref);
  // Text that names no sheet means the sheet of the calling cell. Without a caller the sheet stays
  // 0, which isUsableRange refuses.
  if (range.sheet == 0 && caller) range.sheet = caller->sheet;
  if (!isUsableRange(range)) return call.error(errorvalue::ref);
  materialiseReference(call, range, location);
  return call.result();
}

Value* fnOFFSET(Value* /*result*/, std::int32_t count, Value* args, Context* ctx,
                CellLocation* location) {
  FunctionCall call(ctx);
  if (location) location->clear();
  clearFixedStructureFlag(call);
  if (openArgumentList(count, args, true, L"OFFSET")) return call.result();
  if (const Value* error = firstErrorArgument(count, args)) return call.copyOf(*error);
  if (count < 3 || !args[0].location) return call.error(errorvalue::ref);
  for (std::int32_t i = 1; i < count; ++i)
    if (!isScalarNumberKind(args[i].kind)) return call.error(errorvalue::ref);
  const CellLocation& from = *args[0].location;
  // The size defaults to that of the reference: rows 2 to 4 give 4 - 2 + 1 = 3. A missing height
  // or width argument keeps this default, while an explicit 0 ends in #REF! below.
  double height = from.lastRow - from.row + 1.0;
  double width = from.lastColumn - from.column + 1.0;
  if (count >= 4 && args[3].kind != kind::missing) height = args[3].number;
  if (count >= 5 && args[4].kind != kind::missing) width = args[4].number;
  if (height == 0 || width == 0) return call.error(errorvalue::ref);
  double firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
  if (!offsetSpan(from.row, args[1].number, height, kSheetRows, firstRow, lastRow) ||
      !offsetSpan(from.column, args[2].number, width, kSheetColumns, firstColumn, lastColumn))
    return call.error(errorvalue::ref);
  // The sheet is not set below, so it has to come from this copy; the four bounds are then all
  // replaced.
  CellLocation range;
  range.assign(from);
  range.dropMask();
  range.row = static_cast<std::int32_t>(firstRow);
  range.lastRow = static_cast<std::int32_t>(lastRow);
  range.column = static_cast<std::int16_t>(firstColumn);
  range.lastColumn = static_cast<std::int16_t>(lastColumn);
  if (!isUsableRange(range)) return call.error(errorvalue::ref);
  materialiseReference(call, range, location);
  return call.result();
}

Value* rangeOperator(Value* /*result*/, Value* left, Value* right, Context* context,
                     CellLocation* location) {
  FunctionCall call(context);
  if (location) location->clear();
  // Runs before the operands are looked at, so the operator is reported even when one of them is
  // an error.
  diagnoseRangeOperator(call);
  // The two-operand analysis step: the count flag set and no name.
  if (openArgumentPair(*left, *right, true, nullptr)) return call.result();
  if (left->kind == kind::error) return call.copyOf(*left);
  if (right->kind == kind::error) return call.copyOf(*right);
  if (!left->location || !right->location) return call.error(errorvalue::ref);
  CellLocation range;
  range.assign(*left->location);
  // The copy grows, not the left operand's own location: B2:C3 extended by A5 becomes A2:C5.
  if (!range.extend(*right->location) || !isUsableRange(range)) return call.error(errorvalue::ref);
  materialiseReference(call, range, location);
  return call.result();
}

}  // namespace kelvo
