#pragma once
// The wildcard patterns of criteria and database conditions: "*" stands for
// any run of characters (the empty run too), "?" for one character, and
// "~" makes the character after it literal (~*, ~?, ~~). Letters A to Z
// match in either case. A "*" tries every text position, so *aab matches
// aaab and *a matches banana.

#include <cstddef>
#include <string_view>

namespace kelvo {

// Whether the whole text matches the pattern.
bool wildcardMatches(std::wstring_view text, std::wstring_view pattern);
// The same with every character compared by its code (no case folding).
bool wildcardMatchesExactCase(std::wstring_view text, std::wstring_view pattern);

// The first position at or after from where a part of the text matches
// the pattern (the SEARCH of a pattern); npos when there is none.
std::size_t wildcardFind(std::wstring_view text, std::wstring_view pattern, std::size_t from);

// 0 when the text matches the pattern; otherwise below or above 0 as the
// text orders against the pattern read as plain text (A to Z folded), so
// that a pattern without wildcards compares like text.
int wildcardCompare(std::wstring_view text, std::wstring_view pattern);

}  // namespace kelvo
