// Values as text and as constants of their kind, and numbers as Values.
#include "kelvomod/runtime/ValueConversion.h"

#include "kelvomod/derivatives/PayloadKernels.h"
#include "kelvomod/runtime/ErrorValueText.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/NumberText.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/ScratchResult.h"
#include "kelvomod/runtime/TextCase.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

namespace kelvo {
namespace {

void setFiniteNumber(Value& v, double x) {
  if (std::isfinite(x))
    v.setNumber(x);
  else
    v.setError(errorvalue::value);
}

// A copy of one element; with normalise, a numeric kind takes the form of
// an arithmetic result of its kind (its sum with 0).
void copyElement(const Value& from, Value& to, bool normalise) {
  if (normalise && from.isNumericKind())
    to.assign(add(from, 0.0));
  else
    to.assign(from);
}

// Column (byColumn) or row index, 1-based, of v into out; see takeColumn.
bool takeSlice(const Value& v, bool byColumn, std::int32_t index, Value& out, bool normalise) {
  out.release();
  if (v.kind != kind::array || !v.array) {
    copyElement(v, out, normalise);
  } else {
    const ValueArray& a = *v.array;
    const std::int32_t length = byColumn ? a.rows : a.columns;
    if (index < 1 || index > (byColumn ? a.columns : a.rows)) return false;
    auto element = [&](std::int32_t i) -> const Value& {
      return byColumn ? a.at(i, index - 1) : a.at(index - 1, i);
    };
    if (length == 1) {
      copyElement(element(0), out, normalise);
    } else {
      if (!out.makeArray(byColumn ? length : 1, byColumn ? 1 : length)) return false;
      for (std::int32_t i = 0; i < length; ++i)
        copyElement(element(i), byColumn ? out.array->at(i, 0) : out.array->at(0, i), normalise);
    }
  }
  if (v.location) {
    // The location of the slice: the source's range narrowed to the one
    // column (row) taken; a position beyond what a location can hold is
    // left without one.
    const std::int64_t first =
        std::int64_t{byColumn ? v.location->column : v.location->row} + index - 1;
    const std::int64_t limit = byColumn ? std::numeric_limits<std::int16_t>::max()
                                        : std::numeric_limits<std::int32_t>::max();
    if (first > limit) return true;
    out.location = std::make_unique<CellLocation>();
    out.location->assign(*v.location);
    if (byColumn)
      out.location->column = out.location->lastColumn = static_cast<std::int16_t>(first);
    else
      out.location->row = out.location->lastRow = static_cast<std::int32_t>(first);
  }
  return true;
}

}  // namespace

bool Value::takeColumn(std::int32_t column, Value& out, bool normalise) const {
  return takeSlice(*this, true, column, out, normalise);
}

bool Value::takeRow(std::int32_t row, Value& out, bool normalise) const {
  return takeSlice(*this, false, row, out, normalise);
}

bool Value::toText(std::wstring& out, bool keepCase) const {
  out.clear();
  switch (kind) {
    case kind::empty:
      return true;
    case kind::boolean:
      out = number != 0 ? L"true" : L"false";
      return true;
    case kind::text:
      out = keepCase ? text : foldAtoZ(text);
      return true;
    case kind::error:
      out = errorValueText(errorValueFromNumber(number), false);
      return true;
    case kind::missing:
    case kind::integer:
    case kind::number:
    case kind::feelDate:
    case kind::feelTime:
    case kind::feelDateTime:
    case kind::feelYearsMonths:
    case kind::feelDaysTime:
    case kind::feelNull:
      numberToValueText(number, out);
      return true;
    default:
      return false;
  }
}

std::wstring worksheetText(const Value& v) {
  switch (v.kind) {
    case kind::boolean:
      return v.number != 0 ? L"TRUE" : L"FALSE";
    case kind::integer:
    case kind::number: {
      std::wstring text;
      numberToValueText(v.number, text);
      return text;
    }
    case kind::error:
      return errorValueText(errorValueFromNumber(v.number), false);
    case kind::text:
      return v.text;
    default:
      return std::wstring();
  }
}

const Value& Value::toTextValue() const {
  Value& scratch = scratchResult(*this);
  if (kind == kind::text)
    scratch.assign(*this);
  else
    scratch.setString(worksheetText(*this));
  return scratch;
}

bool Value::constantLike(double x, bool refuseBoolean) const {
  Value& scratch = scratchResult(*this);
  switch (kind) {
    case kind::empty:
    case kind::missing:
    case kind::boolean:
    case kind::integer:
    case kind::number:
      if (kind == kind::boolean && refuseBoolean) return false;
      scratch.setNumber(x);
      return true;
    case kind::trialVector:
    case kind::gradient:
    case kind::mixedHessian:
    case kind::hessian:
    case kind::intervalGradient:
    case kind::intervalMixedHessian:
    case kind::intervalHessian:
    case kind::affineForm:
      // Sized like this Value: a payload that was never made has no size.
      if (!payload || !scratch.setKindSized(kind, payload->size())) return false;
      return setPayloadConstant(scratch, x);
    case kind::adjointNode:
    case kind::intervalAdjointNode:
    case kind::intervalGraphNode:
      // The node keeps its operand slots; only its value becomes x.
      scratch.assign(*this);
      if (scratch.kind != kind || !scratch.payload) return false;
      return setPayloadConstant(scratch, x);
    case kind::interval:
      if (!scratch.setKind(kind::interval)) return false;
      return setPayloadConstant(scratch, x);
    case kind::linearityNode:
    case kind::graphNode:
      // Constants of these modes are plain numbers.
      scratch.setNumber(x);
      return true;
    default:
      return false;
  }
}

bool valueFromNumberList(std::span<const double> numbers, bool asRow, Value& target) {
  if (numbers.empty()) {
    target.makeError(errorvalue::na);
    return true;
  }
  if (numbers.size() == 1) {
    setFiniteNumber(target, numbers[0]);
    return true;
  }
  // A list too long for an array is refused by makeArray like any bad shape.
  constexpr std::size_t kLongest = std::numeric_limits<std::int32_t>::max();
  const std::int32_t n = numbers.size() <= kLongest ? static_cast<std::int32_t>(numbers.size()) : 0;
  if (!target.makeArray(asRow ? 1 : n, asRow ? n : 1)) return false;
  for (std::int32_t i = 0; i < n; ++i)
    setFiniteNumber(asRow ? target.array->at(0, i) : target.array->at(i, 0), numbers[i]);
  return true;
}

double absoluteValue(double x) { return std::fabs(x); }

}  // namespace kelvo
