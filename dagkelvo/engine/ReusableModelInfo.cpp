#include "dagkelvo/engine/ReusableModelInfo.h"

#include <algorithm>
#include <string_view>

namespace DAG::Kelvo {

namespace {

// The characters at which a line ends, as regular expressions see them.
bool isReferenceLineTerminator(wchar_t c) {
  return c == L'\n' || c == L'\r' || c == L'\u2028' || c == L'\u2029';
}

}  // namespace

// Split by hand in one pass, so that a reference of any length splits
// without recursion.
ReusableModelInfo::ReusableModelInfo(const Vexaro::WString& reference) {
  if (std::any_of(reference.begin(), reference.end(), isReferenceLineTerminator)) return;
  const std::wstring_view text(reference);
  const std::size_t nameEnd = text.find_first_of(L":!");
  iName = Vexaro::WString(text.substr(0, nameEnd));
  if (nameEnd == std::wstring_view::npos) return;
  std::size_t worksheetMark = nameEnd;
  if (text[nameEnd] == L':') {
    worksheetMark = text.find(L'!', nameEnd + 1);
    iWorkbook = Vexaro::WString(text.substr(nameEnd + 1, worksheetMark - (nameEnd + 1)));
  }
  if (worksheetMark != std::wstring_view::npos) {
    iWorksheet = Vexaro::WString(text.substr(worksheetMark + 1));
  }
}

Vexaro::WString ReusableModelInfo::createInvokeModel() const {
  Vexaro::WString text = iName;
  if (!iWorkbook.empty()) text += L":" + iWorkbook;
  if (!iWorksheet.empty()) text += L"!" + iWorksheet;
  return text;
}

Vexaro::WString ReusableModelInfo::toString() const {
  return L"Name: " + iName + L"\n\tWorkbook: " + iWorkbook + L"\n\tWorksheet: " + iWorksheet +
         L"\n";
}

}  // namespace DAG::Kelvo
