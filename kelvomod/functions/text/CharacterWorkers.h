#pragma once
// The text work of the character and case functions, on plain texts and
// numbers. Case follows Unicode's simple (one character to one character)
// case mapping.

#include <cstdint>
#include <string>

namespace kelvo {

// The one-character text of a code from 1 to 255 (U+0001 to U+00FF); false
// for any other code.
bool charFromCode(std::int32_t code, std::wstring& out);

// Removes the control characters U+0000 to U+001F and U+007F to U+009F and
// keeps every other character.
void cleanText(std::wstring& text);

// The single-byte code (0 to 255) of the first character; NaN for an empty
// text and for a first character beyond U+00FF, which has no such code.
double codeOfFirstChar(const std::wstring& text);

// The simple upper-case (lower-case) mapping of a character: é becomes É,
// ß stays ß; a character without one is itself.
wchar_t upperCaseOf(wchar_t c);
wchar_t lowerCaseOf(wchar_t c);

// Upper case for the first character and for every character after a
// non-letter, lower case after a letter (O'Neil, 3Rd, Straße); letters are
// those of every script.
void properText(std::wstring& text);

// Leading and trailing spaces (U+0020) removed and every run of spaces
// inside cut to one. False, with the text unchanged, for a text of 32,768 or
// more characters.
bool trimText(std::wstring& text);

// The text repeated count times into out; zero times is the empty text.
// False for a negative count and for a result of 32,768 or more characters.
bool reptText(const std::wstring& text, std::int32_t count, std::wstring& out);

}  // namespace kelvo
