#include "kelvomod/model/workbook/FunctionPrefixes.h"

#include "kelvomod/formula/BuiltinNameTable.h"
#include "kelvomod/model/workbook/FormulaQuotes.h"
#include "kelvomod/runtime/AsciiCase.h"

#include <cwctype>

namespace kelvo {
namespace {

constexpr std::wstring_view kPrefixes[] = {L"_xlfn.", L"_xlws.", L"_xlpm."};
// Written by another spreadsheet program before a function it takes to be
// its own; dropped when the rest is a function of the table.
constexpr std::wstring_view kOtherProgramPrefix = L"_xlfngnumeric.";

bool isInsideName(wchar_t c) { return std::iswalnum(c) || c == L'_' || c == L'.' || c == L'\\'; }

bool startsWith(std::wstring_view text, std::wstring_view prefix) {
  return text.size() >= prefix.size() &&
         equalsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

// The name of the table that text starts with (up to the end of its name).
bool startsWithBuiltinName(std::wstring_view text) {
  std::size_t end = 0;
  while (end < text.size() && isInsideName(text[end])) ++end;
  BuiltinNameConditions conditions;
  conditions.hasWorkbookLink = true;
  conditions.applicationVersion = 16;
  return end > 0 && BuiltinNameTable::find(lowerAscii(text.substr(0, end)), conditions) != nullptr;
}

// The length of the mark at the start of text, 0 for none.
std::size_t prefixAt(std::wstring_view text) {
  if (startsWith(text, kOtherProgramPrefix) &&
      startsWithBuiltinName(text.substr(kOtherProgramPrefix.size())))
    return kOtherProgramPrefix.size();
  for (const std::wstring_view prefix : kPrefixes)
    if (startsWith(text, prefix)) return prefix.size();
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
