/*
 * Turns doubles into text in two styles, one left to printf and one put together by hand from
 * digits that std::to_chars has already rounded. Both answer NaN before any formatting, so its
 * sign cannot show. They share no state.
 */
#include "bridge/server/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Ambrell {
namespace {

constexpr int kGcvtDigits = 12;

}  // namespace

std::string shortNumberText(double value) {
  if (std::isnan(value)) return "nan";  // whatever its sign bit
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

void appendGcvtText(std::string& text, double value) {
  if (std::isnan(value) || std::isinf(value)) {
    text += std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf";
    return;
  }
  // d.ddddddddddde±xx: the rounded digits and the exponent after rounding.
  char scientific[32];
  const char* end = std::to_chars(scientific, scientific + sizeof scientific, std::fabs(value),
                                  std::chars_format::scientific, kGcvtDigits - 1)
                        .ptr;
  char digits[kGcvtDigits];
  digits[0] = scientific[0];
  std::memcpy(digits + 1, scientific + 2, kGcvtDigits - 1);
  int exponent = 0;
  // In the scientific text index 0 is the first digit, 1 the point, 2 to 12 the other digits, 13
  // the 'e' and 14 the sign. from_chars takes a minus but no plus, so a plus is stepped over.
  const char* exponentText = scientific + kGcvtDigits + 2;
  std::from_chars(exponentText + (*exponentText == '+'), end, exponent);

  char out[40];
  char* p = out;
  // Negative zero loses its sign and becomes "0.".
  if (std::signbit(value) && value != 0) *p++ = '-';
  // The exponent is the one after rounding: 999999999999.9 rounds up to 1e12, so it is written as
  // "1.e+012".
  const bool fixed = exponent >= -1 && exponent <= kGcvtDigits - 1;
  // Digits before the point, then the point, then the fraction.
  const int whole = fixed ? exponent + 1 : 1;
  if (whole == 0) *p++ = '0';
  p = std::copy_n(digits, whole, p);
  *p++ = '.';
  char* const point = p;
  p = std::copy_n(digits + whole, kGcvtDigits - whole, p);
  while (p > point && p[-1] == '0') --p;
  if (!fixed) {
    const int magnitude = std::abs(exponent);
    *p++ = 'e';
    *p++ = exponent < 0 ? '-' : '+';
    *p++ = static_cast<char>('0' + magnitude / 100);
    *p++ = static_cast<char>('0' + magnitude / 10 % 10);
    *p++ = static_cast<char>('0' + magnitude % 10);
  }
  text.append(out, p);
}

}  // namespace Ambrell
