#pragma once
// The marks a workbook file stores some names with and a spreadsheet does
// not show: "_xlfn." before newer functions (with "_xlws." after it for
// some), "_xlpm." before the parameters of LET and LAMBDA, and
// "_xlfngnumeric.", which another spreadsheet program writes before a
// function it takes to be its own, when the rest names a function of the
// table (IFNA).

#include <string>
#include <string_view>

namespace kelvo {

// The name without the marks it starts with.
std::wstring withoutFunctionPrefix(std::wstring_view name);

// The formula with the marks taken from the start of every name outside its
// texts ("…") and quoted sheet names ('…'), as a spreadsheet shows it.
std::wstring withoutFunctionPrefixes(std::wstring_view formula);

}  // namespace kelvo
