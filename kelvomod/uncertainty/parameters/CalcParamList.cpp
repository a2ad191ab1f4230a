/*
 * Reads the elements of an array argument as the successive values of a stepping parameter. A
 * 1-based position is wrapped and mapped row by row to a cell, and the cell is then read as
 * number, text or boolean. The first cell sets the type for the whole list, so later cells of
 * another kind are refused or replaced by a placeholder. Anything but a non-empty array is turned
 * away before an element is touched.
 */
#include "kelvomod/uncertainty/parameters/CalcParamList.h"

#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvo {
namespace {

// The check for rows and columns above 0 also keeps the wrapped index from dividing by a zero
// length.
bool isCalcParamArray(const Value& list) {
  return list.kind == kind::array && list.array && list.array->rows > 0 && list.array->columns > 0;
}

// The element at the 1-based row-major position, wrapped.
const Value& calcParamElement(const Value& list, std::int64_t position) {
  // In a 2 x 3 array position 8 gives k = 7 mod 6 = 1, which is row 0, column 1. The length is
  // computed in 64 bits so that rows times columns cannot overflow.
  const ValueArray& a = *list.array;
  const std::int64_t length = static_cast<std::int64_t>(a.rows) * a.columns;
  std::int64_t k = (position - 1) % length;
  // The remainder of a negative number is negative in C++. Position 0 gives -1, which becomes
  // length - 1, the last element.
  if (k < 0) k += length;
  return a.at(static_cast<std::int32_t>(k / a.columns), static_cast<std::int32_t>(k % a.columns));
}

bool isCalcParamNumber(const Value& v) {
  // The scalar number kinds include boolean, so it has to be excluded by name.
  return isScalarNumberKind(v.kind) && v.kind != kind::boolean;
}

}  // namespace

std::int32_t calcParamListType(const Value& list) {
  if (!isCalcParamArray(list)) return calcparamtype::number;
  const Value& first = list.array->at(0, 0);
  if (first.kind == kind::text) return calcparamtype::text;
  if (first.kind == kind::boolean) return calcparamtype::boolean;
  return calcparamtype::number;
}

void calcParamBounds(const Value& list, double& lower, double& upper) {
  if (!isCalcParamArray(list)) return;
  bool any = false;
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
  for (std::int32_t r = 0; r < list.array->rows; ++r) {
    for (std::int32_t c = 0; c < list.array->columns; ++c) {
      const Value& v = list.array->at(r, c);
      // Booleans pass this test and count with their stored number; texts and errors are skipped.
      if (!isScalarNumberKind(v.kind)) continue;
      any = true;
      low = std::min(low, v.number);
      high = std::max(high, v.number);
    }
  }
  lower = any ? low : 0;
  upper = any ? high : 0;
}

bool calcParamElementAt(const Value& list, std::int64_t position, double& number,
                        std::wstring& text, bool& boolean, std::int32_t type) {
  if (!isCalcParamArray(list)) return false;
  const Value& v = calcParamElement(list, position);
  // Just the output that matches the type is written, and on false all three keep the caller's
  // values.
  switch (type) {
    case calcparamtype::text:
      if (v.kind != kind::text) return false;
      text = v.text;
      return true;
    case calcparamtype::boolean:
      if (v.kind != kind::boolean) return false;
      boolean = v.number != 0;
      return true;
    default:
      if (!isCalcParamNumber(v)) return false;
      number = v.number;
      return true;
  }
}

double calcParamNumberAt(const Value& list, std::int64_t position) {
  if (!isCalcParamArray(list)) return std::numeric_limits<double>::quiet_NaN();
  const Value& v = calcParamElement(list, position);
  return isCalcParamNumber(v) ? v.number : std::numeric_limits<double>::quiet_NaN();
}

void calcParamPoints(const Value& list, std::int32_t count, std::vector<double>& numbers,
                     std::vector<std::wstring>& texts, std::vector<std::uint8_t>& booleans) {
  numbers.clear();
  texts.clear();
  booleans.clear();
  if (!isCalcParamArray(list)) return;
  const std::int32_t type = calcParamListType(list);
  for (std::int32_t i = 1; i <= count; ++i) {
    const Value& v = calcParamElement(list, i);
    // One entry is pushed per point even when the element does not match, so entry i - 1 always
    // belongs to point i.
    if (type == calcparamtype::text)
      texts.push_back(v.kind == kind::text ? v.text : std::wstring());
    else if (type == calcparamtype::boolean)
      booleans.push_back(v.kind == kind::boolean && v.number != 0 ? 1 : 0);
    else
      numbers.push_back(isScalarNumberKind(v.kind) ? v.number
                                                   : std::numeric_limits<double>::quiet_NaN());
  }
}

}  // namespace kelvo
