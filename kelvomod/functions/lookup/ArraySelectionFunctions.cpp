// CHOOSECOLS, CHOOSEROWS, DROP, EXPAND and FILTER.
#include "kelvomod/functions/lookup/ArraySelectionFunctions.h"

#include "kelvomod/functions/aggregate/ConditionalCall.h"
#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/ResultArray.h"
#include "kelvomod/functions/lookup/LookupArguments.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cstdlib>
#include <vector>

namespace kelvo {
namespace {

// Element (i, j) of an array argument; the argument itself when it is not
// an array (a 1-by-1 array).
const Value& selectedElement(const Value& array, std::int32_t i, std::int32_t j) {
  const Value* element = cellAt(array, i, j);
  return element ? *element : array;
}

// Every index argument, and every element of an array index, row by row.
template <class Visit>
void forEachIndex(std::int32_t count, const Value* indexes, Visit visit) {
  // The order is fixed, so callers that walk the indexes twice meet the same values in the same
  // sequence.
  for (std::int32_t k = 0; k < count; ++k) {
    const Value& v = indexes[k];
    if (v.kind != kind::array || !v.array) {
      visit(v);
      continue;
    }
    for (std::int32_t i = 0; i < v.array->rows; ++i)
      for (std::int32_t j = 0; j < v.array->columns; ++j) visit(v.array->at(i, j));
  }
}

// CHOOSECOLS (columns set) and CHOOSEROWS.
Value* chooseLines(std::int32_t count, Value* args, Context* ctx, bool columns) {
  FunctionCall call(ctx);
  if (count < 2) return call.error(errorvalue::value);
  const Value& array = args[0];
  const std::int32_t n = columns ? columnsOf(array) : rowsOf(array);
  const Value* error = nullptr;
  // Errors get a pass of their own so that one anywhere wins over a bad index before it: the
  // indexes 0, #N/A give #N/A, not #VALUE!. The visit cannot stop early, hence the test that keeps
  // the first error found.
  forEachIndex(count - 1, args + 1, [&](const Value& v) {
    if (!error && v.kind == kind::error) error = &v;
  });
  if (error) return call.copyOf(*error);
  std::vector<std::int32_t> chosen;
  bool valid = true;
  forEachIndex(count - 1, args + 1, [&](const Value& v) {
    // A value that is no number becomes 0, which the next line refuses. The 64-bit type lets the
    // magnitude of the lowest 32-bit integer be taken without overflow.
    const std::int64_t d = isScalarNumberKind(v.kind) ? truncateToInt(v.number) : 0;
    valid = valid && d != 0 && std::llabs(d) <= n;
    // Stored positions count from 0: with n = 4, index 2 gives 1, -1 gives 3 and -4 gives 0.
    // Repeated indexes are stored again, so a line can appear several times, in the order asked
    // for.
    if (valid) chosen.push_back(static_cast<std::int32_t>(d > 0 ? d - 1 : n + d));
  });
  if (!valid) return call.error(errorvalue::value);
  const auto k = static_cast<std::int64_t>(chosen.size());
  const std::int32_t rows = rowsOf(array);
  const std::int32_t width = columnsOf(array);
  // The line count is still 64-bit here and is narrowed only once the array has been made. On
  // failure the call's result is returned as it stands.
  if (!makeResultArray(call, columns ? rows : k, columns ? k : width)) return call.result();
  for (std::int32_t c = 0; c < static_cast<std::int32_t>(k); ++c) {
    const std::int32_t line = chosen[static_cast<std::size_t>(c)];
    for (std::int32_t e = 0; e < (columns ? rows : width); ++e) {
      // c numbers the chosen lines and e runs along a line, so the two swap places between columns
      // and rows.
      Value& target = columns ? call.scratch.array->at(e, c) : call.scratch.array->at(c, e);
      target.assign(columns ? selectedElement(array, e, line) : selectedElement(array, line, e));
    }
  }
  return call.result();
}

// The first error among the arguments after the array; else #VALUE! for a
// count (at 1, and at 2 when given and counted) that is no number. Null
// when the counts can be read.
Value* refuseCounts(FunctionCall& call, std::int32_t count, const Value* args,
                    std::int32_t countArguments) {
  // Callers test for at least two arguments first. All arguments after the array are searched, so
  // an error in EXPAND's pad_with also ends the call, ahead of the #VALUE! for a bad count.
  if (const Value* error = firstErrorArgument(count - 1, args + 1)) return call.copyOf(*error);
  for (std::int32_t i = 1; i <= countArguments && i < count; ++i)
    if (!isScalarNumberKind(args[i].kind)) return call.error(errorvalue::value);
  return nullptr;
}

// A count argument cut toward zero, as a 64-bit number so that its
// magnitude never overflows.
std::int64_t countArgument(const Value& v) { return truncateToInt(v.number); }

}  // namespace

Value* fnCHOOSECOLS(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return chooseLines(count, args, ctx, true);
}

Value* fnCHOOSEROWS(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return chooseLines(count, args, ctx, false);
}

// The sizes are tested before the array is told from a single value, so a single value, being 1 by
// 1, passes only with both counts 0 and is then copied.
Value* fnDROP(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (count < 2) return call.error(errorvalue::value);
  if (Value* refused = refuseCounts(call, count, args, 2)) return refused;
  const Value& array = args[0];
  const std::int32_t r = rowsOf(array);
  const std::int32_t c = columnsOf(array);
  const std::int64_t a = countArgument(args[1]);
  const std::int64_t b = count >= 3 ? countArgument(args[2]) : 0;
  // Dropping every row or column would leave nothing, so a magnitude equal to the size already
  // gives #CALC!.
  if (std::llabs(a) >= r || std::llabs(b) >= c) return call.error(errorvalue::calc);
  if (array.kind != kind::array || !array.array) return call.copyOf(array);
  const auto rows = static_cast<std::int32_t>(r - std::llabs(a));
  const auto columns = static_cast<std::int32_t>(c - std::llabs(b));
  // Only a positive count moves the start. With 5 rows, 2 keeps rows 2 to 4 counted from 0, while
  // -2 keeps rows 0 to 2.
  const auto firstRow = static_cast<std::int32_t>(a > 0 ? a : 0);
  const auto firstColumn = static_cast<std::int32_t>(b > 0 ? b : 0);
  if (!makeResultArray(call, rows, columns)) return call.result();
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < columns; ++j)
      call.scratch.array->at(i, j).assign(array.array->at(firstRow + i, firstColumn + j));
  return call.result();
}

