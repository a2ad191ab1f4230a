#include "kelvomod/functions/lookup/SortFunctions.h"

#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/lookup/LookupArguments.h"
#include "kelvomod/functions/lookup/SortKeyOrder.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/TextCase.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace kelvo {
namespace {

// The items of an array: its rows (rowItems set) or its columns.
struct ArrayItems {
  const ValueArray& a;
  bool rowItems;

  std::int32_t count() const { return rowItems ? a.rows : a.columns; }
  std::int32_t length() const { return rowItems ? a.columns : a.rows; }
  const Value& at(std::int32_t item, std::int32_t i) const {
    return rowItems ? a.at(item, i) : a.at(i, item);
  }
};

// The result array built from the chosen source items in order.
Value* itemsResult(FunctionCall& call, const ArrayItems& items,
                   const std::vector<std::int32_t>& chosen) {
  if (chosen.empty()) return call.error(errorvalue::calc);
  const auto n = static_cast<std::int32_t>(chosen.size());
  const std::int32_t rows = items.rowItems ? n : items.a.rows;
  const std::int32_t columns = items.rowItems ? items.a.columns : n;
  if (!call.scratch.makeArray(rows, columns)) {
    call.recordError(kErrorNotEnoughMemory);
    return call.error(errorvalue::value);
  }
  for (std::int32_t k = 0; k < n; ++k)
    for (std::int32_t i = 0; i < items.length(); ++i) {
      Value& target = items.rowItems ? call.scratch.array->at(k, i) : call.scratch.array->at(i, k);
      target.assign(items.at(chosen[static_cast<std::size_t>(k)], i));
    }
  return call.result();
}

// Reorders the items [first, last) by their elements in the key line
// (SortKeyOrder.h), equal keys in their order before. False when an
// element cannot be a key.
bool sortItemsByKey(const ArrayItems& items, std::int32_t keyLine, bool ascending,
                    std::vector<std::int32_t>::iterator first,
                    std::vector<std::int32_t>::iterator last) {
  for (auto k = first; k != last; ++k)
    if (!isSortKey(items.at(*k, keyLine))) return false;
  std::stable_sort(first, last, [&](std::int32_t a, std::int32_t b) {
    return sortsBefore(items.at(a, keyLine), items.at(b, keyLine), ascending);
  });
  return true;
}

// Two key elements that form a run: the same kind, with equal numbers for
// the scalar and error kinds or texts equal ignoring the case of A to Z.
bool isSameKeyValue(const Value& a, const Value& b) {
  if (a.kind != b.kind) return false;
  if (a.kind == kind::text) return equalsFoldedAtoZ(a.text, b.text);
  return (isScalarNumberKind(a.kind) || a.kind == kind::error) && a.number == b.number;
}

// Re-sorts by the new key line each run of two or more consecutive items
// (in their current order) whose elements in the previous key line are the
// same value.
bool sortRunsByKey(const ArrayItems& items, std::vector<std::int32_t>& order, bool ascending,
                   std::int32_t previousLine, std::int32_t newLine) {
  std::size_t start = 0;
  while (start + 1 < order.size()) {
    std::size_t end = start + 1;
    while (end < order.size() && isSameKeyValue(items.at(order[start], previousLine),
                                                items.at(order[end], previousLine)))
      ++end;
    if (end - start >= 2 && !sortItemsByKey(items, newLine, ascending,
                                            order.begin() + static_cast<std::ptrdiff_t>(start),
                                            order.begin() + static_cast<std::ptrdiff_t>(end)))
      return false;
    start = end;
  }
  return true;
}

// An optional flag argument at i: true (given and not missing) with its
// number cut toward zero; false with #VALUE! set for a non-scalar.
bool readSortOption(FunctionCall& call, std::int32_t count, const Value* args, std::int32_t i,
                    bool missingIsAbsent, std::int32_t& value) {
  if (i >= count || (missingIsAbsent && args[i].kind == kind::missing)) return true;
  return readModeArgument(call, args[i], value);
}

// The key line that a by range of SORTBY selects inside the array's range:
// a column of it (rows are the items) for a by range of two or more rows
// and one column, else a row of it (columns are the items) for one row of
// two or more columns. False when it selects none.
bool byRangeLine(const Value& array, const Value& by, bool& rowItems, std::int32_t& line) {
  const CellLocation* a = array.location.get();
  const CellLocation* b = by.location.get();
  if (!a || !b) return false;
  if (b->lastRow > b->row && b->column == b->lastColumn) {
    rowItems = true;
    line = b->column - a->column;
    return line >= 0 && line < array.array->columns;
  }
  if (b->row == b->lastRow && b->lastColumn > b->column) {
    rowItems = false;
    line = b->row - a->row;
    return line >= 0 && line < array.array->rows;
  }
  return false;
}

// A SORTBY order: a scalar of 1 (ascending) or -1; #VALUE! otherwise.
bool readSortByOrder(FunctionCall& call, const Value& v, bool& ascending) {
  const std::int32_t order = isScalarNumberKind(v.kind) ? truncateToInt(v.number) : 0;
  if (order != 1 && order != -1) return call.error(errorvalue::value), false;
  ascending = order == 1;
  return true;
}

}  // namespace

