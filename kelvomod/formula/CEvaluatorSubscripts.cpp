// Component paths ('.'), subscripts of arrays and collections ([...]) and
// selections. Indexes are 1-based; an index that is NaN, infinite or beyond
// 32 bits is out of range, never converted.
#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/decision/DecisionRunObjects.h"

#include "kelvomod/decision/tables/FilterExpression.h"
#include "kelvomod/formula/CollectionCondition.h"
#include "kelvomod/formula/SlotValue.h"
#include "kelvomod/formula/TypeDef.h"
#include "kelvomod/model/dimensions/Dimension.h"
#include "kelvomod/model/dimensions/IndexSet.h"
#include "kelvomod/model/dimensions/TableIndex.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolSlotValues.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace kelvo {
namespace {

// A subscript as read from the stack: "all" for a missing index, else a
// number truncated toward zero (none when it does not fit 32 bits).
struct SubscriptIndex {
  bool all = false;
  std::optional<std::int32_t> position;
};

SubscriptIndex readSubscriptIndex(const Value& v) {
  SubscriptIndex index;
  if (v.kind == kind::missing) {
    index.all = true;
  } else if (v.kind <= kind::number) {
    const double t = std::trunc(v.number);
    if (std::isfinite(t) && t >= INT32_MIN && t <= INT32_MAX)
      index.position = static_cast<std::int32_t>(t);
  }
  return index;
}

// Column c of an array as rows x 1, row r as 1 x columns.
void copyArrayColumn(const ValueArray& from, std::int32_t c, Value& out) {
  out.release();
  if (!out.makeArray(from.rows, 1)) return;
  for (std::int32_t r = 0; r < from.rows; ++r) out.array->at(r, 0).assign(from.at(r, c));
}

void copyArrayRow(const ValueArray& from, std::int32_t r, Value& out) {
  out.release();
  if (!out.makeArray(1, from.columns)) return;
  for (std::int32_t c = 0; c < from.columns; ++c) out.array->at(0, c).assign(from.at(r, c));
}

bool holdsArray(const Value& v) {
  return v.kind == kind::array && v.array && v.array->hasStorage();
}

// The 0-based position of a key in a key map: a text by element name, a
// number by element number, and an integer that is no element number by its
// 1-based position; -1 for a missing key or one the map does not hold.
std::int32_t keyPosition(IndexSet& keys, const Value& key, std::int32_t slot) {
  if (key.kind == kind::text) return keys.selectName(key.text, false, slot);
  if (key.kind == kind::missing || key.kind > kind::number) return -1;
  const std::int32_t found = keys.selectNumber(key.number, false, slot);
  std::int32_t k = 0;
  if (found >= 0 || key.kind != kind::integer || !truncateToInt32(key.number, k)) return found;
  return keys.selectPosition(k, false, slot);
}

// A row key without a row map: the 0-based row of an integer (or empty,
// boolean) key, -1 ("all") for a missing key or a number.
std::int32_t plainRowPosition(const Value& key) {
  std::int32_t k = 0;
  if (key.kind > kind::integer || key.kind == kind::missing || !truncateToInt32(key.number, k))
    return -1;
  return k - 1;
}

// The 0-based element of a dimension that a key names: a text by element
// name (case ignored), a number by element value (a dimension over a
// numeric range), and an integer that is no element value by its 1-based
// position; -1 for a missing key or one the dimension does not hold.
std::int32_t dimensionPosition(const Dimension& d, const Value& key, std::int32_t slot) {
  if (key.kind == kind::text) return d.elementIndexOf(key.text) - 1;
  if (key.kind == kind::missing || key.kind > kind::number) return -1;
  const std::int32_t count = d.countFor(slot);
  const double v = key.number;
  if (d.elementNames.empty() && v >= d.low && v <= d.high && v == std::trunc(v)) {
    const double position = v - std::trunc(d.low);
    if (position >= 0 && position < count) return static_cast<std::int32_t>(position);
  }
  std::int32_t k = 0;
  if (key.kind != kind::integer || !truncateToInt32(v, k) || k < 1 || k > count) return -1;
  return k - 1;
}

// Steps the dimensions to their next combination, the first one fastest.
void advanceDimensions(const std::vector<Dimension*>& dims, std::int32_t slot) {
  for (Dimension* d : dims) {
    const std::int32_t next = d->currentIndex(slot) + 1;
    if (next < d->countFor(slot)) {
      d->putIndex(next, slot);
      return;
    }
    d->putIndex(0, slot);
  }
}

}  // namespace

