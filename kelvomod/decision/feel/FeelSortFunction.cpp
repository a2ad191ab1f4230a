/*
 * Sorts the rows of a table by building one text key per row, sorting an index over the keys and
 * copying the rows into a new array in index order, so the argument keeps its own order. Arguments
 * are checked before the sort: an unusable column or order goes through sortRefused, which also
 * records an error, while a value without a key gives a plain null.
 */
#include "kelvomod/decision/feel/FeelSortFunction.h"

#include "kelvomod/decision/feel/FeelBuiltinFrame.h"
#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/numeric/linalg/IndexSort.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/ErrorValueCode.h"
#include "kelvomod/runtime/ErrorValueText.h"
#include "kelvomod/runtime/NumberText.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {
namespace {

// The error is recorded only when the call has a context; the null result comes back either way.
Value* sortRefused(FunctionCall& call, const wchar_t* detail) {
  if (call.context) call.context->setErrorForSymbol(kErrorSortFunction, detail, call.current);
  return feelNullResult(call);
}

// The sort key of a value; false for a kind that has none.
bool sortKey(const Value& v, std::wstring& key) {
  key.clear();
  if (v.kind == kind::empty) return true;
  if (v.kind == kind::boolean) return key = v.number != 0 ? L"true" : L"false", true;
  if (v.kind == kind::text) return key = lowerAscii(v.text), true;
  if (v.kind == kind::error)
    return key = errorValueText(errorValueFromNumber(v.number), false), true;
  if (isFeelNumeric(v) || isFeelTemporalKind(v.kind)) {
    numberToText(v.number, key, true, -1);
    return true;
  }
  return false;
}

}  // namespace

Value* feelSort(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  feelNullResult(call);
  if (feelOpenList(count, args, L"SORT")) return call.result();
  if (const Value* e = feelFirstError(count, args)) return call.copyOf(*e);
  if (count < 1 || count > 3) return feelNullResult(call);
  const Value& table = args[0];
  // A value that is not a list comes back unchanged, with col and order not looked at.
  if (!isFeelList(table)) return call.copyOf(table);
  std::int32_t column = 0;  // 0-based
  if (count >= 2) {
    const Value& col = args[1];
    if (col.kind == kind::text) {
      // Names resolve only through the table's declared type; without one the lookup counts as
      // failed.
      column =
          table.declaredType ? CEvaluator::lookupTableColumn(*table.declaredType, col.text) : -1;
      if (column < 0) return sortRefused(call, L"col argument");
    } else if (isFeelNumeric(col)) {
      std::int32_t position = 0;
      if (!feelTruncatedInt(col, position)) return sortRefused(call, L"col argument out of range");
      // Position 1 becomes column 0; position 0 becomes -1, which the range check below refuses.
      column = position - 1;
    } else {
      return sortRefused(call, L"col argument");
    }
  }
  bool descending = false;
  if (count == 3) {
    std::int32_t order = 0;
    if (!feelTruncatedInt(args[2], order) || (order != 1 && order != -1))
      return sortRefused(call, L"order argument is 1 or -1");
    descending = order == -1;
  }
  const ValueArray& rows = *table.array;
  if (column < 0 || column >= rows.columns) return sortRefused(call, L"col argument out of range");
  // Keys and index are 1-based.
  std::vector<std::wstring> keys(rows.rows + 1);
  for (std::int32_t r = 0; r < rows.rows; ++r)
    if (!sortKey(rows.at(r, column), keys[r + 1])) return feelNullResult(call);
  std::vector<std::int32_t> index(rows.rows + 1);
  if (rows.rows == 0 || !quickSortIndexByText(rows.rows, keys.data(), index.data()))
    return feelNullResult(call);
  Value out(ctx);
  if (!out.makeArray(rows.rows, rows.columns)) return feelNullResult(call);
  for (std::int32_t r = 0; r < rows.rows; ++r) {
    // With 3 rows, descending reads index[3], index[2], index[1] for r = 0, 1, 2, and ascending
    // reads them from 1 up. The final - 1 turns the 1-based entry into a row of the array.
    const std::int32_t from = index[descending ? rows.rows - r : r + 1] - 1;
    for (std::int32_t c = 0; c < rows.columns; ++c) out.array->at(r, c).assign(rows.at(from, c));
  }
  // The rows change order but not shape, so the table's type still describes them; column names
  // are looked up through it.
  out.declaredType = table.declaredType;
  return call.copyOf(out);
}

}  // namespace kelvo
