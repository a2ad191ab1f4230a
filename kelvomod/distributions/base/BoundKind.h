#pragma once
// How the two arguments of a truncation or censoring property give bounds.

#include <cstdint>

namespace kelvo {

using BoundKind = std::int32_t;

namespace bound_kind {
inline constexpr BoundKind values = 1;                // the bounds themselves
inline constexpr BoundKind stdevMultiples = 2;  // signed multiples of the stdev about the mean
inline constexpr BoundKind probabilities = 3;         // cumulative probabilities
// The same three for a truncation whose bounds limit the shifted value.
inline constexpr BoundKind shiftedValues = 4;
inline constexpr BoundKind shiftedStdevMultiples = 5;
inline constexpr BoundKind shiftedProbabilities = 6;
}  // namespace bound_kind

// True for the kinds whose bounds limit the shifted value (4, 5 and 6): the
// bound-shift flag of the draw functions.
inline bool isShiftedBoundKind(BoundKind kind) {
  return kind >= bound_kind::shiftedValues && kind <= bound_kind::shiftedProbabilities;
}

}  // namespace kelvo
