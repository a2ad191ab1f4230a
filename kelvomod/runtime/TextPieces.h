#pragma once
// Cutting a text at every occurrence of a separator character.

#include <string>
#include <vector>

namespace kelvo {

// The pieces between separators, empty ones kept: "a..b" at '.' gives "a",
// "" and "b"; a text without the separator is one piece.
std::vector<std::wstring> cutAtEvery(const std::wstring& text, wchar_t separator);

}  // namespace kelvo
