#pragma once
// A text as a formula writes it: in double quotes, each quote inside doubled.

#include <string>
#include <string_view>

namespace Corvane::DAG {

inline std::wstring formulaTextLiteral(std::wstring_view text) {
  std::wstring literal = L"\"";
  for (wchar_t c : text) literal += c == L'"' ? std::wstring(L"\"\"") : std::wstring(1, c);
  return literal + L"\"";
}

}  // namespace Corvane::DAG
