#include "kelvomod/runtime/Value.h"

#include "kelvomod/model/variables/UncertainVar.h"
#include "kelvomod/runtime/CVarVec.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/FeelRange.h"
#include "kelvomod/runtime/PayloadFactory.h"
#include "kelvomod/runtime/ValueArray.h"

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>

namespace kelvo {
namespace {

// Binding roles of a model variable.
constexpr std::int32_t kRoleDecisionVariable = 1;
constexpr std::int32_t kRoleUncertainVariable = 2;
constexpr std::int32_t kRoleParameter = 4;

// Kinds 20 and 21 are the analysis payloads that the counting variant of the
// structure analysis keeps a live and peak count of.
bool isCountedAnalysisKind(ValueKind k) {
  return k == kind::degreeMap || k == kind::dependencySet;
}

bool isScalarKind(ValueKind k) {
  return (k >= kind::empty && k <= kind::number) || k == kind::error;
}

bool isFeelScalarKind(ValueKind k) { return k >= kind::feelDate && k <= kind::feelNull; }

}  // namespace

Value::Value() = default;

Value::Value(Context* c) : context(c) {}

Value::~Value() {
  // A number, or a text (which frees itself), leaves nothing for release().
  if (payload || array || linked || location || isCountedAnalysisKind(kind)) release();
}

void Value::clear() {
  release();
  context = nullptr;
}

void Value::recordError(std::int32_t code) const {
  if (context) context->setError(code);
}

template <class Write>
void Value::storeText(Write write) {
  try {
    write();
    return;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  text = std::wstring();
  recordError(kErrorNotEnoughMemory);
}

bool Value::setKind(ValueKind k) {
  bool result = true;
  if (kind == k) {
    if (k == kind::degreeMap && payload && context && context->countingMode) payload->release();
  } else {
    if (payload || isPayloadKind(k) || isCountedAnalysisKind(kind)) result = replacePayload(k);
    text = std::wstring();
    number = 0;
    kind = k;
  }
  declaredType = nullptr;
  return result;
}

bool Value::replacePayload(ValueKind k) {
  bool result = true;
  const bool counting = context && context->countingMode;
  if (payload) {
    payload->release();
    payload.reset();
  }
  if (counting && isCountedAnalysisKind(kind)) context->liveAnalysisPayloads -= 1;
  if (isPayloadKind(k)) {
    payload = createPayload(k, context);
    result = payload != nullptr;
    if (counting && isCountedAnalysisKind(k)) {
      context->liveAnalysisPayloads += 1;
      context->peakAnalysisPayloads =
          std::max(context->peakAnalysisPayloads, context->liveAnalysisPayloads);
    }
  }
  return result;
}

bool Value::setKindSized(ValueKind k, std::int32_t n) {
  if (!setKind(k)) return false;
  if (k == kind::text) {
    text = std::wstring();
    number = 0;
    if (n >= 0) storeText([&] { text.reserve(static_cast<std::size_t>(n)); });
  } else if (payload) {
    payload->resize(n, context);
  }
  return !context || context->threadErrorCount() == 0;
}

void Value::setByte(std::uint8_t b) {
  setKind(kind::integer);
  number = b;
}

void Value::setShort(std::int16_t s) {
  setKind(kind::integer);
  number = s;
}

void Value::setInteger(std::int32_t i) {
  setKind(kind::integer);
  number = i;
}

void Value::setNumber(double x) {
  setKind(kind::number);
  number = x;
}

void Value::setBoolean(std::uint8_t b) {
  setKind(kind::boolean);
  number = b;
}

void Value::setString(const std::wstring& s) {
  // A text Value keeps its buffer, so its own text may be passed in.
  setKind(kind::text);
  storeText([&] { text.assign(s); });
}

bool Value::setError(ErrorValueCode e) {
  setKind(kind::error);
  number = errorValueToNumber(e);
  return true;
}

void Value::makeError(ErrorValueCode e) {
  release();
  setError(e);
}

bool Value::makeArray(std::int32_t rows, std::int32_t columns) {
  return makeArrayOfForm(rows, columns, false);
}

bool Value::makeNumberArray(std::int32_t rows, std::int32_t columns) {
  return makeArrayOfForm(rows, columns, true);
}

bool Value::makeNumberView(std::shared_ptr<double[]> block, const double* first,
                           std::int32_t rows) {
  if (array) {
    array->release();
    array.reset();
  }
  std::unique_ptr<ValueArray> view;
  try {
    view = std::make_unique<ValueArray>(context, std::move(block), first, rows);
  } catch (const std::bad_alloc&) {
  }
  if (!view || !view->hasStorage()) {
    if (context)
      context->setErrorForSymbol(kErrorNotEnoughMemory, nullptr, context->currentSymbol());
    return false;
  }
  array = std::move(view);
  return setKind(kind::array);
}

bool Value::makeArrayOfForm(std::int32_t rows, std::int32_t columns, bool packed) {
  // Columns are counted in 16 bits; a wider array cannot be held, nor one
  // beyond the memory cap in its own form (a packed array that later needs
  // its element Values is checked again when it is unpacked).
  const ValueArray::Form form = packed ? ValueArray::Form::packedNumbers : ValueArray::Form::values;
  const bool shapeOk = rows >= 1 && columns >= 1 &&
                       columns <= std::numeric_limits<std::int16_t>::max() &&
                       arrayFitsMemoryCap(rows, columns, form);
  // A view's numbers are read by others, and cells held beside packed
  // numbers would outlive the write: new storage takes their place.
  if (shapeOk && array && (array->isView() || array->holdsOtherCells())) {
    array->release();
    array.reset();
  }
  if (shapeOk && array && (array->rowCapacity < rows || array->columnCapacity < columns))
    release();
  if (shapeOk && !array) {
    std::unique_ptr<ValueArray> fresh;
    try {
      fresh = std::make_unique<ValueArray>(context, rows, static_cast<std::int16_t>(columns), form);
    } catch (const std::bad_alloc&) {
    }
    if (fresh && fresh->hasStorage()) array = std::move(fresh);
  }
  if (!shapeOk || !array) {
    if (context)
      context->setErrorForSymbol(kErrorNotEnoughMemory, nullptr, context->currentSymbol());
    return false;
  }
  array->rows = rows;
  array->columns = static_cast<std::int16_t>(columns);
  return setKind(kind::array);
}

bool Value::assignArray(const ValueArray& source) {
  if (source.isView()) {
    // A copy of a view reads the same block: either gets numbers of its own
    // when it is changed.
    if (!makeNumberView(source.viewBlock(), source.packedRow(0), source.rows)) return false;
    array->tableCube = source.tableCube;
    return true;
  }
  if (source.isPacked() || source.holdsOtherCells()) {
    // Plain numbers stay packed, and so do the cells held beside them; or
    // they fill the target's own elements when its storage is reused.
    if (!makeNumberArray(source.rows, source.columns)) return false;
    array->tableCube = source.tableCube;
    if (array->isPacked()) {
      for (std::int32_t r = 0; r < source.rows; ++r)
        std::copy_n(source.packedRow(r), source.columns, array->packedRow(r));
      if (source.holdsOtherCells() && !array->copyOtherCellsFrom(source)) {
        release();
        recordError(kErrorNotEnoughMemory);
        return false;
      }
      return true;
    }
    Value scratch(context);
    for (std::int32_t r = 0; r < source.rows; ++r)
      for (std::int32_t c = 0; c < source.columns; ++c)
        array->assignAt(r, c, source.read(r, c, scratch));
    return true;
  }
  if (!makeArray(source.rows, source.columns)) return false;
  array->tableCube = source.tableCube;
  for (std::int32_t r = 0; r < source.rows; ++r)
    for (std::int32_t c = 0; c < source.columns; ++c) array->at(r, c).assign(source.at(r, c));
  return true;
}

bool Value::copiesFromBinding() const {
  const ModelElement* bound = kind != kind::array ? binding : nullptr;
  return bound && (bound->role == kRoleUncertainVariable || bound->role == kRoleDecisionVariable ||
                   bound->role == kRoleParameter);
}

Value& Value::assign(const Value& source) {
  if (&source == this) return *this;
  const ModelElement* bound = source.kind != kind::array ? source.binding : nullptr;
  if (bound && bound->role == kRoleUncertainVariable) {
    assignUncertain(source);
  } else if (bound && bound->role == kRoleDecisionVariable) {
    seedVariable(*bound);
  } else if (bound && bound->role == kRoleParameter) {
    setNumber(bound->currentValue);
  } else if (isScalarKind(source.kind)) {
    setKind(source.kind);
    number = source.number;
  } else if (isFeelScalarKind(source.kind)) {
    setNumber(source.number);
    kind = source.kind;
  } else if (source.kind == kind::text) {
    setString(source.text);
  } else if (source.kind == kind::array && source.array) {
    // A failed makeArray leaves the target as it left it, declared type too.
    if (!assignArray(*source.array)) return *this;
  } else if (isPayloadKind(source.kind)) {
    // A payload that could not be created has nothing to copy.
    if (source.payload)
      source.payload->copyInto(*this);
    else
      setKind(kind::empty);
  } else {
    recordError(kErrorInvalidOperation);
  }
  declaredType = source.declaredType;
  return *this;
}

Value& Value::take(Value& source) {
  const bool moves = (source.kind == kind::gradient || source.kind == kind::hessian) &&
                     source.payload && !source.binding && &source != this;
  if (!moves) return assign(source);
  setKind(kind::empty);
  payload = std::move(source.payload);
  kind = source.kind;
  number = source.number;
  declaredType = source.declaredType;
  source.kind = kind::empty;
  source.number = 0;
  source.declaredType = nullptr;
  return *this;
}

Value& Value::assign(const CVarVec& source) {
  if (!setKind(kind::valueVector)) return *this;
  auto& target = static_cast<CVarVec&>(*payload);
  target.assign(source);
  if (!target.hasContent()) setKind(kind::empty);
  return *this;
}

Value& Value::assign(const FeelRange& source) {
  if (setKind(kind::feelRange)) static_cast<FeelRange&>(*payload).assign(source);
  return *this;
}

void Value::release() {
  setKind(kind::empty);
  number = 0;
  text = std::wstring();
  if (array) {
    array->release();
    array.reset();
  }
  if (location) {
    location->dropMask();
    location.reset();
  }
  if (linked) {
    linked->release();
    linked.reset();
  }
  declaredType = nullptr;
  binding = nullptr;
}

}  // namespace kelvo
