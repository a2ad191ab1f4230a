#include "kelvomod/decision/structured/DimensionFunctions.h"

#include "kelvomod/decision/structured/PivotTableAt.h"
#include "kelvomod/decision/structured/StructuredCall.h"
#include "kelvomod/model/dimensions/Dimension.h"
#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/model/workbook/PivotTable.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/SymbolSlotValues.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {
namespace {

constexpr std::int32_t kLockDescriptor = 154;
constexpr std::int32_t kActiveDescriptor = 155;

bool isDimensionScalar(const Value* v) { return v && isScalarNumberKind(v->kind); }
bool isDimensionArray(const Value* v) { return v && v->kind == kind::array && v->array; }

Dimension* dimensionNamed(Context& context, const std::wstring& name) {
  return context.dimensions->find(name.c_str());
}

// x cut toward zero as a 32-bit number; false for NaN, infinities and
// numbers beyond 32 bits.
bool dimensionBound(const Value& v, std::int32_t& out) { return truncateToInt32(v.number, out); }

// The integer range first..last (either way round); false (error 104,
// #NUM!) for a bound that is no 32-bit number or a count beyond 32 bits.
bool setIntegerRange(StructuredCall& call, Dimension& d, const Value& first, const Value& last) {
  std::int32_t low = 0, high = 0;
  const std::int64_t span = dimensionBound(first, low) && dimensionBound(last, high)
                                ? std::llabs(static_cast<std::int64_t>(high) - low) + 1
                                : 0;
  if (span < 1 || span > std::numeric_limits<std::int32_t>::max()) {
    call.failAt(kErrorDimensionUse, errorvalue::num);
    return false;
  }
  d.setRange(low, high);
  d.count = static_cast<std::int32_t>(span);
  return true;
}

// Elements 1..n; false (error 104, #NUM!) for a count of 0 or less, which
// the dimension keeps, or one that is no 32-bit number.
bool setElementCount(StructuredCall& call, Dimension& d, const Value& n) {
  std::int32_t elements = 0;
  if (!dimensionBound(n, elements)) {
    call.failAt(kErrorDimensionUse, errorvalue::num);
    return false;
  }
  d.setRange(1, elements);
  d.count = elements;
  if (elements > 0) return true;
  call.failAt(kErrorDimensionUse, errorvalue::num);
  return false;
}

// The element name of an array cell: a text as it is, a number by "%g",
// the other scalars as whole numbers; false for any other kind.
bool elementNameOf(const Value& cell, std::wstring& name) {
  wchar_t buffer[64];
  if (cell.kind == kind::text) {
    name = cell.text;
  } else if (cell.kind == kind::number) {
    std::swprintf(buffer, 64, L"%g", cell.number);
    name = buffer;
  } else if (isScalarNumberKind(cell.kind)) {
    std::swprintf(buffer, 64, L"%.0f", std::trunc(cell.number));
    name = buffer;
  } else {
    return false;
  }
  return true;
}

// The element names of the array, row by row. A cell of a wrong kind
// records error 119 and makes the result #VALUE!; the dimension then keeps
// the count without names. True when every name was had.
bool setElementNamesFrom(StructuredCall& call, Dimension& d, const ValueArray& cells) {
  std::vector<std::wstring> names;
  bool complete = true;
  for (std::int32_t r = 0; r < cells.rows; ++r)
    for (std::int32_t c = 0; c < cells.columns; ++c) {
      names.emplace_back();
      if (elementNameOf(cells.at(r, c), names.back())) continue;
      call.failAt(kErrorDimensionElements, errorvalue::value);
      complete = false;
    }
  if (complete) {
    d.setElementNames(names);
  } else {
    d.clearElements();
    d.count = static_cast<std::int32_t>(names.size());
  }
  return complete;
}

// The 0-based element a lock names: a number counts from 1, a text names
// an element (or, for a numeric dimension, is read as an element value).
// Out of range: -1. A numeric text outside the range gives nullopt: the
// lock is refused without an error.
std::optional<std::int64_t> lockIndexOf(const Value& element, const Dimension& d) {
  if (isScalarNumberKind(element.kind)) {
    const double n = std::trunc(element.number);
    return std::isfinite(n) && std::fabs(n) < 4e9 ? static_cast<std::int64_t>(n) - 1 : -1;
  }
  if (element.kind != kind::text) return -1;
  if (!d.elementNames.empty()) return d.elementIndexOf(element.text) - 1;
  const double x = static_cast<double>(std::wcstol(element.text.c_str(), nullptr, 10));
  if (!(x >= d.low && x <= d.high)) return std::nullopt;
  return static_cast<std::int64_t>(x - std::trunc(d.low));
}

bool applyLock(const ValueArray& descriptor, Dimension& d, StructuredCall& call) {
  if (descriptor.columns < 2) return false;
  const std::int32_t slot = call.slot();
  const std::optional<std::int64_t> index = lockIndexOf(descriptor.at(0, 1), d);
  if (!index) return false;
  if (*index < 0 || *index >= d.count) {
    call.recordAt(kErrorDimensionElements);
    d.setFixed(false, slot);
    return false;
  }
  d.putIndex(static_cast<std::int32_t>(*index), slot);
  d.setFixed(true, slot);
  return true;
}

// Whether a descriptor's element switches off: its number cut toward zero
// is 0.
bool switchedOff(const ValueArray& descriptor, std::int32_t column) {
  return column < descriptor.columns && std::trunc(descriptor.at(0, column).number) == 0;
}

// With the run type's inactive flag set, the dimension stands at its
// first element.
void resetForRunType(Dimension& d, std::int32_t runType, std::int32_t slot) {
  const bool inactive = ((runType == 2 || runType == 7) && d.excludedA) ||
                        (runType == 6 && d.excludedB) ||
                        ((runType == 8 || runType == 10) && d.excludedC);
  if (inactive) d.putIndex(0, slot);
}

// The first argument of the error kind; null when none.
const Value* firstErrorArgument(std::int32_t count, const Value* args) {
  for (std::int32_t i = 0; i < count; ++i)
    if (args[i].kind == kind::error) return &args[i];
  return nullptr;
}

// Applies the array arguments among first..last (0-based) as descriptors;
// false at the first that cannot be applied.
bool applyDescriptorArguments(std::int32_t count, const Value* args, std::int32_t first,
                              std::int32_t last, Dimension& d, StructuredCall& call) {
  for (std::int32_t i = first; i <= last && i < count; ++i)
    if (isDimensionArray(&args[i]) && !applyDimensionDescriptor(args[i], d, call)) return false;
  return true;
}

}  // namespace

