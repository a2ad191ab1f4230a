// INDEX: an element, a row, a column or the whole of an array, or one
// element per trial when a row or column number holds trials.
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/functions/aggregate/ConditionalCall.h"
#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/lookup/LookupArguments.h"
#include "kelvomod/functions/lookup/ReferenceDiagnostics.h"
#include "kelvomod/functions/lookup/ReferenceFunctions.h"
#include "kelvomod/functions/lookup/TrialLookups.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

namespace kelvo {
namespace {

// A row or column number of INDEX: one index, or one index per trial
// (entry 0 the trial count).
struct IndexArgument {
  std::int32_t index = 1;
  TrialPositions trials;

  bool perTrial() const { return !trials.empty(); }
  std::int32_t trialCount() const { return perTrial() ? trials[0] : 0; }
  std::int32_t at(std::int32_t trial) const {
    return perTrial() ? trials[static_cast<std::size_t>(trial)] : index;
  }
  bool hasZeroTrial() const {
    for (std::size_t i = 1; i < trials.size(); ++i)
      if (trials[i] == 0) return true;
    return false;
  }
  // With two arguments a 0 (and a trial's 0) stands for 1.
  void zeroToOne() {
    if (index == 0) index = 1;
    for (std::size_t i = 1; i < trials.size(); ++i)
      if (trials[i] == 0) trials[i] = 1;
  }
  bool trialBeyond(std::int32_t limit) const {
    for (std::size_t i = 1; i < trials.size(); ++i)
      if (trials[i] > limit) return true;
    return false;
  }
};

// The element of a range argument that the calling cell intersects: the
// cell is one cell on the range's sheet; a one-row range of two or more
// columns gives the element in the cell's column, else a one-column range
// of two or more rows the element in the cell's row. Null otherwise.
const Value* intersectedIndexElement(const Value& argument, const CellLocation* cell) {
  const CellLocation* range = argument.location.get();
  if (!range || !cell || cell->row != cell->lastRow || cell->column != cell->lastColumn ||
      cell->book != range->book || cell->sheet != range->sheet)
    return nullptr;
  if (range->row == range->lastRow && range->lastColumn > range->column &&
      cell->column >= range->column && cell->column <= range->lastColumn)
    return cellAt(argument, 0, cell->column - range->column);
  if (range->column == range->lastColumn && range->lastRow > range->row &&
      cell->row >= range->row && cell->row <= range->lastRow)
    return cellAt(argument, cell->row - range->row, 0);
  return nullptr;
}

// A row or column argument as an index (truncateNearInteger, refused when
// negative), or as one index per trial; a range argument by its element
// that the calling cell intersects. False when no index can be had.
bool indexFromArgument(const Value& argument, const CellLocation* caller, IndexArgument& out) {
  const Value* v = argument.kind == kind::array ? intersectedIndexElement(argument, caller)
                                                : &argument;
  if (!v) return false;
  if (isScalarNumberKind(v->kind)) {
    out.index = truncateNearInteger(v->number);
    return out.index >= 0;
  }
  const auto* trials =
      v->kind == kind::trialVector ? dynamic_cast<const VectorValue*>(v->payload.get()) : nullptr;
  return trials && trials->isUsable() && trials->toIndexList(out.trials);
}

// A result that is a 1 x 1 array is replaced by its only element.
void copyPart(FunctionCall& call, const Value& part) {
  if (part.kind == kind::array && part.array && part.array->rows == 1 &&
      part.array->columns == 1)
    call.copyOf(part.array->at(0, 0));
  else
    call.copyOf(part);
}

// The part of the array that INDEX returns into call's scratch Value, with
// its location when one is asked for. False when it could not be made.
// An element of a workbook's range is the reference of its cell, so that
// it may end a range (A1:INDEX(A1:A5,5)); elsewhere an element has none.
bool takeArrayPart(FunctionCall& call, const Value& array, std::int32_t row,
                   std::int32_t column, CellLocation* location) {
  if (row > 0 && column > 0) {
    // Read in place: a packed array stays packed.
    Value scratch(call.context);
    call.copyOf(array.array->read(row - 1, column - 1, scratch));
    const CellLocation* range = array.location.get();
    if (location && range && range->isValid() && !range->isLocked() && call.context &&
        call.context->workbook) {
      location->set(range->sheet, range->row + row - 1, range->column + column - 1, 0, 0,
                    range->book);
    }
    return true;
  }
  if (row == 0 && column == 0) {
    if (location && array.location) location->assign(*array.location);
    const bool single = array.array->rows == 1 && array.array->columns == 1;
    copyPart(call, array);
    return single || call.scratch.kind == kind::array;
  }
  Value part(call.context);
  if (!(row == 0 ? array.takeColumn(column, part, false) : array.takeRow(row, part, false)))
    return false;
  if (location && part.location) location->assign(*part.location);
  copyPart(call, part);
  return true;
}

// One element per trial: trial i reads (row of trial i, column of trial
// i). A whole row or column (an index of 0 on the other side) or trial
// vectors of different lengths record error 42 and give #VALUE!.
Value* trialIndexResult(FunctionCall& call, const Value& array, const IndexArgument& row,
                        const IndexArgument& column) {
  const bool mismatched =
      row.perTrial() && column.perTrial() && row.trialCount() != column.trialCount();
  if (mismatched || row.at(1) == 0 || column.at(1) == 0) {
    call.recordError(kErrorVectorEvaluation);
    return call.error(errorvalue::value);
  }
  const std::int32_t n = row.perTrial() ? row.trialCount() : column.trialCount();
  trialElementsResult(call, n, [&](std::int32_t i) {
    return TrialElement{true, &array.array->at(row.at(i) - 1, column.at(i) - 1)};
  });
  return call.result();
}

}  // namespace

Value* fnINDEX(Value* /*result*/, std::int32_t count, Value* args, Context* ctx,
               CellLocation* location) {
  FunctionCall call(ctx);
  if (location) location->clear();
  clearFixedStructureFlag(call);
  diagnoseIndexCall(call);
  if (indexDegreeMapShortcut(call, count, args)) return call.result();
  if (count < 2 || count > 3) return call.error(errorvalue::value);
  if (openArgumentList(count - 1, args + 1, true, L"INDEX")) return call.result();
  if (const Value* error = firstErrorArgument(count, args)) return call.copyOf(*error);
  for (std::int32_t i = 0; i < count; ++i) {
    if (args[i].kind != kind::dimArray) continue;
    call.recordError(kErrorVectorEvaluation);
    return call.error(errorvalue::na);
  }
  const Value& array = args[0];
  const std::int32_t rows = rowsOf(array);
  const std::int32_t columns = columnsOf(array);
  if (rows > 1 && columns > 1 && count < 3) return call.error(errorvalue::ref);
  const CellLocation* caller = call.current ? call.current->value.location.get() : nullptr;
  IndexArgument row;
  IndexArgument column;
  if (count == 3) {
    if (!indexFromArgument(args[1], caller, row) || !indexFromArgument(args[2], caller, column))
      return call.error(errorvalue::value);
    if (row.hasZeroTrial() || column.hasZeroTrial()) {
      call.recordError(kErrorVectorEvaluation);
      return call.error(errorvalue::value);
    }
  } else {
    IndexArgument& position = rows == 1 ? column : row;
    if (!indexFromArgument(args[1], caller, position)) return call.error(errorvalue::value);
    position.zeroToOne();
  }
  if ((!row.perTrial() && row.index > rows) || (!column.perTrial() && column.index > columns))
    return call.error(errorvalue::ref);
  if (row.trialBeyond(rows) || column.trialBeyond(columns)) {
    call.recordError(kErrorVectorEvaluation);
    return call.error(errorvalue::ref);
  }
  if (array.kind != kind::array || !array.array) return FunctionCall::unchanged(array);
  if (row.perTrial() || column.perTrial()) return trialIndexResult(call, array, row, column);
  if (takeArrayPart(call, array, row.index, column.index, location)) return call.result();
  // The part could not be made (no memory): a clear error, never the
  // previous result.
  call.recordError(kErrorNotEnoughMemory);
  return call.error(errorvalue::value);
}

}  // namespace kelvo
