// TAKE, TOCOL, TOROW, TRANSPOSE, HSTACK, VSTACK, WRAPCOLS and WRAPROWS.
#include "kelvomod/functions/lookup/ArrayShapingFunctions.h"

#include "kelvomod/functions/aggregate/ConditionalCall.h"
#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/ResultArray.h"
#include "kelvomod/functions/lookup/LookupArguments.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <algorithm>
#include <cmath>

namespace kelvo {
namespace {

// Option argument i when given (not missing): its number cut toward zero
// into value. False with the call's result set (the error passed on, or
// #VALUE! for a non-scalar).
bool readOption(FunctionCall& call, std::int32_t count, const Value* args, std::int32_t i,
                std::int32_t& value) {
  // An option not given leaves value untouched, so what the caller put there beforehand acts as
  // the default.
  if (i >= count || args[i].kind == kind::missing) return true;
  return readModeArgument(call, args[i], value);
}

// TOCOL (column set) and TOROW.
Value* flatten(std::int32_t count, Value* args, Context* ctx, bool column) {
  FunctionCall call(ctx);
  if (count < 1) return call.error(errorvalue::value);
  if (const Value* error = firstErrorArgument(count - 1, args + 1)) return call.copyOf(*error);
  std::int32_t ignore = 0;
  std::int32_t byColumn = 0;
  // The second option is read only if the first succeeded, so the result returned belongs to the
  // first option that failed.
  if (!readOption(call, count, args, 1, ignore) || !readOption(call, count, args, 2, byColumn))
    return call.result();
  // ignore is used as two bits below: 1 skips empty elements, 2 skips errors and 3 skips both.
  if (ignore < 0 || ignore > 3) return call.error(errorvalue::value);
  const Value& array = args[0];
  // Options are checked before this point, so a bad option is reported even for a single value.
  if (array.kind != kind::array || !array.array) return FunctionCall::unchanged(array);
  const ValueArray& a = *array.array;
  const auto kept = [ignore](const Value& e) {
    return !((ignore & 1) && e.kind == kind::empty) && !((ignore & 2) && e.kind == kind::error);
  };
  // The outer loop walks whole rows, or whole columns when byColumn is not 0. The array {1, 2; 3,
  // 4} is read as 1, 2, 3, 4 by rows and as 1, 3, 2, 4 by columns.
  const std::int32_t outer = byColumn ? a.columns : a.rows;
  const std::int32_t inner = byColumn ? a.rows : a.columns;
  const auto element = [&](std::int32_t o, std::int32_t i) -> const Value& {
    return byColumn ? a.at(i, o) : a.at(o, i);
  };
  // The array must be sized before it is filled, so the elements are counted first. Both passes
  // use the same kept test, which keeps n below k in the second.
  std::int64_t k = 0;
  for (std::int32_t o = 0; o < outer; ++o)
    for (std::int32_t i = 0; i < inner; ++i) k += kept(element(o, i)) ? 1 : 0;
  if (spillsPastSheet(call, column ? k : 0, column ? 0 : k)) return call.error(errorvalue::num);
  // An array whose elements are all skipped gives #CALC!, since a result without cells cannot be
  // made.
  if (k == 0) return call.error(errorvalue::calc);
  if (!makeResultArray(call, column ? k : 1, column ? 1 : k)) return call.result();
  ValueArray& out = *call.scratch.array;
  std::int32_t n = 0;
  for (std::int32_t o = 0; o < outer; ++o)
    for (std::int32_t i = 0; i < inner; ++i) {
      const Value& e = element(o, i);
      if (!kept(e)) continue;
      (column ? out.at(n, 0) : out.at(0, n)).assign(e);
      ++n;
    }
  return call.result();
}

// HSTACK (across set) and VSTACK: the arguments side by side, each padded
// with #N/A to the tallest (widest) one.
Value* stack(std::int32_t count, Value* args, Context* ctx, bool across) {
  // No argument is searched for errors here, so an error inside an array is copied to its place
  // instead of ending the call.
  FunctionCall call(ctx);
  if (count < 1) return call.error(errorvalue::calc);
  // along adds up the sizes in the stacking direction and extent is the largest size across it.
  // HSTACK of a 2-by-3 and a 1-by-2 array gives along 5 and extent 2, and the second row ends in
  // two #N/A.
  std::int64_t along = 0;
  std::int64_t extent = 1;
  for (std::int32_t i = 0; i < count; ++i) {
    const bool isArray = args[i].kind == kind::array && args[i].array;
    along += isArray ? (across ? args[i].array->columns : args[i].array->rows) : 1;
    if (isArray) extent = std::max<std::int64_t>(extent, across ? args[i].array->rows
                                                                : args[i].array->columns);
  }
  if (!makeResultArray(call, across ? extent : along, across ? along : extent))
    return call.result();
  ValueArray& out = *call.scratch.array;
  // Position in the stacking direction where the current argument begins. It moves on by each
  // argument's width, and these widths must add up to along for the writes to stay inside the
  // array.
  std::int32_t at = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    const Value& v = args[i];
    const std::int32_t rows = rowsOf(v);
    const std::int32_t columns = columnsOf(v);
    const std::int32_t width = across ? columns : rows;
    for (std::int32_t w = 0; w < width; ++w)
      for (std::int32_t e = 0; e < extent; ++e) {
        Value& target = across ? out.at(e, at + w) : out.at(at + w, e);
        const Value* source = across ? cellAt(v, e, w) : cellAt(v, w, e);
        // e runs to the common extent, so a shorter argument runs out of elements here and its
        // remaining cells become #N/A.
        if (source && (e < (across ? rows : columns)))
          target.assign(*source);
        else
          target.setError(errorvalue::na);
      }
    at += width;
  }
  return call.result();
}

// WRAPCOLS (columns set) and WRAPROWS.
Value* wrap(std::int32_t count, Value* args, Context* ctx, bool columns) {
  FunctionCall call(ctx);
  if (count < 2) return call.error(errorvalue::value);
  if (const Value* error = firstErrorArgument(count - 1, args + 1)) return call.copyOf(*error);
  std::int32_t w = 0;
  if (!readModeArgument(call, args[1], w)) return call.result();
  const Value& vector = args[0];
  const bool isArray = vector.kind == kind::array && vector.array;
  // WRAPCOLS takes an array of one column and WRAPROWS an array of one row; another shape gives
  // #VALUE!.
  if (isArray && (columns ? vector.array->columns : vector.array->rows) != 1)
    return call.error(errorvalue::value);
  const std::int64_t n = isArray ? (columns ? vector.array->rows : vector.array->columns) : 1;
  // This must come before the division by w below.
  if (w <= 0) return call.error(errorvalue::num);
  // A wrap count beyond the vector's length is cut to that length, so 3 elements wrapped at 10
  // give one line of 3 without padding.
  w = static_cast<std::int32_t>(std::min<std::int64_t>(w, n));
  // Division rounded up: 7 elements wrapped at 3 give (7 + 2) / 3 = 3 lines, the last with one
  // element and two padded cells.
  const std::int64_t lines = (n + w - 1) / w;
  if (spillsPastSheet(call, columns ? w : lines, columns ? lines : w))
    return call.error(errorvalue::num);
  if (!isArray) return FunctionCall::unchanged(vector);
  // An empty value or an array as padding counts as not given, and the spare cells then hold #N/A.
  const Value* pad = count >= 3 && args[2].kind != kind::empty && args[2].kind != kind::array
                         ? &args[2]
                         : nullptr;
  if (!makeResultArray(call, columns ? w : lines, columns ? lines : w)) return call.result();
  ValueArray& out = *call.scratch.array;
  for (std::int64_t p = 0; p < lines * w; ++p) {
    const auto line = static_cast<std::int32_t>(p / w);
    const auto within = static_cast<std::int32_t>(p % w);
    Value& target = columns ? out.at(within, line) : out.at(line, within);
    const auto i = static_cast<std::int32_t>(p);
    if (p < n)
      target.assign(columns ? vector.array->at(i, 0) : vector.array->at(0, i));
    else if (pad)
      target.assign(*pad);
    else
      target.setError(errorvalue::na);
  }
  return call.result();
}

}  // namespace

