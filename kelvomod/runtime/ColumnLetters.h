#pragma once
// Column numbers written as letters, in bijective base 26: 1 to 26 are A to
// Z, 27 is AA, 702 is ZZ, 703 is AAA. At most three letters are written and
// a three-letter column begins with A to Y, so the last column that has a
// text is YZZ (17602).

#include <cstdint>
#include <string>

namespace kelvo {

// Appends the letters of column c, the alphabet starting at firstLetter
// (L'a' for lower case, L'A' for upper case). False, with out untouched,
// for a column below 1 or beyond YZZ.
bool appendColumnLetters(std::int32_t c, wchar_t firstLetter, std::wstring& out);

}  // namespace kelvo
