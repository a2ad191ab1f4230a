#pragma once
// In-place edits of interpreter texts: removing blanks, replacing a piece
// ignoring case, stripping enclosing quotes and trimming white space. None
// of them records an error.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelvo {

// The texts reworked in place are limited to this many characters, the
// terminator of the original work buffers included: at most 32,767 characters
// of text.
inline constexpr std::size_t kWorkBufferLength = 32768;

// Removes every space (U+0020). Only the first 32,767 characters are kept;
// a longer text is cut to what remains of them.
void removeBlanks(std::wstring& text);

// Replaces the first occurrence of find, ignoring the case of A to Z, at or
// after *position (0 when position is null) with replacement, and then sets
// *position to the index just after the replacement. False, with text and
// position unchanged, when there is no match, when the start lies outside
// the text, or when the text, find or the result would be longer than
// 32,767 characters.
bool replaceInText(std::wstring& text, std::wstring_view find, std::wstring_view replacement,
                   std::int32_t* position = nullptr);

// Removes a double quote (or, unless doubleOnly, a single quote) at each
// end, the two ends independently. True when a quote was removed; an empty
// text gives false.
bool stripQuotes(std::wstring& text, bool doubleOnly);

// Removes spaces, tabs, line feeds and carriage returns at both ends.
void trimWhitespace(std::wstring& text);

}  // namespace kelvo
