/*
 * Reads and writes base 2, 8 and 16 forms as digit strings. The number readers check the range
 * first, print the number's decimal digits and hand them to the digit reader, which does the sign
 * handling for all of them. In the other direction a value should pass the range check before it
 * is written, and the padding step then works on the written digits.
 */
#include "kelvomod/functions/engineering/BaseDigits.h"

#include <cmath>
#include <cstddef>

#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

constexpr std::size_t kMostDigits = 10;
constexpr double kLargestBinaryForm = 1111111111;
constexpr double kLargestOctalForm = 7777777777;
constexpr double kSmallestInt32 = -2147483648.0;
constexpr double kLargestInt32 = 2147483647.0;

// base^10, the modulus of the two's complement over 10 digits.
std::int64_t tenDigitModulus(int base) {
  std::int64_t m = 1;
  for (std::size_t i = 0; i < kMostDigits; ++i) m *= base;
  return m;
}

int digitValue(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

bool isInt32(double x) { return x == std::trunc(x) && x >= kSmallestInt32 && x <= kLargestInt32; }

BaseReading notWellFormed() { return BaseReading{0, errorvalue::num}; }

}  // namespace

BaseReading readBaseDigits(const std::wstring& digits, int base, int negativeLead) {
  if (digits.size() > kMostDigits) return notWellFormed();
  std::int64_t value = 0;
  for (wchar_t c : digits) {
    const int d = digitValue(c);
    if (d < 0 || d >= base) return notWellFormed();
    // Cannot overflow: ten digits stay below 16^10 = 2^40.
    value = value * base + d;
  }
  // Binary 1111111111 accumulates to 1023, and 1023 - 1024 gives -1. An empty string skips this
  // and reads as 0.
  if (digits.size() == kMostDigits && digitValue(digits[0]) >= negativeLead)
    value -= tenDigitModulus(base);
  return BaseReading{value, 0};
}

BaseReading readBinaryNumber(double x) {
  // The negated comparison also refuses NaN. A negative number gets through here, but its printed
  // minus sign is no digit, so it ends as #NUM!.
  if (!(x <= kLargestBinaryForm) || !isInt32(x)) return notWellFormed();
  return readBaseDigits(std::to_wstring(static_cast<std::int64_t>(x)), 2, 1);
}

BaseReading readOctalNumber(double x, int negativeLead) {
  // The 32-bit check would not do here, since 7777777777 exceeds 2147483647.
  if (!(x >= 0 && x <= kLargestOctalForm) || x != std::trunc(x)) return notWellFormed();
  return readBaseDigits(std::to_wstring(static_cast<std::int64_t>(x)), 8, negativeLead);
}

BaseReading readHexadecimalValue(const Value& x, int negativeLead) {
  if (x.kind == kind::text) return readBaseDigits(x.text, 16, negativeLead);
  if (!isInt32(x.number)) return notWellFormed();
  return readBaseDigits(std::to_wstring(static_cast<std::int64_t>(x.number)), 16, negativeLead);
}

bool fitsBase(std::int64_t v, int base) {
  const std::int64_t half = tenDigitModulus(base) / 2;
  return v >= -half && v < half;
}

std::wstring writeBaseDigits(std::int64_t v, int base) {
  static constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
  const bool negative = v < 0;
  std::uint64_t u = static_cast<std::uint64_t>(negative ? v + tenDigitModulus(base) : v);
  std::wstring reversed;
  // Testing at the end lets zero still produce one digit, "0".
  do {
    reversed.push_back(kDigits[u % static_cast<std::uint64_t>(base)]);
    u /= static_cast<std::uint64_t>(base);
  } while (u != 0);
  if (negative) reversed.resize(kMostDigits, L'0');
  return std::wstring(reversed.rbegin(), reversed.rend());
}

ErrorValueCode padToPlaces(std::wstring& digits, bool negative, double places) {
  const double p = std::trunc(places);
  // Comes before the negative case, so bad places give #NUM! for negative values too; NaN fails
  // the comparison.
  if (!(p >= 1 && p <= static_cast<double>(kMostDigits))) return errorvalue::num;
  if (negative) return 0;
  const auto width = static_cast<std::size_t>(p);
  if (width < digits.size()) return errorvalue::num;
  // "101" with places 5.9 becomes "00101".
  digits.insert(0, width - digits.size(), L'0');
  return 0;
}

}  // namespace kelvo
