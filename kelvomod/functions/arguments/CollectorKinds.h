#pragma once
// The kinds of value that the argument collectors tell apart, and the
// cells of a pair argument.

#include "kelvomod/functions/aggregate/ConditionalCall.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cstdint>

namespace kelvo {

inline bool isBooleanOrText(const Value& v) {
  return v.kind == kind::boolean || v.kind == kind::text;
}
inline bool isNumberKind(const Value& v) {
  return v.kind == kind::integer || v.kind == kind::number;
}

// The error of a boolean or text where the mode forbids it.
inline ErrorValueCode forbiddenTextError(std::int32_t mode) {
  return mode == 5 ? errorvalue::num : errorvalue::value;
}

// The cell count of a pair argument (1 for a non-array) and its k-th cell
// in row-major order.
inline std::int64_t pairCellCount(const Value& v) {
  return static_cast<std::int64_t>(rowsOf(v)) * columnsOf(v);
}
inline const Value& pairCell(const Value& v, std::int64_t k) {
  if (v.kind != kind::array || !v.array) return v;
  const std::int32_t columns = v.array->columns;
  return v.array->at(static_cast<std::int32_t>(k / columns),
                     static_cast<std::int32_t>(k % columns));
}

}  // namespace kelvo
