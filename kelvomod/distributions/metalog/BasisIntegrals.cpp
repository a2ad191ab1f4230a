/*
 * Computes the mean and variance of a metalog in closed form from integrals over 0 < y < 1. I(p,
 * q) is the integral of (y - 1/2)^p times the q-th power of the logit ln(y / (1 - y)); the term
 * index mod 4 tells which p and q a coefficient needs. An integral whose integrand is odd about
 * 1/2 is zero, but the basis functions answer NaN for it, so the code above them has to sort out
 * those cases first.
 */
#include "kelvomod/distributions/metalog/BasisIntegrals.h"

#include <limits>
#include <new>

#include "kelvomod/distributions/special/Factorials.h"
#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/special/Elementary.h"

namespace kelvo {
namespace {

// Beyond s(20, k) some Stirling numbers of the first kind leave 64 bits.
constexpr std::int32_t kLargestStirlingOrder = 20;

// C(p, i) (1/2)^(p - i) / (i + 1)! times s(i + 1, order): the summand of the
// logit integrals.
double stirlingLogitIntegralTerm(std::int32_t p, std::int32_t i, std::int32_t order) {
  // For p = 1, i = 1 and order 2 the term is 1 * 1 * (1 / 2) = 0.5, which is the whole of I(1, 1).
  double binomial = 0.0;
  binomialCoefficient(p, i, binomial);
  double factorialValue = 1.0;
  factorialChecked(i + 1.0, factorialValue);
  return (binomial * powInt(0.5, p - i)) *
         (static_cast<double>(stirlingFirstKind(i + 1, order)) / factorialValue);
}

// I(p, q) for q = 0, 1, 2.
double parityBasisIntegral(std::int32_t p, std::int32_t q) {
  // p + q must be even; other pairs give NaN.
  if (q == 0) return basisIntegralPower(p);
  if (q == 1) return basisIntegralLog(p);
  return basisIntegralLogSquared(p);
}

}  // namespace

bool allocIntMatrix(std::int32_t rows, std::int32_t cols, std::int64_t**& out) {
  out = nullptr;
  if (rows < 0 || cols < 0) return false;
  // One extra row and column make the indices 0..rows and 0..cols valid, both ends included.
  const auto rowCount = static_cast<std::size_t>(rows) + 1;
  const auto colCount = static_cast<std::size_t>(cols) + 1;
  // Written as divisions because the product itself could wrap around and pass the test.
  if (colCount > std::numeric_limits<std::size_t>::max() / sizeof(std::int64_t) / rowCount)
    return false;
  // The trailing parentheses zero the block; stirlingFirstKind relies on that for the cells it
  // reads but never writes.
  auto* block = new (std::nothrow) std::int64_t[rowCount * colCount]();
  if (block == nullptr) return false;
  auto** rowPointers = new (std::nothrow) std::int64_t*[rowCount];
  if (rowPointers == nullptr) {
    delete[] block;
    return false;
  }
  for (std::size_t r = 0; r < rowCount; ++r) rowPointers[r] = block + r * colCount;
  out = rowPointers;
  return true;
}

void freeIntMatrix(std::int64_t**& matrix) {
  if (matrix == nullptr) return;
  // Row 0 points to the start of the single block that holds all rows, so it must be released
  // before the pointer array and must not have been redirected.
  delete[] matrix[0];
  delete[] matrix;
  matrix = nullptr;
}

// Builds the signed numbers row by row from s(r, c) = s(r - 1, c - 1) - (r - 1) s(r - 1, c), for
// example s(3, 2) = -1 - 2 * 1 = -3. Columns beyond k are not needed and are skipped.
std::int64_t stirlingFirstKind(std::int32_t n, std::int32_t k) {
  if (n == 0 && k == 0) return 1;
  if (n <= 0 || k <= 0 || k > n || n > kLargestStirlingOrder) return 0;
  std::int64_t** t = nullptr;
  if (!allocIntMatrix(n + 1, k + 1, t)) return 0;
  t[0][0] = 1;
  for (std::int32_t r = 1; r <= n; ++r)
    for (std::int32_t c = 1; c <= (r < k ? r : k); ++c)
      t[r][c] = t[r - 1][c - 1] - (r - 1) * t[r - 1][c];
  const std::int64_t value = t[n][k];
  freeIntMatrix(t);
  return value;
}

double basisIntegralPower(std::int32_t p) {
  if (p % 2 != 0) return kNaN;
  return powInt(0.5, p) / (p + 1.0);
}

double basisIntegralLog(std::int32_t p) {
  if (p % 2 == 0) return kNaN;
  double sum = 0.0;
  // Starts at 1 because s(i + 1, 2) is zero before that; the squared form starts at 2 for the same
  // reason with order 3.
  for (std::int32_t i = 1; i <= p; ++i) sum += stirlingLogitIntegralTerm(p, i, 2);
  return sum;
}

double basisIntegralLogSquared(std::int32_t p) {
  if (p % 2 != 0) return kNaN;
  double sum = 0.0;
  for (std::int32_t i = 2; i <= p; ++i) sum += stirlingLogitIntegralTerm(p, i, 3);
  // For p = 0 the sum is empty and pi^2 / 3 remains, the variance of the standard logistic
  // distribution.
  return powInt(kPi, 2) * powInt(0.5, p) / (3.0 * p + 3.0) + 2.0 * sum;
}

// The integral of the squared term less the square of its mean. Terms with even j have mean zero,
// so nothing is subtracted there. For j = 5 this is 0.0125 - 0.0833^2, about 0.00556.
double basisTermVariance(std::int32_t j) {
  switch (j % 4) {
    case 1:
      return basisIntegralPower(j - 1) - powInt(basisIntegralPower((j - 1) / 2), 2);
    case 2:
      return basisIntegralLogSquared(j - 2);
    case 3:
      return basisIntegralLogSquared(j - 1) - powInt(basisIntegralLog((j - 1) / 2), 2);
    default:
      return basisIntegralPower(j - 2);
  }
}

double evenTermCovariance(std::int32_t j, std::int32_t l) {
  const std::int32_t c = j % 4;
  const std::int32_t d = l % 4;
  // Even terms are odd functions about 1/2 and odd terms are even ones, so a mixed pair has
  // covariance 0.
  if (c % 2 == 1 || d % 2 == 1) return 0.0;
  const std::int32_t logitFactors = (c == 2) + (d == 2);
  // Both means are zero, so the integral of the product is the covariance: j = 2 and l = 4 give
  // I(1, 1) = 0.5.
  return parityBasisIntegral((j + l - 4) / 2, logitFactors);
}

double oddTermCovariance(std::int32_t j, std::int32_t l) {
  const std::int32_t c = j % 4;
  const std::int32_t d = l % 4;
  if (c % 2 == 0 || d % 2 == 0) return 0.0;
  // Terms j mod 4 = 3 carry the logit; their means are I(h, 1).
  const std::int32_t qj = c == 3 ? 1 : 0;
  const std::int32_t ql = d == 3 ? 1 : 0;
  const std::int32_t e = (j + l - 2) / 2;
  return parityBasisIntegral(e, qj + ql) -
         parityBasisIntegral((j - 1) / 2, qj) * parityBasisIntegral((l - 1) / 2, ql);
}

// Only terms with odd j have a mean other than zero. Coefficients count from 0, terms from 1,
// hence a[j - 1]; k = 3 gives a[0] + 0.5 * a[2].
double metalogMean(std::int32_t k, const double* a) {
  if (a == nullptr) return kNaN;
  double sum = 0.0;
  for (std::int32_t j = 1; j <= k; ++j) {
    if (j % 4 == 1) sum += a[j - 1] * basisIntegralPower((j - 1) / 2);
    if (j % 4 == 3) sum += a[j - 1] * basisIntegralLog((j - 1) / 2);
  }
  return sum;
}

double metalogVariance(std::int32_t k, const double* a) {
  if (a == nullptr) return kNaN;
  double sum = 0.0;
  // Term 1 is the constant and adds no variance, so the sums start at 2, and at 3 for the odd
  // pairs. Each pair is visited once with j < l, which is why its covariance is doubled.
  for (std::int32_t j = 2; j <= k; ++j) sum += powInt(a[j - 1], 2) * basisTermVariance(j);
  for (std::int32_t j = 2; j < k; ++j)
    for (std::int32_t l = j + 1; l <= k; ++l)
      if (j % 2 == 0 && l % 2 == 0) sum += (2.0 * a[j - 1] * a[l - 1]) * evenTermCovariance(j, l);
  for (std::int32_t j = 3; j < k; ++j)
    for (std::int32_t l = j + 1; l <= k; ++l)
      if (j % 2 == 1 && l % 2 == 1) sum += (2.0 * a[j - 1] * a[l - 1]) * oddTermCovariance(j, l);
  return sum;
}

}  // namespace kelvo
