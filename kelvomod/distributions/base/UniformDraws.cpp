// Uniform variates of CVariateGenerator, continuous and integer, with their
// sums, and random permutations.

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/linalg/IndexSort.h"

#include <cmath>
#include <limits>
#include <vector>

namespace kelvo {

namespace {

// The continuous or integer value of u between a <= b.
double uniformValue(double a, double b, bool integer, double u) {
  if (integer) return intUniformFromU(a, b, u);
  const double x = a + (b - a) * u;
  return x > b ? b : x;  // a rounded step may land past b
}

}  // namespace

double intUniformFromU(double a, double b, double u) {
  double lo = std::trunc(a);
  if (a > 0.0 && lo != a) lo += 1.0;
  double hi = std::trunc(b);
  if (lo > hi) hi += 1.0;
  if (u == 1.0) return hi;
  const double x = lo + std::trunc((hi - lo + 1.0) * u);
  return x > hi ? hi : x;
}

double CVariateGenerator::drawUniform(double a, double b, bool integer, double u,
                                      std::int32_t stream) {
  if (a > b) return kNaN;
  return uniformValue(a, b, integer, streamUniformOrGiven(u, stream));
}

double CVariateGenerator::sumUniform(double a, double b, bool integer, double u,
                                     std::int32_t count, double deductible, double limit,
                                     std::int32_t) {
  // The bounds of a uniform already hold any truncation: only the limit
  // keeps the sum from its normal approximation.
  const double s = std::sqrt((b - a) * (b - a) / 12.0);
  if (approximatesSum(count, -kInf, kInf, limit, s))
    return normalApproximation(count, (a + b) / 2.0, s, 0.0, deductible, u);
  return sumOfDraws(count, deductible, limit, [&](double fresh) {
    return b < a ? kNaN : uniformValue(a, b, integer, fresh);
  });
}

bool CVariateGenerator::randomPermutation(std::int32_t n, std::int32_t* out, std::int32_t stream) {
  if (n <= 0) return true;
  if (!out) return false;
  std::vector<double> keys(static_cast<std::size_t>(n) + 1);
  for (std::int32_t i = 1; i <= n; ++i)
    keys[static_cast<std::size_t>(i)] = streamUniformOrGiven(-1.0, stream);
  return quickSortIndex(n, keys.data(), out) != 0;
}

}  // namespace kelvo
