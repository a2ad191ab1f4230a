#pragma once
// Operator codes: the operation argument of the matrix, row and column
// operation functions, and the element-wise comparison codes 28 to 33.

#include "kelvomod/runtime/RelationCode.h"

#include <cstdint>
#include <string_view>

namespace kelvo {

using OperatorCode = std::int32_t;

namespace operatorcode {
inline constexpr OperatorCode none = 0;
inline constexpr OperatorCode subtract = 1;
inline constexpr OperatorCode add = 2;
inline constexpr OperatorCode multiply = 3;
inline constexpr OperatorCode divide = 4;
inline constexpr OperatorCode average = 13;
inline constexpr OperatorCode maximum = 14;
inline constexpr OperatorCode minimum = 15;
inline constexpr OperatorCode power = 16;
inline constexpr OperatorCode logicalAnd = 25;
inline constexpr OperatorCode logicalOr = 26;
inline constexpr OperatorCode logicalXor = 27;
inline constexpr OperatorCode equal = 28;
inline constexpr OperatorCode notEqual = 29;
inline constexpr OperatorCode less = 30;
inline constexpr OperatorCode lessEqual = 31;
inline constexpr OperatorCode greater = 32;
inline constexpr OperatorCode greaterEqual = 33;
}  // namespace operatorcode

// True for the element-wise comparison codes 28 to 33.
constexpr bool isComparisonOperator(OperatorCode code) {
  return code >= operatorcode::equal && code <= operatorcode::greaterEqual;
}

// The relation code of a comparison code: = is 1, <> 2, < 3, <= 4, > 5 and
// >= 6.
constexpr RelationCode relationOf(OperatorCode code) { return code - operatorcode::equal + 1; }

// The comparison code that holds for (b, a) exactly when code holds for
// (a, b): < and > (and <= and >=) swap, = and <> stay.
constexpr OperatorCode mirroredOperator(OperatorCode code) {
  if (!isComparisonOperator(code)) return code;
  return mirroredRelation(relationOf(code)) + operatorcode::equal - 1;
}

// The code of an operator or aggregation name ("-", "sub", "minus", "+",
// "sum", ...), compared ignoring the case of A to Z; 0 for any other name.
OperatorCode operatorCodeFromName(std::wstring_view name);

}  // namespace kelvo
