#include "kelvomod/formula/ReferenceText.h"

#include "kelvomod/model/workbook/A1Reference.h"
#include "kelvomod/runtime/TextCase.h"

namespace kelvo {

bool cellRangeText(const CellLocation& location, std::wstring& out) {
  if (!formatA1Reference(location, out, false, true)) return false;
  out = foldAtoZ(out);
  return true;
}

std::wstring qualifiedReferenceName(std::int32_t book, std::int32_t sheet, std::wstring_view text) {
  std::wstring name = book != 0 ? L"b" + std::to_wstring(book) : std::wstring();
  name += L"s" + std::to_wstring(sheet) + L"!";
  name += text;
  return name;
}

}  // namespace kelvo
