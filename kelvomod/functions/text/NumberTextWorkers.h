#pragma once
// The texts of DOLLAR, FIXED and TEXT: fixed decimals with "$", "," and "."
// that do not follow the locale, and a number under a number format.

#include <string>

namespace kelvo {

// x rounded to decimals places (negative: tens, hundreds, ...), halves away
// from zero, written with "$", groups of three and "($...)" when negative.
std::wstring dollarText(double x, double decimals);
// The same as "-1,234.57", without the groups when noCommas.
std::wstring fixedText(double x, double decimals, bool noCommas);

// x under the number format text with the locale's separators; false when
// the format is invalid or the rendering failed.
bool formatNumberText(double x, const std::wstring& format, std::wstring& out);

}  // namespace kelvo
