#pragma once
// Assertions shared by the numeric toolkit tests.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace kelvo::test {

// Passes when |actual - expected| <= tolerance * |expected| (or <= tolerance
// when expected is 0); both NaN, or equal infinities, also pass.
inline ::testing::AssertionResult relativelyNear(const char* actualText, const char* expectedText,
                                                 const char*, double actual, double expected,
                                                 double tolerance) {
  if (std::isnan(actual) && std::isnan(expected)) return ::testing::AssertionSuccess();
  if (actual == expected) return ::testing::AssertionSuccess();
  const double scale = expected == 0.0 ? 1.0 : std::fabs(expected);
  const double error = std::fabs(actual - expected) / scale;
  if (error <= tolerance) return ::testing::AssertionSuccess();
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, "%.17g vs %.17g: relative error %.3g above %.3g", actual,
                expected, error, tolerance);
  return ::testing::AssertionFailure()
         << actualText << " = " << expectedText << " failed: " << buffer;
}

// FNV-1a over the bit patterns of n values from next(): it changes with any
// bit of any value, so equal fingerprints show unchanged sequences.
template <typename Next>
std::uint64_t valuesFingerprint(int n, Next next) {
  std::uint64_t hash = 14695981039346656037ull;
  for (int i = 0; i < n; ++i) {
    const double value = next();
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int byte = 0; byte < 8; ++byte) {
      hash ^= (bits >> (8 * byte)) & 0xffu;
      hash *= 1099511628211ull;
    }
  }
  return hash;
}

}  // namespace kelvo::test

#define EXPECT_REL_NEAR(actual, expected, tolerance) \
  EXPECT_PRED_FORMAT3(::kelvo::test::relativelyNear, actual, expected, tolerance)
