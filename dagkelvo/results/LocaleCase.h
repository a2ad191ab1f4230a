#pragma once
// Name comparison of the result pieces: characters upper-cased one by one
// through the global locale.

#include <cstdint>
#include <string>
#include <string_view>

namespace DAG::Kelvo {

std::wstring upperThroughLocale(std::wstring_view text);
bool sameIgnoringCase(std::wstring_view left, std::wstring_view right);
// A hash of the text's upper-cased characters, made without a copy of
// them: texts that are the same ignoring case hash alike.
std::uint32_t hashIgnoringCase(std::wstring_view text);

}  // namespace DAG::Kelvo
