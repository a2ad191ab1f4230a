#pragma once
// The sample quantile at p in 0..1: the order statistic at (n - 1) p,
// interpolated linearly between its two neighbours (R's type 7). No values
// give NaN.

#include <vector>

namespace Vexaro {

double sampleQuantile(std::vector<double> values, double p);

}  // namespace Vexaro
