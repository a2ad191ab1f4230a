#pragma once
// Name comparison of the result pieces: characters upper-cased one by one
// through the global locale.

#include <string>

namespace DAG::Kelvo {

std::wstring upperThroughLocale(const std::wstring& text);
bool sameIgnoringCase(const std::wstring& left, const std::wstring& right);

}  // namespace DAG::Kelvo
