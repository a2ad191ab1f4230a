#include "kelvomod/model/workbook/ShownFormula.h"

#include "kelvomod/model/workbook/FunctionPrefixes.h"
#include "kelvomod/model/workbook/NumberLiterals.h"

namespace kelvo {

bool showsAsStored(std::wstring_view stored) {
  return stored.find(L'_') == std::wstring_view::npos && !mayHoldLongNumbers(stored);
}

std::wstring shownFormula(std::wstring_view stored) {
  // Every prefix starts with "_", which most formulas do not hold.
  if (stored.find(L'_') == std::wstring_view::npos) return withLongNumbersShortened(stored);
  return withLongNumbersShortened(withoutFunctionPrefixes(stored));
}

}  // namespace kelvo
