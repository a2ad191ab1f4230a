// XLOOKUP and XMATCH.
#include "kelvomod/functions/aggregate/ConditionalCall.h"
#include "kelvomod/functions/frame/EvaluatorCalls.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/lookup/LookupAnalysisChecks.h"
#include "kelvomod/functions/lookup/LookupArguments.h"
#include "kelvomod/functions/lookup/LookupFunctions.h"
#include "kelvomod/functions/lookup/TrialLookups.h"
#include "kelvomod/functions/lookup/XLookupPosition.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/TextCase.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

namespace kelvo {
namespace {

enum class LineShape { vertical, horizontal, single };

LineShape lineShapeOf(const Value& v) {
  const std::int32_t rows = rowsOf(v);
  const std::int32_t columns = columnsOf(v);
  if (v.kind == kind::array && rows > 1 && columns == 1) return LineShape::vertical;
  if (v.kind == kind::array && rows == 1 && columns > 1) return LineShape::horizontal;
  return LineShape::single;
}

// How a lookup value compares with a lookup array that is no line: 1 equal,
// 0 unequal, -1 a pair that cannot be compared.
int compareDirectly(const Value& lookup, const Value& single) {
  const bool bothScalar = isScalarNumberKind(lookup.kind) && isScalarNumberKind(single.kind);
  const bool bothErrors = lookup.kind == kind::error && single.kind == kind::error;
  if (bothScalar || bothErrors) return lookup.number == single.number ? 1 : 0;
  if (lookup.kind == kind::text && single.kind == kind::text)
    return equalsFoldedAtoZ(lookup.text, single.text) ? 1 : 0;
  return -1;
}

// The lookup array as compared directly when it is no line (a single value
// or a 1 x 1 array): #REF! when it cannot be compared (a 2-D array never
// can), #N/A when unequal. Null when equal.
const Value* directMatchFailure(FunctionCall& call, const Value& lookup, const Value& array) {
  const bool isArray = array.kind == kind::array;
  if (isArray && (!array.array || array.array->rows != 1 || array.array->columns != 1))
    return call.error(errorvalue::ref);
  const int order = compareDirectly(lookup, isArray ? array.array->at(0, 0) : array);
  if (order == 1) return nullptr;
  return call.error(order == 0 ? errorvalue::na : errorvalue::ref);
}

// Match mode and search mode from their argument positions; a missing or
// omitted argument keeps the default. False when the call's result is set.
bool readXModes(FunctionCall& call, std::int32_t count, const Value* args, std::int32_t matchIndex,
                std::int32_t& matchMode, std::int32_t& searchMode) {
  matchMode = 0;
  searchMode = 1;
  if (count > matchIndex && args[matchIndex].kind != kind::missing) {
    if (!readModeArgument(call, args[matchIndex], matchMode)) return false;
    if (matchMode < -1 || matchMode > 2) return call.error(errorvalue::value), false;
  }
  const std::int32_t searchIndex = matchIndex + 1;
  if (count > searchIndex && args[searchIndex].kind != kind::missing) {
    if (!readModeArgument(call, args[searchIndex], searchMode)) return false;
    if (searchMode == 0 || searchMode < -2 || searchMode > 2)
      return call.error(errorvalue::value), false;
  }
  return true;
}

// Element p (1-based) of the return line, brought up to date first; null
// beyond the line or when it cannot be brought up to date.
const Value* returnLineElement(FunctionCall& call, Value& returnArray, bool vertical,
                               std::int32_t p) {
  const std::int32_t row = vertical ? p - 1 : 0;
  const std::int32_t column = vertical ? 0 : p - 1;
  if (!refreshArgumentElement(call, returnArray, row, column)) return nullptr;
  return cellAt(returnArray, row, column);
}

// Row (vertical) or column k of the return array, each cell brought up to
// date first, as XLOOKUP's result: one element for a one-wide return
// array, else the line with its location.
Value* returnLine(FunctionCall& call, Value& returnArray, bool vertical, std::int32_t k) {
  const std::int32_t across = vertical ? columnsOf(returnArray) : rowsOf(returnArray);
  for (std::int32_t i = 0; i < across; ++i)
    if (!refreshArgumentElement(call, returnArray, vertical ? k - 1 : i, vertical ? i : k - 1))
      return call.error(errorvalue::na);
  Value line(call.context);
  const bool taken =
      vertical ? returnArray.takeRow(k, line, true) : returnArray.takeColumn(k, line, true);
  if (!taken) return call.error(errorvalue::ref);
  return call.copyOf(line);
}

}  // namespace

Value* fnXLOOKUP(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (count < 3) return call.error(errorvalue::value);
  const std::int32_t errorsBefore = ctx ? ctx->errorCount : 0;
  const Value& lookup = args[0];
  const Value& lookupArray = args[1];
  Value& returnArray = args[2];
  const LineShape shape = lineShapeOf(lookupArray);
  if (shape == LineShape::single) {
    if (directMatchFailure(call, lookup, lookupArray)) return call.result();
    const Value* first = cellAt(returnArray, 0, 0);
    return first ? elementResult(call, *first) : call.error(errorvalue::ref);
  }
  const bool vertical = shape == LineShape::vertical;
  if (vertical ? rowsOf(returnArray) != rowsOf(lookupArray)
               : columnsOf(returnArray) != columnsOf(lookupArray))
    return call.error(errorvalue::ref);
  std::int32_t matchMode = 0;
  std::int32_t searchMode = 1;
  if (!readXModes(call, count, args, 4, matchMode, searchMode)) return call.result();
  if (xlookupAnalysisCheck(count, args, ctx, vertical)) return call.result();
  TrialPositions trials;
  bool dimensioned = false;
  const std::int32_t position = xlookupPosition(lookup, lookupArray, vertical, matchMode,
                                                searchMode, false, &trials, &dimensioned);
  // Only errors recorded during this call count; a failed step keeps its
  // own error value, any other result gives way to #N/A.
  const auto recordedHere = [&] { return ctx && ctx->errorCount != errorsBefore; };
  if (!trials.empty()) {
    if ((vertical ? columnsOf(returnArray) : rowsOf(returnArray)) > 1) {
      call.recordError(kErrorVectorEvaluation);
      return call.error(errorvalue::value);
    }
    const auto element = [&](std::int32_t p) {
      return returnLineElement(call, returnArray, vertical, p);
    };
    if (dimensioned)
      dimensionedElementsResult(call, lookup, trials, element);
    else
      trialElementsResult(call, trials, trials[0], element);
    if (recordedHere() && call.scratch.kind != kind::error) return call.error(errorvalue::na);
    return call.result();
  }
  if (recordedHere()) return call.error(errorvalue::na);
  if (position == 0) {
    if (count >= 4 && args[3].kind != kind::missing) return call.copyOf(args[3]);
    return call.error(errorvalue::na);
  }
  Value* line = returnLine(call, returnArray, vertical, position);
  return recordedHere() ? call.error(errorvalue::na) : line;
}

Value* fnXMATCH(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (count < 2) return call.error(errorvalue::value);
  const Value& lookup = args[0];
  const Value& lookupArray = args[1];
  const LineShape shape = lineShapeOf(lookupArray);
  if (shape == LineShape::single) {
    if (directMatchFailure(call, lookup, lookupArray)) return call.result();
    call.scratch.setInteger(1);
    return call.result();
  }
  std::int32_t matchMode = 0;
  std::int32_t searchMode = 1;
  if (!readXModes(call, count, args, 2, matchMode, searchMode)) return call.result();
  if (xmatchAnalysisCheck(count, args, ctx)) return call.result();
  TrialPositions trials;
  bool dimensioned = false;
  const std::int32_t position = xlookupPosition(lookup, lookupArray, shape == LineShape::vertical,
                                                matchMode, searchMode, true, &trials, &dimensioned);
  if (dimensioned) {
    dimensionedPositionsResult(call, lookup, trials);
    return call.result();
  }
  if (!trials.empty()) {
    trialPositionsResult(call, trials, trials[0]);
    return call.result();
  }
  if (position == 0) return call.error(errorvalue::na);
  call.scratch.setInteger(position);
  return call.result();
}

}  // namespace kelvo
