#include "kelvomod/formula/ReferenceText.h"

#include "kelvomod/model/workbook/A1Reference.h"
#include "kelvomod/runtime/TextCase.h"

#include <charconv>

namespace kelvo {

bool cellRangeText(const CellLocation& location, std::wstring& out) {
  if (!formatA1Reference(location, out, false, true)) return false;
  out = foldAtoZ(out);
  return true;
}

namespace {

// The decimal digits of n; std::to_wstring goes through the C library's wide
// formatting, a cost on every reference compiled.
void appendDecimal(std::int32_t n, std::wstring& out) {
  char digits[12];
  const char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(static_cast<const char*>(digits), end);
}

}  // namespace

std::wstring qualifiedReferenceName(std::int32_t book, std::int32_t sheet, std::wstring_view text) {
  std::wstring name;
  name.reserve(text.size() + 16);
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