// Unlike DROP, a count larger than the array is no error: it takes all there is.
Value* fnTAKE(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (count < 2) return call.error(errorvalue::value);
  if (const Value* error = firstErrorArgument(count - 1, args + 1)) return call.copyOf(*error);
  for (std::int32_t i = 1; i < count; ++i)
    if (!isScalarNumberKind(args[i].kind)) return call.error(errorvalue::value);
  const Value& array = args[0];
  const std::int32_t r = rowsOf(array);
  const std::int32_t c = columnsOf(array);
  // The clamp also keeps the magnitude within the array's size, so std::abs below cannot overflow.
  const std::int32_t t = std::clamp(truncateToInt(args[1].number), -r, r);
  const std::int32_t u = count >= 3 ? std::clamp(truncateToInt(args[2].number), -c, c) : c;
  // A zero count selects nothing and gives #CALC!, for a single value as well, because this test
  // comes before the value is handed back.
  if (t == 0 || u == 0) return call.error(errorvalue::calc);
  if (array.kind != kind::array || !array.array) return FunctionCall::unchanged(array);
  const std::int32_t rows = std::abs(t);
  const std::int32_t columns = std::abs(u);
  // A negative count takes from the end: with 5 rows, -2 gives 2 rows starting at row 3, counted
  // from 0.
  const std::int32_t firstRow = t > 0 ? 0 : r - rows;
  const std::int32_t firstColumn = u > 0 ? 0 : c - columns;
  if (!makeResultArray(call, rows, columns)) return call.result();
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < columns; ++j)
      call.scratch.array->at(i, j).assign(array.array->at(firstRow + i, firstColumn + j));
  return call.result();
}

Value* fnTOCOL(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return flatten(count, args, ctx, true);
}

Value* fnTOROW(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return flatten(count, args, ctx, false);
}

// Takes its one argument directly, without a count. A value that is not an array goes back before
// a call is opened; otherwise a 2-by-3 array gives a 3-by-2 one, with element (0, 2) at (2, 0).
Value* fnTRANSPOSE(Value* /*result*/, Value* x, Context* ctx) {
  if (x->kind != kind::array || !x->array) return FunctionCall::unchanged(*x);
  FunctionCall call(ctx);
  const ValueArray& a = *x->array;
  if (!makeResultArray(call, a.columns, a.rows)) return call.result();
  for (std::int32_t i = 0; i < a.rows; ++i)
    for (std::int32_t j = 0; j < a.columns; ++j) call.scratch.array->at(j, i).assign(a.at(i, j));
  return call.result();
}

Value* fnHSTACK(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return stack(count, args, ctx, true);
}

// Arguments go one below the other, and narrower ones are filled with #N/A on the right.
Value* fnVSTACK(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return stack(count, args, ctx, false);
}

Value* fnWRAPCOLS(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return wrap(count, args, ctx, true);
}

// The wrap count is the length of a row here, and the number of rows follows from it.
Value* fnWRAPROWS(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return wrap(count, args, ctx, false);
}

}  // namespace kelvo