void CEvaluator::pathComponent(EvalStack& stack, Symbol* /*symbol*/, Value& out) {
  Value* name = stack.pop();
  Value component(context);
  component.assign(*name);
  Value* value = stack.pop();
  const TypeDef* type = value->declaredType;
  const std::int32_t c = component.kind == kind::text && type && !type->components.empty()
                             ? lookupTableColumn(*type, component.text)
                             : -1;
  if (c < 0 || !holdsArray(*value)) {
    Symbol* current = context->currentSymbol();
    const std::wstring detail =
        L"formula at '" + (current ? current->name.str() : std::wstring()) + L"' in 'global' scope";
    context->setError(kErrorPathMisused, detail.c_str());
    out.release();
    return;
  }
  const ValueArray& table = *value->array;
  if (type->isCollection && table.rows != 1) {
    if (c < table.columns) copyArrayColumn(table, c, out);
  } else if (table.rows > 1 && table.columns > 1) {
    if (c < table.rows) out.assign(table.at(c, 0));
  } else if (c < table.columns) {
    out.assign(table.at(0, c));
  }
}

void CEvaluator::subscriptError(ErrorCode code, const Symbol& indexed) {
  const Symbol* caller = context->currentSymbol();
  context->setErrorForSymbol(code, indexed.name.c_str(), caller ? caller : &indexed);
}

void CEvaluator::subscript(EvalStack& stack, Symbol* symbol, Value& out) {
  const std::int32_t slot = context->threadIndex();
  const Value& held = slotValue(*symbol, slot, *context);
  const TypeDef* type = held.declaredType;
  if (type && type->isCollection) {
    subscriptCollection(stack, *symbol, out);
    return;
  }
  if (held.kind == kind::array && held.array && held.array->tableCube) {
    lookupKeyedTable(stack, *symbol, out);
    return;
  }
  if (!holdsArray(held)) {
    subscriptError(kErrorIndexMisused, *symbol);
    out.setError(errorvalue::value);
    return;
  }
  const ValueArray& array = *held.array;
  const bool two = array.rows >= 1 && array.columns > 1;
  Value second(context);
  if (two) second.assign(*stack.pop());
  Value first(context);
  first.assign(*stack.pop());
  for (const Value* index : {&first, &second}) {
    if (index->kind == kind::error) {
      out.assign(*index);
      return;
    }
  }
  const SubscriptIndex i = readSubscriptIndex(first);
  const SubscriptIndex j = two ? readSubscriptIndex(second) : SubscriptIndex{false, 1};
  const std::int32_t row = i.all ? 1 : i.position.value_or(0);
  const std::int32_t column = j.all ? 1 : j.position.value_or(0);
  if (row < 1 || row > array.rows || column < 1 || column > array.columns) {
    subscriptError(kErrorIndexMisused, *symbol);
    out.setError(errorvalue::value);
    return;
  }
  if (i.all && j.all)
    out.assign(held);
  else if (i.all)
    copyArrayColumn(array, column - 1, out);
  else if (j.all)
    copyArrayRow(array, row - 1, out);
  else
    out.assign(array.at(row - 1, column - 1));
}

void CEvaluator::subscriptCollection(EvalStack& stack, Symbol& symbol, Value& out) {
  const Value& held = slotValue(symbol, context->threadIndex(), *context);
  Value popped(context);
  popped.assign(*stack.pop());
  if (!holdsArray(held)) {
    subscriptError(kErrorCollectionIndexMisused, symbol);
    out.release();
    return;
  }
  const ValueArray& items = *held.array;
  if (popped.kind == kind::array && popped.array) {
    out.release();
    std::vector<std::int32_t> kept;
    const ErrorCode error = rowsMatchingConditions(items, *popped.array, *symbols, nullptr, kept);
    if (error != kNoError) {
      subscriptError(error, symbol);
      return;
    }
    if (kept.empty() || !out.makeArray(static_cast<std::int32_t>(kept.size()), items.columns))
      return;
    for (std::size_t i = 0; i < kept.size(); ++i)
      for (std::int32_t c = 0; c < items.columns; ++c)
        out.array->at(static_cast<std::int32_t>(i), c).assign(items.at(kept[i], c));
    out.declaredType = held.declaredType;
    return;
  }
  const SubscriptIndex index = readSubscriptIndex(popped);
  const std::int32_t r = index.position.value_or(0);
  if (popped.kind > kind::number || r == 0 || r < -items.rows || r > items.rows) {
    subscriptError(kErrorCollectionIndexMisused, symbol);
    out.release();
    return;
  }
  copyArrayRow(items, r > 0 ? r - 1 : items.rows + r, out);
  out.declaredType = held.declaredType;
}

