#include "kelvomod/runtime/NumberText.h"

#include "kelvomod/runtime/IsoTemporalText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <system_error>

namespace kelvo {
namespace {

// The double with bits 0x418FFFFFFFFFFF30, just below 2^26: above it the
// fixed form with 13 decimals would show more digits than the number holds.
constexpr double kLargestFixed = 67108863.99999845;
constexpr double kIntegerLimit = 2147483647.0;
// The digits of the short form ("%g") and the decimals of the fixed form.
constexpr int kShortDigits = 6;
constexpr int kFixedDecimals = 13;
// The significant digits of a number's value text, and the range of
// decimal exponents in which it is written without an exponent.
constexpr int kValueTextDigits = 15;
constexpr int kLowestPlainExponent = -5;
constexpr int kHighestPlainExponent = 14;

// Formats one finite double as printf does with the form's conversion
// ("%.*g", "%.*f" or "%.*e") and the precision; false when the text would
// not fit the limit.
bool formatDouble(std::chars_format form, int precision, double x, std::wstring& out) {
  char buffer[kNumberTextLength];
  const auto [end, error] =
      std::to_chars(buffer, buffer + kNumberTextLength - 1, x, form, precision);
  if (error != std::errc()) return false;
  out.assign(buffer, end);
  return true;
}

// Cuts the zeros at the end of the decimals, keeping the first decimal.
void cutTrailingZeros(std::wstring& text) {
  const std::size_t point = text.find(L'.');
  if (point == std::wstring::npos) return;
  while (text.size() > point + 2 && text.back() == L'0') text.pop_back();
}

// The decimal exponent of x once rounded to the value text's digits
// (9.999999999999999E+14 rounds to 1E+15, exponent 15).
int roundedDecimalExponent(double x) {
  std::wstring text;
  formatDouble(std::chars_format::scientific, kValueTextDigits - 1, x, text);
  const std::size_t e = text.find(L'e');
  return e == std::wstring::npos ? 0
                                 : static_cast<int>(std::wcstol(text.c_str() + e + 1, nullptr, 10));
}

// The fixed form with the decimals given, or the "%g" form when it would
// not fit the limit.
void writeFixed(int decimals, double x, std::wstring& out) {
  if (formatDouble(std::chars_format::fixed, decimals, x, out))
    cutTrailingZeros(out);
  else
    formatDouble(std::chars_format::general, kShortDigits, x, out);
}

}  // namespace

void numberToText(double x, std::wstring& out, bool fixedAllowed, std::int32_t precision) {
  if (std::isnan(x)) {
    out = L"nan";
  } else if (std::isinf(x)) {
    out = x > 0 ? L"inf" : L"-inf";
  } else if (x == std::trunc(x) && std::fabs(x) < kIntegerLimit) {
    char buffer[16];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int32_t>(x));
    out.assign(buffer, written.ptr);
  } else if (precision >= 0 && precision <= 15) {
    writeFixed(precision, x, out);
  } else if (std::fabs(x) > kLargestFixed || !fixedAllowed) {
    formatDouble(std::chars_format::general, kShortDigits, x, out);
  } else {
    writeFixed(kFixedDecimals, x, out);
  }
}

void numberToShortText(double x, std::wstring& out) {
  if (std::isfinite(x))
    formatDouble(std::chars_format::general, kShortDigits, x, out);
  else
    numberToText(x, out, false, -1);
}

void numberToValueText(double x, std::wstring& out) {
  if (!std::isfinite(x) || (x == std::trunc(x) && std::fabs(x) < kIntegerLimit)) {
    numberToText(x, out, true, -1);
    return;
  }
  const int exponent = roundedDecimalExponent(x);
  if (exponent < kLowestPlainExponent || exponent > kHighestPlainExponent) {
    // "%g" writes the exponent form below 1E-4 and from 1E+15 on.
    formatDouble(std::chars_format::general, kValueTextDigits, x, out);
    return;
  }
  // Plain: as many decimals as the 15 digits reach, trailing zeros cut.
  formatDouble(std::chars_format::fixed, kValueTextDigits - 1 - exponent, x, out);
  if (out.find(L'.') == std::wstring::npos) return;
  while (out.back() == L'0') out.pop_back();
  if (out.back() == L'.') out.pop_back();
}

bool formatByPrefix(ValueKind kind, double number, std::wstring& out) {
  switch (kind) {
    case kind::feelDate:
      return formatIsoDate(number, out);
    case kind::feelTime:
      return formatIsoTime(number, out);
    case kind::feelDateTime:
      return formatIsoDateTime(number, out);
    case kind::feelYearsMonths:
      return formatIsoDuration(true, number, out);
    case kind::feelDaysTime:
      return formatIsoDuration(false, number, out);
    default:
      return false;
  }
}

}  // namespace kelvo
