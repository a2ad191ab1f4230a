#pragma once
// The longest walk through the periods of a schedule that the financial
// functions take one period at a time: a longer one is refused (#NUM!)
// rather than left to run for hours.

namespace kelvo {

inline constexpr double kLongestPeriodWalk = 1e7;

inline bool periodWalkTooLong(double periods) { return periods > kLongestPeriodWalk; }

}  // namespace kelvo