bool applyDimensionDescriptor(const Value& descriptor, Dimension& d, StructuredCall& call) {
  if (!isDimensionArray(&descriptor) || descriptor.array->rows != 1 ||
      descriptor.array->columns < 1 || !isScalarNumberKind(descriptor.array->at(0, 0).kind))
    return false;
  const ValueArray& cells = *descriptor.array;
  const double code = std::trunc(cells.at(0, 0).number);
  if (code == kLockDescriptor) return applyLock(cells, d, call);
  if (code == kActiveDescriptor) {
    d.excludedA = switchedOff(cells, 1);
    d.excludedB = switchedOff(cells, 2);
    d.excludedC = switchedOff(cells, 3);
  }
  return true;
}

Value* QorDim(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  StructuredCall call(context);
  call.copyOf(args[0]);
  if (!context || args[0].kind != kind::text ||
      (count >= 3 && (!isDimensionScalar(&args[1]) || !isDimensionScalar(&args[2]))))
    return call.failAt(kErrorDimensionUse, errorvalue::value);
  Dimension* d = dimensionNamed(*context, args[0].text);
  if (!d) return call.failAt(kErrorDimensionUse, errorvalue::na);
  if (!call.inSetup()) return call.result();

  d->clearElements();
  if (count >= 3)
    setIntegerRange(call, *d, args[1], args[2]);
  else if (isDimensionScalar(&args[1]))
    setElementCount(call, *d, args[1]);
  else if (isDimensionArray(&args[1]))
    setElementNamesFrom(call, *d, *args[1].array);
  else
    call.failAt(kErrorDimensionUse, errorvalue::value);
  return call.result();
}

Value* QorParamDim(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  StructuredCall call(context);
  call.copyOf(args[0]);
  if (const Value* e = firstErrorArgument(count, args)) return call.copyOf(*e);
  const Value* third = argumentAt(count, args, 2);
  const auto scalarOrArray = [](const Value* v) {
    return isDimensionScalar(v) || isDimensionArray(v);
  };
  if (!context || args[0].kind != kind::text || !scalarOrArray(&args[1]) ||
      (third && !scalarOrArray(third)) || (count > 3 && !isDimensionArray(&args[3])) ||
      (count > 4 && !isDimensionArray(&args[4])))
    return call.failAt(kErrorDimensionUse, errorvalue::value);
  Dimension* d = dimensionNamed(*context, args[0].text);
  if (!d) return call.failAt(kErrorDimensionUse, errorvalue::na);
  if (!call.inSetup()) return call.result();

  d->clearElements();
  if (isDimensionScalar(&args[1]) && isDimensionScalar(third)) {
    if (!setIntegerRange(call, *d, args[1], *third)) return call.result();
  } else if (isDimensionScalar(&args[1])) {
    if (!setElementCount(call, *d, args[1])) return call.result();
  } else if (!setElementNamesFrom(call, *d, *args[1].array) || !d->namesAreUnique()) {
    const std::int32_t elements = d->count;
    d->clearElements();
    d->count = elements;
    call.recordAt(kErrorDimensionElements);
  }
  if (!applyDescriptorArguments(count, args, 2, 4, *d, call)) return call.error(errorvalue::value);
  resetForRunType(*d, context->runType, call.slot());
  return call.result();
}

