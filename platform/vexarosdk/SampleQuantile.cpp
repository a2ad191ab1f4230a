/*
 * Interpolates linearly between sorted neighbours: p = 0.25 over 1, 2, 3, 4 gives position 0.75
 * and the value 1.75.
 */
#include "platform/vexarosdk/SampleQuantile.h"

#include <algorithm>
#include <cmath>

namespace Vexaro {

double sampleQuantile(std::vector<double> values, double p) {
  if (values.empty()) return std::nan("");
  std::sort(values.begin(), values.end());
  const double position = static_cast<double>(values.size() - 1) * p;
  const auto below = static_cast<std::size_t>(std::floor(position));
  // Keeps p = 1 on the last value.
  const std::size_t above = std::min(below + 1, values.size() - 1);
  return values[below] + (position - static_cast<double>(below)) * (values[above] - values[below]);
}

}  // namespace Vexaro
