#pragma once
// The two non-finite doubles that numeric code returns and compares with.

#include <limits>

namespace kelvo {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

}  // namespace kelvo
