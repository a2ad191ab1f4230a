/*
 * Keeps a table's arrays, its entry count and the parameter and support fields of the owning CDist
 * in step. setup fills everything once; later setParamCount resizes and setParams fills the new
 * arrays from a flat list, which getParams writes out in the same order. The shape fixed at
 * construction decides which parts of that list exist.
 */
#include "kelvomod/distributions/families/TableColumns.h"

#include <cstdint>
#include <new>

#include "kelvomod/numeric/NonFinite.h"

namespace kelvo {

namespace {

// The table size that a set-up takes for a size <= 0.
constexpr std::int32_t kDefaultTableSize = 4;

}  // namespace

void TableColumns::setup(CDist& dist, DistKind kind, double givenMin, double givenMax,
                         std::int32_t n, const double* givenValues, const double* givenSecond,
                         const Defaults& defaults) {
  dist.kind = kind;
  dist.isContinuous = true;
  dist.isDataDefined = true;
  dist.domainLower = -kInf;
  dist.domainUpper = kInf;
  // Room for the fixed parameters and one entry: 2 + 2 = 4 with max and values given, 1 + 1 = 2
  // with neither.
  dist.minParamCount = fixedParams() + (shape_.valuesGiven ? 2 : 1);
  if (n <= 0) {
    // A size the arrays cannot be read with: the whole default table.
    n = kDefaultTableSize;
    // The caller's arrays are dropped because they need not hold the default number of entries.
    givenValues = nullptr;
    givenSecond = nullptr;
  }
  // Without a values column the second column becomes the key array tested below.
  if (!shape_.valuesGiven) givenValues = nullptr;
  // A size whose parameter count an int cannot hold is no table to have.
  if (n > (INT32_MAX - fixedParams()) / paramsPerEntry() || !reallocate(n)) throw std::bad_alloc();
  const bool keyGiven = shape_.valuesGiven ? givenValues != nullptr : givenSecond != nullptr;
  min = keyGiven ? givenMin : defaults.min;
  max = keyGiven && shape_.maxGiven ? givenMax : defaults.max;
  for (std::int32_t i = 1; i <= n; ++i) {
    if (values) values[i] = givenValues ? givenValues[i - 1] : defaults.value(i);
    second[i] = givenSecond ? givenSecond[i - 1] : defaults.second(i);
  }
  dist.paramCount = paramCountFor(n);
  dist.supportLower = min;
  dist.supportUpper = max;
}

std::int32_t TableColumns::paramCountFor(std::int32_t n) const {
  return n * paramsPerEntry() + fixedParams();
}

std::int32_t TableColumns::sizeFor(std::int32_t k) const {
  // With two fixed parameters and two per entry, k = 7 holds (7 - 2) / 2 = 2 entries, and the odd
  // one is lost.
  return (k - fixedParams()) / paramsPerEntry();
}

bool TableColumns::sized(const CDist& dist) const {
  return count > 0 && second && (values || !shape_.valuesGiven) &&
         dist.paramCount == paramCountFor(count) && dist.paramCount >= dist.minParamCount;
}

bool TableColumns::reallocate(std::int32_t n) {
  // Both arrays are obtained before any member changes, so a failure leaves the old table whole.
  ZeroedDoubles freshSecond = zeroedEntries(n);
  ZeroedDoubles freshValues = shape_.valuesGiven ? zeroedEntries(n) : nullptr;
  if (!freshSecond || (shape_.valuesGiven && !freshValues)) return false;
  second = std::move(freshSecond);
  values = std::move(freshValues);
  count = n;
  return true;
}

std::int32_t TableColumns::setParamCount(CDist& dist, std::int32_t k) {
  if (k < dist.minParamCount) return dist.minParamCount;
  if (k == dist.paramCount) return dist.paramCount;
  const std::int32_t n = sizeFor(k);
  if (!reallocate(n)) return dist.paramCount;
  // Recomputed from n, not copied from k: a k of 7 as above is stored as 6.
  dist.paramCount = paramCountFor(n);
  return dist.paramCount;
}

void TableColumns::getParams(const CDist& dist, double* dst) const {
  if (!dst || count <= 0 || dist.paramCount != paramCountFor(count)) return;
  *dst++ = min;
  if (shape_.maxGiven) *dst++ = max;
  if (values)
    for (std::int32_t i = 1; i <= count; ++i) *dst++ = values[i];
  for (std::int32_t i = 1; i <= count; ++i) *dst++ = second[i];
}

bool TableColumns::setParams(CDist& dist, const double* src) {
  if (!src || dist.paramCount < dist.minParamCount) return false;
  // paramCount may have been changed without the table; the arrays must fit before the copy below.
  if (dist.paramCount > 0 && dist.paramCount != paramCountFor(count)) {
    const std::int32_t n = sizeFor(dist.paramCount);
    if (!reallocate(n)) return false;
    dist.paramCount = paramCountFor(n);
  }
  // The source must hold paramCount doubles. When max is not a parameter, it keeps its earlier
  // value here.
  min = *src++;
  if (shape_.maxGiven) max = *src++;
  if (values)
    for (std::int32_t i = 1; i <= count; ++i) values[i] = *src++;
  for (std::int32_t i = 1; i <= count; ++i) second[i] = *src++;
  dist.supportLower = min;
  dist.supportUpper = max;
  return true;
}

void TableColumns::lowerBounds(double* out) const {
  if (!out) return;
  *out++ = -kInf;
  if (shape_.maxGiven) *out++ = -kInf;
  // Values are bounded by the current min, so this entry changes with the parameters.
  if (shape_.valuesGiven) *out++ = min;
  *out = 0.0;
}

void TableColumns::upperBounds(double* out) const {
  if (!out) return;
  *out++ = kInf;
  if (shape_.maxGiven) *out++ = kInf;
  // The matching upper end is the current max.
  if (shape_.valuesGiven) *out++ = max;
  *out = shape_.greatestOfSecond;
}

}  // namespace kelvo
