#pragma once
// The constants of MRG32k3a's two component recurrences:
//   x1[n] = (a12 x1[n-2] - a13 x1[n-3]) mod m1
//   x2[n] = (a21 x2[n-1] - a23 x2[n-3]) mod m2
// and the uniform (x1[n] - x2[n] mod m1, 0 read as m1) / (m1 + 1).

#include <cstdint>

namespace kelvo {

inline constexpr std::int64_t kMrgModulus1 = 4294967087;
inline constexpr std::int64_t kMrgModulus2 = 4294944443;
inline constexpr std::int64_t kMrgA12 = 1403580;
inline constexpr std::int64_t kMrgA13 = 810728;
inline constexpr std::int64_t kMrgA21 = 527612;
inline constexpr std::int64_t kMrgA23 = 1370589;
inline constexpr double kMrgScale = 2.328306549295728e-10;  // 1 / (m1 + 1)

}  // namespace kelvo
