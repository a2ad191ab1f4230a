#pragma once
// Source texts of constant values for the model writers: the literal name
// of an error value and the text of a constant by its value kind.

#include "kelvomod/runtime/ErrorValueCode.h"

#include <cstdint>
#include <string>

namespace kelvo {
class Value;
}

// "XE_OK", "XE_NULL", "XE_DIV0", "XE_VAL", "XE_REF", "XE_NAME", "XE_NUM",
// "XE_NA", "XE_CIRC"; every other code is "XE_NA".
std::wstring errorValueName(kelvo::ErrorValueCode code);

// Writes the source text of a constant into out: empty and missing give an
// empty text, a boolean "true" or "false" (NaN counts as true), an integer
// its truncation, a number its "%g" form, a text in double quotes as it is,
// a symbolic text its text (with the suffix when it spans several cells;
// flagOut then 1, else the payload's flag). An error value gives its
// literal name and false; any other kind leaves out unchanged and gives
// false. flagOut is 0 unless set for a symbolic text.
bool valueToConstantText(const kelvo::Value& value, std::wstring& out, std::uint8_t& flagOut,
                         const wchar_t* suffix);
