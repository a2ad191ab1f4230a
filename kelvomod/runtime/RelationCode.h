#pragma once
// Relation codes of the value comparisons.

#include <cstdint>

namespace kelvo {

using RelationCode = std::int32_t;

namespace relation {
inline constexpr RelationCode equal = 1;
inline constexpr RelationCode notEqual = 2;  // also true when either side is NaN
inline constexpr RelationCode less = 3;
inline constexpr RelationCode lessEqual = 4;
inline constexpr RelationCode greater = 5;
inline constexpr RelationCode greaterEqual = 6;
// Equal for plain numbers; for an interval: the interval contains the number.
inline constexpr RelationCode contains = 7;
}  // namespace relation

// a (code) b for codes 1 to 7 (7 is equality here); NaN is unequal to
// everything and neither less nor greater. Any other code gives >=.
constexpr bool relationHolds(double a, double b, RelationCode code) {
  switch (code) {
    case relation::equal:
    case relation::contains:
      return a == b;
    case relation::notEqual:
      return !(a == b);
    case relation::less:
      return a < b;
    case relation::lessEqual:
      return a <= b;
    case relation::greater:
      return a > b;
    default:
      return a >= b;
  }
}

// The relation that holds for (b, a) exactly when code holds for (a, b):
// less and greater (and their or-equal forms) swap, the others stay.
constexpr RelationCode mirroredRelation(RelationCode code) {
  switch (code) {
    case relation::less:
      return relation::greater;
    case relation::lessEqual:
      return relation::greaterEqual;
    case relation::greater:
      return relation::less;
    case relation::greaterEqual:
      return relation::lessEqual;
    default:
      return code;
  }
}

}  // namespace kelvo
