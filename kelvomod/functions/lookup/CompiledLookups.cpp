// The compiled lookups vlookup2 and hlookup2: VLOOKUP and HLOOKUP on a
// named table whose key line is searched as its own range, so that only the
// table cell returned is brought up to date.
#include "kelvomod/functions/aggregate/ConditionalCall.h"
#include "kelvomod/functions/frame/EvaluatorCalls.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/lookup/LookupAnalysisChecks.h"
#include "kelvomod/functions/lookup/LookupArguments.h"
#include "kelvomod/functions/lookup/LookupFunctions.h"
#include "kelvomod/functions/lookup/LookupPosition.h"
#include "kelvomod/functions/lookup/TrialLookups.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

namespace kelvo {
namespace {

// The table cell at key position p (1-based) and index (1-based), brought up
// to date first; null beyond the table or when it cannot be brought up to
// date.
const Value* compiledTableCell(FunctionCall& call, Value& table, bool vertical, std::int32_t p,
                               std::int32_t index) {
  const std::int32_t row = vertical ? p - 1 : index - 1;
  const std::int32_t column = vertical ? index - 1 : p - 1;
  if (!refreshArgumentElement(call, table, row, column)) return nullptr;
  return cellAt(table, row, column);
}

// A key line that is not an array: vlookup2 compares it as VLOOKUP compares
// a single table; hlookup2 refuses it.
Value* singleKeyLine(FunctionCall& call, const Value& lookup, const Value& key, std::int32_t index,
                     bool vertical) {
  const bool single = isSearchNumberKind(key.kind) || key.kind == kind::text;
  if (!single) return call.result();
  if (!vertical || index > 1) return call.error(errorvalue::ref);
  if (!equalsSingleTable(lookup, key)) return call.result();
  return key.kind == kind::text ? call.copyOf(key) : call.number(key.number);
}

// vlookup2 (vertical set) and hlookup2 (vertical clear): lookup value, key
// line, table, index, [approximate].
Value* compiledLookup(std::int32_t count, Value* args, Context* ctx, bool vertical) {
  FunctionCall call(ctx);
  if (count < 4) return call.error(errorvalue::value);
  if (compiledLookupAnalysisCheck(count, args, ctx, vertical)) return call.result();
  const std::int32_t errorsBefore = ctx ? ctx->errorCount : 0;
  const Value& lookup = args[0];
  const Value& key = args[1];
  Value& table = args[2];
  if (key.kind == kind::dimArray || table.kind == kind::dimArray) {
    call.recordError(kErrorVectorEvaluation);
    return call.error(errorvalue::na);
  }
  std::int32_t approximate = 1;
  if (count >= 5 && !readModeArgument(call, args[4], approximate)) return call.result();
  if (count >= 5) approximate = args[4].number != 0;
  std::int32_t index = 0;
  if (!readModeArgument(call, args[3], index)) return call.result();
  if (index < 1) return call.error(errorvalue::value);
  call.error(errorvalue::na);
  if (key.kind != kind::array || !key.array)
    return singleKeyLine(call, lookup, key, index, vertical);
  if (index > (vertical ? columnsOf(table) : rowsOf(table))) return call.error(errorvalue::ref);
  int position = 0;
  if (searchesPerElement(lookup)) {
    TrialPositions positions;
    lookupPosition(lookup, key, vertical, approximate ? 1 : 0, position, false, &positions);
    elementsPerElementResult(call, lookup, positions, [&](std::int32_t p) {
      return compiledTableCell(call, table, vertical, p, index);
    });
    const bool recordedHere = ctx && ctx->errorCount != errorsBefore;
    if (recordedHere && call.scratch.kind != kind::error) return call.error(errorvalue::na);
    return call.result();
  }
  lookupPosition(lookup, key, vertical, approximate ? 1 : 0, position, false);
  if (position <= 0) return call.result();
  const Value* cell = compiledTableCell(call, table, vertical, position, index);
  return cell ? elementResult(call, *cell) : call.error(errorvalue::ref);
}

}  // namespace

Value* fnHLOOKUP2(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return compiledLookup(count, args, ctx, false);
}

Value* fnVLOOKUP2(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return compiledLookup(count, args, ctx, true);
}

}  // namespace kelvo
