#pragma once
// Skewness and kurtosis (not the excess) from the first four raw moments
// of a variable; location and scale do not change them.

#include <cmath>

namespace kelvo {

inline double skewnessFromRaw(double m1, double m2, double m3) {
  return (m3 - 3.0 * m1 * m2 + 2.0 * m1 * m1 * m1) / std::pow(m2 - m1 * m1, 1.5);
}

inline double kurtosisFromRaw(double m1, double m2, double m3, double m4) {
  const double spread = m2 - m1 * m1;
  return (m4 - 4.0 * m1 * m3 + 6.0 * m1 * m1 * m2 - 3.0 * m1 * m1 * m1 * m1) / (spread * spread);
}

}  // namespace kelvo
