#pragma once
// Text to double: an optional sign, digits that may be grouped by the
// locale's thousands separator, the locale's decimal separator with more
// digits, an optional exponent (e or E, optional sign, digits), and blanks
// around the whole. Groups after the first must have exactly three digits
// and may appear only before the decimal separator. Nothing else is
// accepted: no percent, currency, parentheses or trailing sign.

#include "platform/ole/ConversionStatus.h"
#include "platform/ole/Locale.h"

#include <string_view>

namespace platform::ole {

// Ok with the number in out; TypeMismatch when the text is no such number;
// Overflow when its magnitude exceeds the largest double. out is written only
// on Ok. Magnitudes below the smallest double read as 0.
ConversionStatus parseNumberText(std::wstring_view text, const Locale& locale, double& out);

}  // namespace platform::ole
