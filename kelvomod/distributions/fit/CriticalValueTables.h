#pragma once
// Critical values of the modified Kolmogorov-Smirnov and Anderson-Darling
// statistics, one row per family group, at the confidence levels
// kCriticalLevels.

#include <array>

namespace kelvo {

using CriticalRow = std::array<double, 4>;
inline constexpr CriticalRow kCriticalLevels = {0.90, 0.95, 0.975, 0.99};

extern const CriticalRow kKsNormalRow;       // normal and log-normal
extern const CriticalRow kKsExponentialRow;  // exponential
extern const CriticalRow kKsWeibullRow10;    // Weibull, n <= 10
extern const CriticalRow kKsWeibullRow20;    // Weibull, n = 20
extern const CriticalRow kKsWeibullRow50;    // Weibull, n >= 50
extern const CriticalRow kKsDefaultRow;      // every other family
extern const CriticalRow kAdNormalRow;
extern const CriticalRow kAdExponentialRow;
extern const CriticalRow kAdWeibullRow;
extern const CriticalRow kAdDefaultRow;

}  // namespace kelvo
