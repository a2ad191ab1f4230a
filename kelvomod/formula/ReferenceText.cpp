/*
 * Spells references as text, folding a cell range to lower case and prefixing a text with its book
 * and sheet numbers.
 */
#include "kelvomod/formula/ReferenceText.h"

#include "kelvomod/model/workbook/A1Reference.h"
#include "kelvomod/runtime/DecimalText.h"
#include "kelvomod/runtime/TextCase.h"

namespace kelvo {

bool cellRangeText(const CellLocation& location, std::wstring& out) {
  if (!formatA1Reference(location, out, false, true)) return false;
  out = foldAtoZ(out);
  return true;
}

std::wstring qualifiedReferenceName(std::int32_t book, std::int32_t sheet, std::wstring_view text) {
  std::wstring name;
  name.reserve(text.size() + 16);
  // Book 2, sheet 3 and "a1" give "b2s3!a1"; book 0 gives "s3!a1".
  if (book != 0) {
    name += L'b';
    appendDecimal(book, name);
  }
  name += L's';
  appendDecimal(sheet, name);
  name += L'!';
  name += text;
  return name;
}

}  // namespace kelvo
