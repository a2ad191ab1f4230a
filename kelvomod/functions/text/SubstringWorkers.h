#pragma once
// The text work of the substring and search functions, on plain texts and
// whole numbers. Positions count characters from 1.

#include <cstdint>
#include <optional>
#include <string>

namespace kelvo {

// Keep the first (last) n characters, the whole text when it is shorter.
// False for n < 0.
bool leftText(std::wstring& text, std::int32_t n);
bool rightText(std::wstring& text, std::int32_t n);

// Keep the n characters from position start on (fewer when the text ends
// first; none when start lies beyond it). False for start < 1 or n < 0.
bool midText(std::wstring& text, std::int32_t start, std::int32_t n);

// The old text with n characters from position start on replaced by the new
// one; a start beyond the end appends. False for n < 0, start < 1 and a
// result of 32,768 or more characters.
bool replaceText(const std::wstring& old, std::int32_t start, std::int32_t n,
                 const std::wstring& replacement, std::wstring& out);

// The position of the first occurrence of find in within at or after
// position start, compared exactly (searchText: ignoring the case of A to
// Z, and reading a find text with "*" or "?" as a wildcard pattern, "~"
// escaping); an empty find is found at start. NaN when there is none, and for a
// start below 1 or beyond within's last character.
double findText(const std::wstring& find, const std::wstring& within, std::int32_t start);
double searchText(const std::wstring& find, const std::wstring& within, std::int32_t start);

// The text with the occurrences of old (found from the left, never
// overlapping) replaced by the replacement: every one without an instance,
// else only the instance-th (the text unchanged when there are fewer). An
// empty old text has no occurrences, except that an instance puts the
// replacement in front of the text. False for an instance below 1 and a
// result of 32,768 or more characters.
bool substituteText(const std::wstring& text, const std::wstring& old,
                    const std::wstring& replacement, std::optional<std::int32_t> instance,
                    std::wstring& out);

}  // namespace kelvo
