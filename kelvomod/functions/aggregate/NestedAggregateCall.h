#pragma once
// Whether a cell's formula text calls a function: its name (any letter
// case, not part of a longer name) followed by "(", outside the quoted
// texts of the formula.

#include <string_view>

namespace kelvo {

bool formulaCallsFunction(std::wstring_view formula, std::wstring_view name);

}  // namespace kelvo