Value* fnEXPAND(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (count < 2) return call.error(errorvalue::value);
  // A missing column count keeps the array's own width, and it is left out of the number check on
  // the next line.
  const bool columnsGiven = count >= 3 && args[2].kind != kind::missing;
  if (Value* refused = refuseCounts(call, count, args, columnsGiven ? 2 : 1)) return refused;
  const Value& array = args[0];
  const std::int32_t r = rowsOf(array);
  const std::int32_t c = columnsOf(array);
  const std::int64_t rows = countArgument(args[1]);
  const std::int64_t columns = columnsGiven ? countArgument(args[2]) : c;
  // The result may not be smaller than the array in either direction, so EXPAND never cuts
  // anything off.
  if (rows < r || columns < c) return call.error(errorvalue::value);
  // The limits are tested on the 64-bit sizes, before the loops count up to them with 32-bit
  // indexes.
  if (rows > kSheetLastRow || columns > kSheetLastColumn || spillsPastSheet(call, rows, columns))
    return call.error(errorvalue::num);
  const Value* pad = count >= 4 && args[3].kind != kind::missing ? &args[3] : nullptr;
  if (!makeResultArray(call, rows, columns)) return call.result();
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < columns; ++j) {
      Value& target = call.scratch.array->at(i, j);
      // The bounds are tested before the element is fetched, because selectedElement falls back to
      // the argument itself and a single value could then fill cells meant for the padding.
      // Expanding 2 by 2 to 3 by 3 copies four cells and pads five.
      if (i < r && j < c)
        target.assign(selectedElement(array, i, j));
      else if (pad)
        target.assign(*pad);
      else
        target.setError(errorvalue::na);
    }
  return call.result();
}

Value* fnFILTER(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (count < 2) return call.error(errorvalue::value);
  // When this returns true the call already holds its result. The array itself is left out of the
  // list passed here.
  if (openArgumentList(count - 1, args + 1, true, L"FILTER")) return call.result();
  // The if_empty argument is searched too, so an error there is returned even when the condition
  // would keep lines.
  if (const Value* error = firstErrorArgument(count, args)) return call.copyOf(*error);
  const Value& array = args[0];
  const Value& include = args[1];
  if (array.kind != kind::array || !array.array || include.kind != kind::array || !include.array)
    return call.error(errorvalue::ref);
  const ValueArray& a = *array.array;
  const ValueArray& in = *include.array;
  // One column decides for rows first, so a 1-by-1 include is a row filter and needs an array of
  // one row.
  const bool byRows = in.columns == 1;
  // Only the direction being filtered has to match. A 2-by-3 include on a 5-by-3 array passes here
  // and is refused by the next test.
  if (byRows ? in.rows != a.rows : in.columns != a.columns) return call.error(errorvalue::ref);
  // A column filter reads one row of flags; an include of several rows
  // and columns selects no columns of its own.
  if (!byRows && in.rows != 1) return call.error(errorvalue::value);
  std::vector<std::int32_t> kept;
  const std::int32_t n = byRows ? in.rows : in.columns;
  for (std::int32_t k = 0; k < n; ++k) {
    const Value& flag = byRows ? in.at(k, 0) : in.at(0, k);
    // One flag that is no scalar number fails the whole call, even after earlier flags have kept
    // lines.
    if (!isScalarNumberKind(flag.kind)) return call.error(errorvalue::value);
    if (flag.number != 0) kept.push_back(k);
  }
  if (kept.empty()) {
    // With nothing kept, if_empty is returned as a whole instead of an array; when it is missing
    // the result is #VALUE!.
    if (count >= 3 && args[2].kind != kind::missing) return call.copyOf(args[2]);
    return call.error(errorvalue::value);
  }
  const auto selected = static_cast<std::int32_t>(kept.size());
  // The filtered direction shrinks to the number of kept lines and the other keeps its size.
  if (!makeResultArray(call, byRows ? selected : a.rows, byRows ? a.columns : selected))
    return call.result();
  for (std::int32_t s = 0; s < selected; ++s) {
    // Kept lines stay in their source order: flags 1, 0, 1 over three rows store 0 and 2, which
    // become result rows 0 and 1.
    const std::int32_t line = kept[static_cast<std::size_t>(s)];
    for (std::int32_t e = 0; e < (byRows ? a.columns : a.rows); ++e) {
      Value& target = byRows ? call.scratch.array->at(s, e) : call.scratch.array->at(e, s);
      target.assign(byRows ? a.at(line, e) : a.at(e, line));
    }
  }
  return call.result();
}

}  // namespace kelvo
