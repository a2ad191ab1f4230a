#include "kelvomod/model/workbook/FunctionPrefixes.h"

#include "kelvomod/model/workbook/FormulaQuotes.h"
#include "kelvomod/runtime/AsciiCase.h"

#include <cwctype>

namespace kelvo {
namespace {

constexpr std::wstring_view kPrefixes[] = {L"_xlfn.", L"_xlws.", L"_xlpm."};

bool isInsideName(wchar_t c) { return std::iswalnum(c) || c == L'_' || c == L'.' || c == L'\\'; }

// The length of the mark at the start of text, 0 for none.
std::size_t prefixAt(std::wstring_view text) {
  for (const std::wstring_view prefix : kPrefixes)
    if (text.size() >= prefix.size() &&
        equalsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix))
      return prefix.size();
  return 0;
}

}  // namespace

std::wstring withoutFunctionPrefix(std::wstring_view name) {
  while (const std::size_t length = prefixAt(name)) name.remove_prefix(length);
  return std::wstring(name);
}

std::wstring withoutFunctionPrefixes(std::wstring_view formula) {
  return rewrittenOutsideQuotes(formula,
                                [](std::wstring_view text, std::size_t i, const std::wstring& out) {
                                  if (!out.empty() && isInsideName(out.back())) return i;
                                  return i + prefixAt(text.substr(i));
                                });
}

}  // namespace kelvo
