#pragma once
// Numbers written and read as wide text in the C locale, with "." as the
// decimal point, whatever locale the process runs under.

#include <string>

namespace kelvo {

// The text of one formatting step of at most 63 characters: format with
// one or two double arguments.
std::wstring formatInCLocale(const wchar_t* format, double a);
std::wstring formatInCLocale(const wchar_t* format, double a, double b);

// The longest number at the start of text, as wcstod reads it (leading
// white space, sign, digits, point, exponent, hexadecimal constants, INF
// and NAN); *end is where it stops (text itself when nothing was read).
double readNumberInCLocale(const wchar_t* text, const wchar_t** end);

}  // namespace kelvo
