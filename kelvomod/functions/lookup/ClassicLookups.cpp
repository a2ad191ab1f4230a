// HLOOKUP, VLOOKUP, LOOKUP and MATCH.
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/functions/aggregate/ConditionalCall.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/lookup/LookupAnalysisChecks.h"
#include "kelvomod/functions/lookup/LookupArguments.h"
#include "kelvomod/functions/lookup/LookupFunctions.h"
#include "kelvomod/functions/lookup/LookupPosition.h"
#include "kelvomod/functions/lookup/TrialLookups.h"
#include "kelvomod/runtime/TextCase.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

namespace kelvo {
namespace {

// HLOOKUP (vertical clear) and VLOOKUP (vertical set).
Value* tableLookup(std::int32_t count, Value* args, Context* ctx, bool vertical) {
  FunctionCall call(ctx);
  if (count < 3) return call.error(errorvalue::value);
  if (lookupTableAnalysisCheck(count, args, ctx, vertical)) return call.result();
  const Value& lookup = args[0];
  const Value& table = args[1];
  if (table.kind == kind::dimArray) {
    call.recordError(kErrorVectorEvaluation);
    return call.error(errorvalue::na);
  }
  std::int32_t approximate = 1;
  if (count >= 4 && !readModeArgument(call, args[3], approximate)) return call.result();
  // Only the success of readModeArgument counts here. The mode itself is taken again from the raw
  // number, so 0.5 selects the approximate search whatever integer was read.
  if (count >= 4) approximate = args[3].number != 0;
  std::int32_t index = 0;
  if (!readModeArgument(call, args[2], index)) return call.result();
  if (index < 1) return call.error(errorvalue::value);
  // Sets #N/A as the standing result. Every later return of call.result() without a match relies
  // on it, so it must come after the argument checks and before the search.
  call.error(errorvalue::na);
  // A single number or text acts as a table of one cell: index 1 is its only valid index, and it
  // must equal the lookup value whether or not the approximate mode was asked for.
  if (isSearchNumberKind(table.kind) || table.kind == kind::text) {
    if (index > 1) return call.error(errorvalue::ref);
    if (!equalsSingleTable(lookup, table)) return call.result();
    return table.kind == kind::text ? call.copyOf(table) : call.number(table.number);
  }
  if (table.kind != kind::array || !table.array) return call.result();
  // The index is checked against the side across the search, and before searching. VLOOKUP with
  // index 4 on a table of 3 columns gives #REF! even when the key would not be found.
  if (index > (vertical ? table.array->columns : table.array->rows))
    return call.error(errorvalue::ref);
  int position = 0;
  if (searchesPerElement(lookup)) {
    TrialPositions positions;
    lookupPosition(lookup, table, vertical, approximate ? 1 : 0, position, false, &positions);
    // The positions p are 1-based along the key line, while cellAt counts from 0. With p = 4 and
    // index = 2, VLOOKUP reads cell (3, 1) and HLOOKUP cell (1, 3).
    elementsPerElementResult(call, lookup, positions, [&](std::int32_t p) {
      return vertical ? cellAt(table, p - 1, index - 1) : cellAt(table, index - 1, p - 1);
    });
    return call.result();
  }
  lookupPosition(lookup, table, vertical, approximate ? 1 : 0, position, false);
  if (position <= 0) return call.result();
  Value scratch(ctx);
  return elementResult(call, vertical ? table.array->read(position - 1, index - 1, scratch)
                                      : table.array->read(index - 1, position - 1, scratch));
}

// Element p (1-based) of LOOKUP's result vector along its longer side (a
// result vector that is no array is its own element 1); null beyond it.
const Value* resultVectorElement(const Value& vector, std::int32_t p) {
  if (vector.kind != kind::array) return p == 1 ? &vector : nullptr;
  const std::int32_t rows = rowsOf(vector);
  const std::int32_t columns = columnsOf(vector);
  // A tie goes to the first column, so a 2 x 2 array offers its first column and a 1 x 4 array its
  // only row. Further columns or rows are not read.
  return rows >= columns ? cellAt(vector, p - 1, 0) : cellAt(vector, 0, p - 1);
}

// LOOKUP's array form: a single value, or the last row or column of the
// array through HLOOKUP or VLOOKUP.
Value* lookupArrayForm(FunctionCall& call, Value* args, Context* ctx) {
  const Value& lookup = args[0];
  const Value& table = args[1];
  if (isScalarNumberKind(table.kind)) {
    // A lone number matches when it is not above the lookup value: looking up 5 in 3 gives 3,
    // while looking up 2 in 3 leaves the #N/A that fnLOOKUP set.
    if (isScalarNumberKind(lookup.kind) && lookup.number >= table.number)
      return call.number(table.number);
    return call.result();
  }
  if (table.kind == kind::text) {
    if (lookup.kind == kind::text && compareFoldedAtoZ(table.text, lookup.text) <= 0)
      return call.copyOf(table);
    return call.result();
  }
  if (table.kind != kind::array || !table.array) return call.result();
  // Searches along the longer side, with a square array searched down its rows. A 2 x 5 array goes
  // to HLOOKUP with index 2, a 3 x 3 array to VLOOKUP with index 3.
  const bool horizontal = table.array->columns > table.array->rows;
  Value inner[3];
  for (Value& v : inner) v.setContext(ctx);
  inner[0].assign(lookup);
  inner[1].assign(table);
  inner[2].setInteger(horizontal ? table.array->rows : table.array->columns);
  // Passing three arguments leaves the mode at its default, approximate. tableLookup works in a
  // FunctionCall of its own, so its answer, errors included, is copied into this call.
  return call.copyOf(*tableLookup(3, inner, ctx, !horizontal));
}

// LOOKUP's vector form.
Value* lookupVectorForm(FunctionCall& call, const Value* args) {
  const Value& lookup = args[0];
  const Value& vector = args[1];
  const Value& results = args[2];
  int position = 0;
  if (vector.kind == kind::array && vector.array) {
    const bool vertical = vector.array->rows >= vector.array->columns;
    if (searchesPerElement(lookup)) {
      if (lookup.kind == kind::trialVector && results.kind != kind::array) return call.result();
      TrialPositions positions;
      lookupPosition(lookup, vector, vertical, 1, position, false, &positions);
      elementsPerElementResult(call, lookup, positions,
                               [&](std::int32_t p) { return resultVectorElement(results, p); });
      return call.result();
    }
    lookupPosition(lookup, vector, vertical, 1, position, false);
  } else if (isScalarNumberKind(vector.kind)) {
    // The comparison turns into position 1 or 0, so a single value shares the position handling
    // below with a real vector.
    position = isScalarNumberKind(lookup.kind) && lookup.number >= vector.number;
  } else if (vector.kind == kind::text) {
    position = lookup.kind == kind::text && compareFoldedAtoZ(vector.text, lookup.text) <= 0;
  }
  if (position <= 0) return call.result();
  if (results.kind != kind::array) {
    // A match past a single result is #REF!, unlike no match at all, which keeps #N/A.
    if (position > 1) return call.error(errorvalue::ref);
    return call.copyOf(results);
  }
  const Value* element = resultVectorElement(results, position);
  // The result vector may be shorter than the searched one: position 4 with 3 results yields null
  // and so #REF!.
  if (!element) return call.error(errorvalue::ref);
  return elementResult(call, *element);
}

}  // namespace

Value* fnHLOOKUP(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return tableLookup(count, args, ctx, false);
}

Value* fnVLOOKUP(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return tableLookup(count, args, ctx, true);
}

Value* fnLOOKUP(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (count < 2) return call.error(errorvalue::value);
  if (lookupVectorAnalysisCheck(count, args, ctx)) return call.result();
  // An error as lookup value is handed back before the table is looked at, so it takes precedence
  // over the vector evaluation error below.
  if (args[0].kind == kind::error) return call.copyOf(args[0]);
  if (args[1].kind == kind::dimArray) {
    call.recordError(kErrorVectorEvaluation);
    return call.error(errorvalue::na);
  }
  // Both forms return this #N/A when nothing matches, so it has to be set before either is
  // entered.
  call.error(errorvalue::na);
  return count == 2 ? lookupArrayForm(call, args, ctx) : lookupVectorForm(call, args);
}

Value* fnMATCH(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (count < 2) return call.error(errorvalue::value);
  if (matchAnalysisCheck(count, args, ctx)) return call.result();
  const Value& lookup = args[0];
  const Value& table = args[1];
  if (table.kind == kind::dimArray) {
    call.recordError(kErrorVectorEvaluation);
    return call.error(errorvalue::na);
  }
  std::int32_t matchType = 1;
  if (count >= 3 && !readModeArgument(call, args[2], matchType)) return call.result();
  // Unlike in tableLookup, the match type stays the integer that was read and is not reduced to 0
  // or 1 before the search.
  call.error(errorvalue::na);
  if (table.kind != kind::array || !table.array) {
    // For a table that is no array only equality counts; the match type is not consulted, and a
    // match is position 1.
    if (!equalsSingleTable(lookup, table)) return call.result();
    call.scratch.setInteger(1);
    return call.result();
  }
  const std::int32_t rows = table.array->rows;
  const std::int32_t columns = table.array->columns;
  // Only a single row or column can be searched; a 2 x 2 table gives #N/A. A 1 x 1 array passes
  // and is searched as a column.
  if (rows >= 2 && columns >= 2) return call.result();
  int position = 0;
  if (searchesPerElement(lookup)) {
    TrialPositions positions;
    lookupPosition(lookup, table, rows >= columns, matchType, position, true, &positions);
    // The positions themselves are the answer here, so no cell is fetched for them as the other
    // lookups do.
    positionsPerElementResult(call, lookup, positions);
    return call.result();
  }
  lookupPosition(lookup, table, rows >= columns, matchType, position, true);
  if (position > 0) call.scratch.setInteger(position);
  return call.result();
}

}  // namespace kelvo
