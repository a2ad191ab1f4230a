#pragma once
// Locale-free reading of number texts: the whole text must be the number,
// with an optional leading minus sign, no blanks and no thousands separators.

#include <cstdint>
#include <optional>
#include <string_view>

namespace Vexaro {

// A decimal integer that fits 32 bits.
std::optional<std::int32_t> parseInteger(std::string_view text);
std::optional<std::int32_t> parseInteger(std::wstring_view text);

// A decimal real in fixed or exponent notation, or inf, infinity or nan in
// any letter case.
std::optional<double> parseNumber(std::string_view text);
std::optional<double> parseNumber(std::wstring_view text);

// A number text as the C library's strtod reads it in the C locale, the
// whole text consumed: leading blanks and a sign allowed, decimal or
// hexadecimal digits, inf, infinity and nan. A text below the smallest
// double gives the nearest double as strtod does (0 or a subnormal), one
// above the largest gives an infinity.
std::optional<double> parseCNumber(std::string_view text);

}  // namespace Vexaro
