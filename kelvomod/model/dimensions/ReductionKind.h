#pragma once
// The aggregations of a cube reduction, as QorReduce names them; 0 picks
// one element of the reduced dimension instead of aggregating.

#include <cstdint>

namespace kelvo {

using ReductionKind = std::int32_t;

namespace reductionkind {
inline constexpr ReductionKind pick = 0;
inline constexpr ReductionKind maximum = 2;
inline constexpr ReductionKind average = 3;
inline constexpr ReductionKind minimum = 4;
inline constexpr ReductionKind standardDeviation = 9;  // sample
inline constexpr ReductionKind variance = 11;          // sample
inline constexpr ReductionKind sum = 29;
}  // namespace reductionkind

}  // namespace kelvo
