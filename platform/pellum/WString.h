#pragma once
// The data library's text: a wide string with value semantics, compared
// exactly and case-sensitively, concatenated without separator.

#include <functional>
#include <string>
#include <string_view>

namespace Vexaro {

class WString : public std::wstring {
 public:
  WString() = default;
  WString(const wchar_t* text) : std::wstring(text ? text : L"") {}
  WString(const wchar_t* text, std::size_t length) : std::wstring(text, length) {}
  WString(std::wstring text) : std::wstring(std::move(text)) {}
  explicit WString(std::wstring_view text) : std::wstring(text) {}
};

}  // namespace Vexaro

template <>
struct std::hash<Vexaro::WString> : std::hash<std::wstring> {};
