#include "kelvomod/functions/lookup/SortFunctions.h"

#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/lookup/LookupArguments.h"
#include "kelvomod/functions/lookup/SortKeyOrder.h"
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

// The keys of the items: line `line` across the items of an array, which
// is the sorted array itself (SORT) or a by array of SORTBY.
struct KeyLine {
  const ValueArray* a;
  bool rowItems;
  std::int32_t line;

  const Value& of(std::int32_t item) const {
    return rowItems ? a->at(item, line) : a->at(line, item);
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
bool sortItemsByKey(const KeyLine& key, bool ascending, std::vector<std::int32_t>::iterator first,
                    std::vector<std::int32_t>::iterator last) {
  for (auto k = first; k != last; ++k)
    if (!isSortKey(key.of(*k))) return false;
  std::stable_sort(first, last, [&](std::int32_t a, std::int32_t b) {
    return sortsBefore(key.of(a), key.of(b), ascending);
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
bool sortRunsByKey(std::vector<std::int32_t>& order, bool ascending, const KeyLine& previous,
                   const KeyLine& next) {
  std::size_t start = 0;
  while (start + 1 < order.size()) {
    std::size_t end = start + 1;
    while (end < order.size() && isSameKeyValue(previous.of(order[start]), previous.of(order[end])))
      ++end;
    if (end - start >= 2 &&
        !sortItemsByKey(next, ascending, order.begin() + static_cast<std::ptrdiff_t>(start),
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

// The keys that a by array of SORTBY gives the items of the array: a
// column as long as the array's rows makes the rows the items, else a row
// as long as the array's columns makes the columns the items; the by array
// may lie anywhere (inside the array, beside it, or no range at all). False
// for any other shape.
bool byArrayKeys(const Value& array, const Value& by, KeyLine& keys) {
  if (by.kind != kind::array || !by.array) return false;
  const ValueArray& b = *by.array;
  if (b.columns == 1 && b.rows == array.array->rows) {
    keys = KeyLine{&b, true, 0};
    return true;
  }
  if (b.rows == 1 && b.columns == array.array->columns) {
    keys = KeyLine{&b, false, 0};
    return true;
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
  if (!sortItemsByKey(KeyLine{&items.a, items.rowItems, static_cast<std::int32_t>(key)}, order == 1,
                      chosen.begin(), chosen.end()))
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
  KeyLine keys{};
  if (!byArrayKeys(array, args[1], keys)) return call.error(errorvalue::ref);
  bool ascending = true;
  if (count >= 3 && !readSortByOrder(call, args[2], ascending)) return call.result();
  if (count > 3 && count % 2 == 0) return call.error(errorvalue::value);
  const ArrayItems items{*array.array, keys.rowItems};
  std::vector<std::int32_t> order(static_cast<std::size_t>(items.count()));
  for (std::int32_t k = 0; k < items.count(); ++k) order[static_cast<std::size_t>(k)] = k;
  if (!sortItemsByKey(keys, ascending, order.begin(), order.end()))
    return call.error(errorvalue::value);
  for (std::int32_t by = 3; by + 1 < count; by += 2) {
    KeyLine next{};
    if (!byArrayKeys(array, args[by], next) || next.rowItems != items.rowItems)
      return call.error(errorvalue::ref);
    if (!readSortByOrder(call, args[by + 1], ascending)) return call.result();
    if (!sortRunsByKey(order, ascending, keys, next)) return call.error(errorvalue::value);
    keys = next;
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
