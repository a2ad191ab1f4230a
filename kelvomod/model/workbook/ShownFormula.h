#pragma once
// A cell formula of a workbook file as a spreadsheet shows it: without the
// marks the file stores before some names (FunctionPrefixes.h) and with its
// over-long number literals read as doubles (NumberLiterals.h). Both
// workbook paths, the library's calculation and the solver's model, read
// cell formulas through it.

#include <string>
#include <string_view>

namespace kelvo {

std::wstring shownFormula(std::wstring_view stored);
// True when the formula shows as it is stored for certain (it holds no
// mark and too few digits for a long number), so that shownFormula would
// only copy it.
bool showsAsStored(std::wstring_view stored);

}  // namespace kelvo
