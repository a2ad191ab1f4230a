// Normal variates of CVariateGenerator: single draws and sums, vectors of
// independent draws and correlated (log)normal vectors.

#include "kelvomod/distributions/base/BlockDraws.h"
#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/linalg/Cholesky.h"
#include "kelvomod/numeric/linalg/DoubleMatrix.h"
#include "kelvomod/numeric/special/NormalMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace kelvo {

// Inverts the normal cumulative at u. A bound in force first moves u into [F(lower), F(upper)], so
// no rejection loop is needed: with mean 0, stdev 1 and lower 0, u = 0.5 becomes 0.75 and the
// result is about 0.674.
double CVariateGenerator::drawNormal(double mean, double stdev, double lower, double upper,
                                     double shift, double u, bool boundShift) {
  if (!normalDrawable(mean, stdev)) return kNaN;
  u = uniformOrGiven(u);
  const DrawWindow window(lower, upper, shift, boundShift);
  const NormalMath normal{3, mean, stdev, 1};
  if (!window.narrow(u, [&normal](double x, double* f) { return normal.cdf(x, f); })) return kNaN;
  return window.finish(mean + stdev * normalInvAcklam(u));
}

double CVariateGenerator::sumNormal(double mean, double stdev, double lower, double upper,
                                    double shift, double u, bool closedForm, std::int32_t count,
                                    double deductible, double limit, bool boundShift) {
  if (count == 0) return 0.0;
  // A bound must be infinite here, not just beyond 1e30, to count as absent. The one-draw form
  // keeps shift and deductible outside the draw: count 4, mean 10, stdev 3, shift 1 and deductible
  // 2 give one draw with mean 40 and stdev 6, plus 4 * (1 - 2) = -4.
  const bool unbounded = lower == -kInf && upper == kInf && limit == kInf;
  // The exact one-draw form of the sum; a negative count gives NaN.
  if ((closedForm && unbounded) || approximatesSum(count, lower, upper, limit, std::fabs(stdev)))
    return drawNormal(count * mean, std::sqrt(static_cast<double>(count)) * stdev, lower, upper,
                      0.0, u, false) +
           count * (shift - deductible);
  // The caller's u is not used on this path. The shift enters inside drawNormal, the deductible
  // and limit through sumOfDraws.
  return sumOfDraws(count, deductible, limit, [&](double fresh) {
    return drawNormal(mean, stdev, lower, upper, shift, fresh, boundShift);
  });
}

// Takes the uniforms as they are, with no truncation window. out needs room for u.size() values
// and is untouched on false.
bool drawNormalBlock(double mean, double stdev, std::span<const double> u, double* out) {
  if (!normalDrawable(mean, stdev)) return false;
  // The chunk bounds the stack buffer: 600 values go as 256, 256 and 88.
  constexpr std::size_t kChunk = 256;
  double correction[kChunk];
  for (std::size_t first = 0; first < u.size(); first += kChunk) {
    const std::size_t n = std::min(kChunk, u.size() - first);
    double* x = out + first;
    normalInvAcklamSteps(u.subspan(first, n), x, correction);
    for (std::size_t i = 0; i < n; ++i) x[i] = mean + stdev * (x[i] - correction[i]);
  }
  return true;
}

// With zeroBased false the elements are values[1..n] and values[0] is left alone; drawMultiNormal
// relies on this for z.
void CVariateGenerator::drawNormalVector(std::int32_t n, double* values, double mean, double stdev,
                                         bool useGiven, bool zeroBased) {
  if (!values) return;
  const bool drawable = normalDrawable(mean, stdev);
  const std::int32_t first = zeroBased ? 0 : 1;
  for (std::int32_t i = first; i < first + n; ++i) {
    if (!drawable) {
      values[i] = kNaN;
      continue;
    }
    const double u = uniformOrGiven(useGiven ? values[i] : -1.0);
    values[i] = mean + stdev * normalInvAcklam(u);
  }
}

// Forms means + L z, with L the lower Cholesky factor of the matrix, taken as a covariance, and z
// independent standard normals. [[4, 2], [2, 5]] has the factor rows (2, 0) and (1, 2), so z = (1,
// 1) gives 2 and 3 before the means. Every false return comes before out is written.
bool CVariateGenerator::drawMultiNormal(std::int32_t n, double* out, const double* means,
                                        double** matrix, bool useGiven, bool zeroBased) {
  if (!out || !matrix || n < 0) return false;
  const std::int32_t base = zeroBased ? 0 : 1;
  DoubleMatrixOwner factor(n, n);
  if (!factor) return false;
  for (std::int32_t i = 1; i <= n; ++i)
    for (std::int32_t j = 1; j <= n; ++j) factor[i][j] = matrix[i - 1 + base][j - 1 + base];
  if (!choleskyFactor(factor.get(), n)) return false;

  std::vector<double> z(static_cast<std::size_t>(n) + 1);
  // The given uniforms arrive in out. They move to z because element j needs z[1..j], which
  // writing the results in place would destroy.
  if (useGiven)
    for (std::int32_t j = 1; j <= n; ++j) z[static_cast<std::size_t>(j)] = out[j - 1 + base];
  drawNormalVector(n, z.data(), 0.0, 1.0, useGiven, false);

  for (std::int32_t j = 1; j <= n; ++j) {
    double sum = 0.0;
    for (std::int32_t k = 1; k <= j; ++k) sum += factor[j][k] * z[static_cast<std::size_t>(k)];
    if (means) sum += means[j - 1 + base];
    out[j - 1 + base] = sum;
  }
  return true;
}

// The means and the matrix describe the logarithms, not the resulting values.
bool CVariateGenerator::drawMultiLogNormal(std::int32_t n, double* out, const double* means,
                                           double** matrix, bool useGiven, bool zeroBased) {
  if (!drawMultiNormal(n, out, means, matrix, useGiven, zeroBased)) return false;
  const std::int32_t base = zeroBased ? 0 : 1;
  for (std::int32_t j = base; j < base + n; ++j) out[j] = std::exp(out[j]);
  return true;
}

}  // namespace kelvo
