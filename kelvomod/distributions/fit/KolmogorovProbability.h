#pragma once
// The upper tail of the Kolmogorov distribution.

namespace kelvo {

// Q(lambda) = 2 sum_{j>=1} (-1)^(j-1) exp(-2 j^2 lambda^2), summed until a
// term is at most 0.001 times the one before or 1e-8 times the sum; 1 when
// 100 terms do not get there (small lambda).
double ksProbability(double lambda);

}  // namespace kelvo
