#include "kelvomod/functions/arguments/NumberCollectors.h"

#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/functions/aggregate/ConditionalCall.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

namespace kelvo {
namespace {

bool isBooleanOrText(const Value& v) { return v.kind == kind::boolean || v.kind == kind::text; }
bool isNumberKind(const Value& v) { return v.kind == kind::integer || v.kind == kind::number; }

// The failure status: list emptied, the error in the scratch Value.
Value* collectionFailed(FunctionCall& call, NumberList& list, ErrorValueCode code) {
  list.clear();
  return call.error(code);
}

// Whether the cell (i, j) of an array argument is skipped by the flags.
bool skippedByFlags(const Value& array, std::int32_t i, std::int32_t j, std::int32_t flags) {
  const Value& cell = array.array->at(i, j);
  if ((flags & collectskip::errorCells) && cell.kind == kind::error) return true;
  const CellMask* mask = array.location ? array.location->mask.get() : nullptr;
  if (!mask) return false;
  const auto row = static_cast<std::size_t>(i);
  if ((flags & collectskip::hiddenRows) && row < mask->rowFlags.size() && mask->rowFlags[row])
    return true;
  const std::size_t flagAt = row * mask->gridColumns + static_cast<std::size_t>(j);
  return (flags & collectskip::nestedCells) && flagAt < mask->cellFlags.size() &&
         mask->cellFlags[flagAt] != 0;
}

// The number that a cell of an array gives (appended to list), or the
// failure. multiCell: the array has more than one cell.
bool collectArrayCell(FunctionCall& call, const Value& cell, CollectMode mode, bool multiCell,
                      NumberList& list) {
  if (isNumberKind(cell)) {
    list.push_back(cell.number);
    return true;
  }
  if (cell.kind == kind::empty) {
    if (mode == 3 || (mode == 1 && multiCell)) list.push_back(0);
    return true;
  }
  if (isBooleanOrText(cell)) {
    if ((mode == 0 && multiCell) || mode == 2) return true;
    collectionFailed(call, list, mode == 5 ? errorvalue::num : errorvalue::value);
    return false;
  }
  if (cell.kind == kind::error) {
    call.copyOf(cell);
    list.clear();
    return false;
  }
  collectionFailed(call, list, errorvalue::value);
  return false;
}

// The cell count of a pair argument and its k-th cell in row-major order.
std::int64_t cellCountOf(const Value& v) {
  return static_cast<std::int64_t>(rowsOf(v)) * columnsOf(v);
}
const Value& pairCell(const Value& v, std::int64_t k) {
  if (v.kind != kind::array || !v.array) return v;
  const std::int32_t columns = v.array->columns;
  return v.array->at(static_cast<std::int32_t>(k / columns), static_cast<std::int32_t>(k % columns));
}

}  // namespace

Value* collectNumbers(const Value& argument, CollectMode mode, NumberList& list, Context* ctx,
                      bool takeSamples, std::int32_t skipFlags) {
  FunctionCall call(ctx);
  list.assign(1, 0.0);
  call.scratch.setBoolean(1);
  if (argument.kind == kind::trialVector) {
    const auto* trials = dynamic_cast<const VectorValue*>(argument.payload.get());
    if (!takeSamples || !trials) return collectionFailed(call, list, errorvalue::value);
    for (std::int32_t i = 1; i <= trials->count; ++i) list.push_back(trials->element(i));
    return call.result();
  }
  if (argument.kind == kind::array && argument.array) {
    const ValueArray& a = *argument.array;
    const bool multiCell = static_cast<std::int64_t>(a.rows) * a.columns > 1;
    for (std::int32_t i = 0; i < a.rows; ++i)
      for (std::int32_t j = 0; j < a.columns; ++j) {
        if (skippedByFlags(argument, i, j, skipFlags)) continue;
        if (!collectArrayCell(call, a.at(i, j), mode, multiCell, list)) return call.result();
      }
    return call.result();
  }
  if (isNumberKind(argument)) {
    list.push_back(argument.number);
  } else if (argument.kind == kind::empty) {
    if (mode == 3) list.push_back(0);
  } else if (isBooleanOrText(argument)) {
    return collectionFailed(call, list, mode == 5 ? errorvalue::num : errorvalue::value);
  } else if (argument.kind == kind::error) {
    call.copyOf(argument);
    list.clear();
  } else {
    return collectionFailed(call, list, errorvalue::value);
  }
  return call.result();
}

Value* collectNumberPairs(const Value& x, const Value& y, CollectMode mode, NumberList& xs,
                          NumberList& ys, Context* ctx) {
  FunctionCall call(ctx);
  xs.assign(1, 0.0);
  ys.assign(1, 0.0);
  const auto fail = [&](ErrorValueCode code) {
    ys.clear();
    return collectionFailed(call, xs, code);
  };
  const auto failWith = [&](const Value& error) {
    xs.clear();
    ys.clear();
    return call.copyOf(error);
  };
  const std::int64_t count = cellCountOf(x);
  if (count != cellCountOf(y)) return fail(errorvalue::na);
  const bool bothArrays = x.kind == kind::array && y.kind == kind::array;
  if (bothArrays) {
    for (std::int64_t k = 0; k < count; ++k) {
      const Value& a = pairCell(x, k);
      const Value& b = pairCell(y, k);
      if (a.kind == kind::error) return failWith(a);
      if (b.kind == kind::error) return failWith(b);
      const bool emptiesCount = mode == 1 && count > 1;
      const bool thin = !emptiesCount && (a.kind == kind::empty || b.kind == kind::empty);
      if (isBooleanOrText(a) || isBooleanOrText(b)) {
        if (mode == 0 && count > 1) continue;
        return fail(mode == 5 ? errorvalue::num : errorvalue::value);
      }
      if (thin) continue;
      if (a.kind > kind::number || b.kind > kind::number) return fail(errorvalue::value);
      xs.push_back(a.number);
      ys.push_back(b.number);
    }
  } else {
    const Value& a = pairCell(x, 0);
    const Value& b = pairCell(y, 0);
    if (a.kind == kind::error) return failWith(a);
    if (b.kind == kind::error) return failWith(b);
    const auto unusable = [](const Value& v) {
      return v.kind == kind::empty || v.kind == kind::missing || isBooleanOrText(v);
    };
    if (unusable(a) || unusable(b) || a.kind > kind::number || b.kind > kind::number)
      return fail(errorvalue::value);
    xs.push_back(a.number);
    ys.push_back(b.number);
  }
  if (xs.size() == 1) return fail(errorvalue::div0);
  call.scratch.setBoolean(1);
  return call.result();
}

}  // namespace kelvo
