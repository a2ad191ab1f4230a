#pragma once
// Conversion between the library's wide text (code points) and UTF-16, for
// callers that hold their text as UTF-16 code units.

#include <string>
#include <string_view>

namespace Vexaro {

// Code points above U+FFFF become surrogate pairs; every other value,
// a lone surrogate included, becomes one unit of its low 16 bits.
std::u16string toUtf16(std::wstring_view text);

// The units up to the terminating NUL: a high surrogate followed by a low one
// joins into one code point; a lone surrogate is kept as it is. A null
// pointer gives the empty text.
std::wstring fromUtf16(const char16_t* text);

}  // namespace Vexaro