Value* QorPivotDim(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  StructuredCall call(context);
  call.copyOf(args[1]);
  if (const Value* e = firstErrorArgument(count, args)) return call.copyOf(*e);
  const Value* parametricArg = argumentAt(count, args, 2);
  if (!context || args[1].kind != kind::text ||
      (parametricArg && !isDimensionScalar(parametricArg) && !isDimensionArray(parametricArg)) ||
      (count > 3 && !isDimensionArray(&args[3])) || (count > 4 && !isDimensionArray(&args[4])))
    return call.failAt(kErrorDimensionUse, errorvalue::value);
  Dimension* d = dimensionNamed(*context, args[1].text);
  if (!d) return call.failAt(kErrorDimensionUse, errorvalue::na);
  if (!call.inSetup()) return call.result();

  const PivotTable* pivot = pivotTableAt(*context, args[0]);
  if (!pivot) {
    context->setErrorAt(kErrorPivotTableUse, nullptr, args[0].location.get());
    return call.error(errorvalue::na);
  }
  std::vector<std::wstring> items;
  // Row fields first, from the last to the first, so that the lowest
  // matching number wins; the column fields only when no row field matched.
  bool fromRows = false;
  for (std::int32_t i = pivot->rowCount(); i >= 1; --i)
    if (equalsIgnoringAsciiCase(*pivot->rowName(i), d->name)) {
      pivot->rowFieldItems(i, items);
      fromRows = true;
    }
  for (std::int32_t i = pivot->colCount(); i >= 1 && !fromRows; --i)
    if (equalsIgnoringAsciiCase(*pivot->colName(i), d->name)) pivot->columnFieldItems(i, items);
  // The items come at 1..n with entry 0 empty.
  if (!items.empty()) items.erase(items.begin());
  d->setElementNames(items);

  const bool parametric = isDimensionScalar(parametricArg) && parametricArg->number != 0;
  d->kind = parametric ? dimensionkind::parametric : dimensionkind::structural;
  if (isDimensionArray(parametricArg)) return call.error(errorvalue::value);
  const bool descriptors = count > 3;
  if (descriptors && (!parametric || !applyDescriptorArguments(count, args, 3, 4, *d, call)))
    return call.error(errorvalue::value);
  resetForRunType(*d, context->runType, call.slot());
  return call.result();
}

Value* QorDimLock(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  StructuredCall call(context);
  if (call.handedToAnalysis(count, args, L"QORDIMLOCK")) return call.result();
  if (call.evalMode() != 20 || !call.inSetup()) {
    call.scratch.setInteger(0);
    return call.result();
  }
  if (count > 0 && args[0].kind == kind::error) return call.copyOf(args[0]);
  if (count > 0 && !isScalarNumberKind(args[0].kind) && args[0].kind != kind::text)
    return call.error(errorvalue::value);
  Value element(context);
  if (count == 0)
    element.setInteger(1);
  else if (args[0].kind == kind::text)
    element.setString(args[0].text);
  else
    element.setNumber(args[0].number);
  if (!call.scratch.makeArray(1, 2)) return call.error(errorvalue::value);
  call.scratch.array->at(0, 0).setInteger(kLockDescriptor);
  call.scratch.array->at(0, 1).assign(element);
  return call.result();
}

Value* QorDimActive(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  StructuredCall call(context);
  if (call.handedToAnalysis(count, args, L"QORDIMACTIVE")) return call.result();
  if (call.evalMode() != 20 || !call.inSetup()) {
    call.scratch.setInteger(0);
    return call.result();
  }
  for (std::int32_t i = 0; i < count; ++i) {
    if (args[i].kind == kind::error) return call.copyOf(args[i]);
    if (!isScalarNumberKind(args[i].kind)) return call.error(errorvalue::value);
  }
  // An absent argument is true; a missing one inside the list (number 0)
  // and a zero are false, NaN is true.
  bool active[3];
  for (std::int32_t i = 0; i < 3; ++i) active[i] = i >= count || args[i].number != 0;
  if (!call.scratch.makeArray(1, 4)) return call.error(errorvalue::value);
  call.scratch.array->at(0, 0).setInteger(kActiveDescriptor);
  for (std::int32_t i = 0; i < 3; ++i) call.scratch.array->at(0, i + 1).setBoolean(active[i]);
  return call.result();
}

}  // namespace kelvo