void CEvaluator::lookupKeyedTable(EvalStack& stack, Symbol& symbol, Value& out) {
  const Value& held = slotValue(symbol, context->threadIndex(), *context);
  const TableIndex* index = holdsArray(held) ? held.array->tableCube : nullptr;
  if (index && (index->rowSet || index->columnSet)) {
    subscriptByKeys(stack, symbol, out);
    return;
  }
  if (!index || index->dimensions.empty()) {
    subscriptError(kErrorInconsistentTable, symbol);
    out.release();
    return;
  }
  lookupByDimensions(stack, symbol, *index, out);
}

void CEvaluator::lookupByDimensions(EvalStack& stack, Symbol& symbol, const TableIndex& index,
                                    Value& out) {
  const std::int32_t slot = context->threadIndex();
  // One key per dimension, the last dimension's on top; a dimension that
  // no key names stays open unless it is held at its element.
  std::vector<Dimension*> open;
  for (std::size_t k = index.dimensions.size(); k-- > 0;) {
    Dimension& d = *index.dimensions[k];
    Value key(context);
    key.assign(*stack.pop());
    const std::int32_t position = dimensionPosition(d, key, slot);
    if (position < 0 && d.isFixed(slot)) continue;
    d.putIndex(position, slot);
    if (position < 0) open.push_back(&d);
  }
  const ValueArray& table = *slotValue(symbol, slot, *context).array;
  // The table value at the current combination: element 0 of its row, the
  // integer 0 for a combination without a row.
  const auto valueAt = [&](Value& into) {
    const std::int32_t row = index.rowOf(slot);
    if (row >= 0 && row < table.rows && table.columns > 0)
      into.assign(table.at(row, 0));
    else
      into.setInteger(0);
  };
  if (open.empty()) {
    valueAt(out);
    return;
  }
  std::int64_t combinations = 1;
  for (Dimension* d : open) {
    d->putIndex(0, slot);
    combinations *= std::max(d->countFor(slot), 0);
    if (combinations > std::numeric_limits<std::int32_t>::max()) break;
  }
  out.release();
  if (combinations > std::numeric_limits<std::int32_t>::max() || combinations == 0 ||
      !out.makeArray(static_cast<std::int32_t>(combinations), 1)) {
    subscriptError(kErrorIndexMisused, symbol);
    return;
  }
  for (std::int32_t k = 0; k < out.array->rows; ++k) {
    valueAt(out.array->at(k, 0));
    advanceDimensions(open, slot);
  }
}

void CEvaluator::subscriptByKeys(EvalStack& stack, Symbol& symbol, Value& out) {
  const std::int32_t slot = context->threadIndex();
  const Value& held = slotValue(symbol, slot, *context);
  TableIndex* index = holdsArray(held) ? held.array->tableCube : nullptr;
  if (!index) {
    subscriptError(kErrorInconsistentTable, symbol);
    out.release();
    return;
  }
  Value columnKey(context);
  if (index->columnSet) columnKey.assign(*stack.pop());
  Value rowKey(context);
  rowKey.assign(*stack.pop());
  const std::int32_t r =
      index->rowSet ? keyPosition(*index->rowSet, rowKey, slot) : plainRowPosition(rowKey);
  const std::int32_t c = index->columnSet ? keyPosition(*index->columnSet, columnKey, slot) : -1;
  const ValueArray& table = *held.array;
  if (r < -1 || c < -1 || r >= table.rows || c >= table.columns) {
    subscriptError(kErrorIndexMisused, symbol);
    out.setError(errorvalue::value);
    return;
  }
  // A single row or column gives its element, not a one-element array.
  if (r >= 0 && c >= 0)
    out.assign(table.at(r, c));
  else if (c >= 0 && table.rows == 1)
    out.assign(table.at(0, c));
  else if (c >= 0)
    copyArrayColumn(table, c, out);
  else if (r >= 0 && table.columns == 1)
    out.assign(table.at(r, 0));
  else if (r >= 0)
    copyArrayRow(table, r, out);
  else
    out.assign(held);
}

void CEvaluator::select(EvalStack& stack, Symbol* symbol, Value& out) {
  out.release();
  const Value* held = symbol ? &slotValue(*symbol, context->threadIndex(), *context) : nullptr;
  if (!held || !holdsArray(*held)) {
    context->setErrorForSymbol(kErrorCollectionIndexMisused,
                               symbol ? symbol->name.c_str() : nullptr, symbol);
    return;
  }
  const Value& handle = *stack.pop();
  const SubscriptIndex index =
      handle.kind <= kind::number ? readSubscriptIndex(handle) : SubscriptIndex{};
  const auto& filters = decisionObjects(*context).filterExpressions;
  const std::int32_t h = index.position.value_or(0);
  if (h < 1 || h > static_cast<std::int32_t>(filters.size())) {
    subscriptError(kErrorCollectionIndexMisused, *symbol);
    return;
  }
  filters[static_cast<std::size_t>(h - 1)]->selectFrom(*held, out);
}

}  // namespace kelvo
