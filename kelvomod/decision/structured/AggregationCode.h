#pragma once
// The aggregation codes of the table queries: the codes of the cube
// reductions (maximum 2, average 3, minimum 4, standard deviation 9,
// variance 11, sum 29) and count 31, product 59, first 60 and last 61.

#include "kelvomod/model/dimensions/ReductionKind.h"

#include <cstdint>
#include <string_view>

namespace kelvo {

using AggregationCode = std::int32_t;

namespace aggregationcode {
inline constexpr AggregationCode count = 31;
inline constexpr AggregationCode product = 59;
inline constexpr AggregationCode first = 60;
inline constexpr AggregationCode last = 61;
}  // namespace aggregationcode

// The code of a SELECT aggregation name, without regard to the case of
// A-Z: "sum" or "+", "avg", "average" or "mean", "prod", "product", "mul"
// or "*", "max" or "maximum", "min" or "minimum", "count", "first",
// "last", "stdev", "var" or "variance"; 0 for any other name.
AggregationCode aggregationCodeByName(std::wstring_view name);

}  // namespace kelvo
