#pragma once
// The value of a loop's "=" word: a decimal number, else a date text of the
// user's locale as its date serial.

#include <string>

namespace kelvo {

// True, with the number, when the whole text is a finite decimal number.
bool parseWholeDecimal(const std::wstring& text, double& number);
// True when the whole text is a finite decimal number; otherwise number is
// the text's date serial (0 when it is no date) and the result tells
// whether that serial lies in 1..2958465.
bool parseNumberOrDate(const std::wstring& text, double& number);

}  // namespace kelvo