Value* fnSORT(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (count < 1) return call.error(errorvalue::value);
  if (openArgumentList(count, args, true, L"SORT")) return call.result();
  if (const Value* error = firstErrorArgument(count, args)) return call.copyOf(*error);
  const Value& array = args[0];
  if (array.kind != kind::array || !array.array) return FunctionCall::unchanged(array);
  std::int32_t index = 1;
  std::int32_t order = 1;
  std::int32_t byRows = 1;
  if (!readSortOption(call, count, args, 1, false, index) ||
      !readSortOption(call, count, args, 2, false, order) ||
      !readSortOption(call, count, args, 3, false, byRows))
    return call.result();
  if (order != 1 && order != -1) return call.error(errorvalue::num);
  const ArrayItems items{*array.array, byRows != 0};
  const std::int64_t key = static_cast<std::int64_t>(index) - 1;
  if (key < 0 || key >= items.length()) return call.error(errorvalue::ref);
  std::vector<std::int32_t> chosen(static_cast<std::size_t>(items.count()));
  for (std::int32_t k = 0; k < items.count(); ++k) chosen[static_cast<std::size_t>(k)] = k;
  if (!sortItemsByKey(items, static_cast<std::int32_t>(key), order == 1, chosen.begin(),
                      chosen.end()))
    return call.error(errorvalue::value);
  return itemsResult(call, items, chosen);
}

Value* fnSORTBY(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (count < 2) return call.error(errorvalue::value);
  if (openArgumentList(count, args, true, L"SORTBY")) return call.result();
  if (const Value* error = firstErrorArgument(count, args)) return call.copyOf(*error);
  const Value& array = args[0];
  if (array.kind != kind::array || !array.array) return FunctionCall::unchanged(array);
  bool rowItems = true;
  std::int32_t line = 0;
  if (!byRangeLine(array, args[1], rowItems, line)) return call.error(errorvalue::ref);
  bool ascending = true;
  if (count >= 3 && !readSortByOrder(call, args[2], ascending)) return call.result();
  if (count > 3 && count % 2 == 0) return call.error(errorvalue::value);
  const ArrayItems items{*array.array, rowItems};
  std::vector<std::int32_t> order(static_cast<std::size_t>(items.count()));
  for (std::int32_t k = 0; k < items.count(); ++k) order[static_cast<std::size_t>(k)] = k;
  if (!sortItemsByKey(items, line, ascending, order.begin(), order.end()))
    return call.error(errorvalue::value);
  for (std::int32_t by = 3; by + 1 < count; by += 2) {
    bool sameOrientation = true;
    std::int32_t next = 0;
    if (!byRangeLine(array, args[by], sameOrientation, next) || sameOrientation != rowItems)
      return call.error(errorvalue::ref);
    if (!readSortByOrder(call, args[by + 1], ascending)) return call.result();
    if (!sortRunsByKey(items, order, ascending, line, next)) return call.error(errorvalue::value);
    line = next;
  }
  return itemsResult(call, items, order);
}

Value* fnUNIQUE(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (count < 1) return call.error(errorvalue::value);
  if (openArgumentList(count, args, true, L"UNIQUE")) return call.result();
  if (const Value* error = firstErrorArgument(count, args)) return call.copyOf(*error);
  const Value& array = args[0];
  if (array.kind != kind::array || !array.array) return FunctionCall::unchanged(array);
  std::int32_t byRows = 1;
  std::int32_t exactlyOnce = 0;
  if (!readSortOption(call, count, args, 1, true, byRows) ||
      !readSortOption(call, count, args, 2, true, exactlyOnce))
    return call.result();
  const ArrayItems items{*array.array, byRows != 0};
  std::unordered_map<std::wstring, std::size_t> firstOf;  // key -> position in kept
  std::vector<std::int32_t> kept;
  std::vector<bool> repeated;
  std::wstring key;
  for (std::int32_t k = 0; k < items.count(); ++k) {
    if (!items.at(k, 0).toText(key, true)) return call.error(errorvalue::value);
    const auto [at, added] = firstOf.emplace(key, kept.size());
    if (added) {
      kept.push_back(k);
      repeated.push_back(false);
    } else {
      repeated[at->second] = true;
    }
  }
  std::vector<std::int32_t> chosen;
  for (std::size_t i = 0; i < kept.size(); ++i)
    if (!exactlyOnce || !repeated[i]) chosen.push_back(kept[i]);
  return itemsResult(call, items, chosen);
}

}  // namespace kelvo
