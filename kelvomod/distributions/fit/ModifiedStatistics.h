#pragma once
// The modified forms of the Kolmogorov-Smirnov statistic D and the
// Anderson-Darling statistic A^2 for a family and a sample size n, and
// their critical values at a confidence level: below 0.90 (or NaN) the 0.90 column,
// above 0.99 the 0.99 column, linear interpolation between the levels.

#include <cstdint>

#include "kelvomod/distributions/base/DistKind.h"
#include "kelvomod/distributions/fit/CriticalValueTables.h"

namespace kelvo {

// The row's value at confidence c.
double criticalValueAt(const CriticalRow& row, double c);

double ksModifiedStatistic(DistKind kind, double d, std::int32_t n);
// The Weibull rows interpolated linearly in n between 10, 20 and 50.
double ksCriticalValue(DistKind kind, std::int32_t n, double c);

double adModifiedStatistic(DistKind kind, double a2, std::int32_t n);
double adCriticalValue(DistKind kind, double c);

}  // namespace kelvo
