#include "kelvomod/functions/lookup/SortFunctions.h"

#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/lookup/LookupArguments.h"
#include "kelvomod/numeric/linalg/IndexSort.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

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

// An optional flag argument at i: true (given and not missing) with its
// number cut toward zero; false with #VALUE! set for a non-scalar.
bool readSortOption(FunctionCall& call, std::int32_t count, const Value* args, std::int32_t i,
                    bool missingIsAbsent, std::int32_t& value) {
  if (i >= count || (missingIsAbsent && args[i].kind == kind::missing)) return true;
  return readModeArgument(call, args[i], value);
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
  const std::int32_t n = items.count();
  std::vector<std::wstring> keys(static_cast<std::size_t>(n) + 1);
  for (std::int32_t k = 0; k < n; ++k)
    if (!items.at(k, static_cast<std::int32_t>(key)).toText(keys[static_cast<std::size_t>(k) + 1], false))
      return call.error(errorvalue::value);
  std::vector<std::int32_t> sorted(static_cast<std::size_t>(n) + 1, 0);
  if (!quickSortIndexByText(n, keys.data(), sorted.data())) return call.error(errorvalue::value);
  std::vector<std::int32_t> chosen(static_cast<std::size_t>(n));
  for (std::int32_t k = 0; k < n; ++k)
    chosen[static_cast<std::size_t>(k)] =
        sorted[static_cast<std::size_t>(order == 1 ? k + 1 : n - k)] - 1;
  return itemsResult(call, items, chosen);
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
