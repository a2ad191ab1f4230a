#include "kelvomod/model/workbook/ShownFormula.h"

#include "kelvomod/model/workbook/FunctionPrefixes.h"
#include "kelvomod/model/workbook/NumberLiterals.h"

namespace kelvo {

std::wstring shownFormula(std::wstring_view stored) {
  return withLongNumbersShortened(withoutFunctionPrefixes(stored));
}

}  // namespace kelvo
