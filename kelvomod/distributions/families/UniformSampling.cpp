/*
 * Turns a uniform's ends into the effective range for a draw or a sum, then leaves the sampling to
 * the generator.
 */
#include "kelvomod/distributions/families/UniformSampling.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"

#include <algorithm>

namespace kelvo {

namespace {

void drawBounds(const CDist& dist, double a, double b, double& lower, double& upper) {
  // Truncation applies before the shift: ends 0 and 10 with truncLower 3, an infinite truncUpper
  // and shift 2 give the range 5 to 12.
  lower = dist.shift + std::max(dist.truncLower, a);
  upper = dist.shift + std::min(dist.truncUpper, b);
}

}  // namespace

double uniformClassDraw(CDist& dist, double a, double b, bool integer, double u) {
  double lower, upper;
  drawBounds(dist, a, b, lower, upper);
  return dist.generator->drawUniform(lower, upper, integer, u, 0);
}

double uniformClassSum(CDist& dist, double a, double b, bool integer, std::int32_t count,
                       double deductible, double limit) {
  double lower, upper;
  drawBounds(dist, a, b, lower, upper);
  return dist.generator->sumUniform(lower, upper, integer, -1.0, count, deductible, limit, 0);
}

}  // namespace kelvo
