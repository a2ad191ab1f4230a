/*
 * Passes workbook questions from the interpreter to linkedModel and answers them itself when none
 * is attached. Most operations are a null test and one call; output flags such as found and
 * external are cleared first, so that they are defined without a model as well. Three operations
 * do more: cellFormulas asks cell by cell, hiddenRows merges the answer into a mask, and
 * definedNameFormula tidies the text. primaryModel is not consulted here.
 */
#include "kelvomod/formula/CWorkbookLink.h"

#include "kelvomod/model/CWorkbookModel.h"
#include "kelvomod/runtime/CellLocation.h"

#include <string_view>

namespace kelvo {
namespace {

// The search resumes at the place of the cut, so directly adjoining occurrences are removed too.
// part must not be empty: an empty part would be found again at the same place without end.
void eraseAll(std::wstring& text, std::wstring_view part) {
  for (std::size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at))
    text.erase(at, part.size());
}

// The host writes newer functions and LAMBDA parameters with prefixes that
// the formula language does not know.
void dropHostPrefixes(std::wstring& formula) {
  // Tested before anything is erased, which works because a prefix stands in front of the name:
  // "_xlfn.LAMBDA(_xlpm.x,_xlpm.x+1)" contains LAMBDA( and becomes "LAMBDA(x,x+1)". Other formulas
  // keep their prefixes.
  if (formula.find(L"LAMBDA(") == std::wstring::npos) return;
  eraseAll(formula, L"_xlfn.");
  eraseAll(formula, L"_xlpm.");
}

}  // namespace

CWorkbookLink::CWorkbookLink() = default;

// Defined here, where CWorkbookModel is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete the model.
CWorkbookLink::~CWorkbookLink() = default;

bool CWorkbookLink::lookupHostFunction(const std::wstring& name, bool& known, bool& unresolved) {
  return linkedModel && linkedModel->lookupHostFunction(name, known, unresolved);
}

RangeTable* CWorkbookLink::readRangeTable(const CellLocation& location) {
  return linkedModel ? linkedModel->readRangeTable(location) : nullptr;
}

RangeTable* CWorkbookLink::findRangeTable(const CellLocation& location, bool& found) {
  found = false;
  return linkedModel ? linkedModel->findRangeTable(location, found) : nullptr;
}

std::int32_t CWorkbookLink::readRangeTexts(std::int32_t book, RangeList<CellLocation>& ranges,
                                           std::vector<std::wstring>& texts) {
  return linkedModel ? linkedModel->readRangeTexts(book, ranges, texts) : 0;
}

bool CWorkbookLink::cellFormulaText(const CellLocation& cell, std::wstring& text) {
  return linkedModel && linkedModel->cellFormulaText(cell, text);
}

bool CWorkbookLink::readCellFlags(CellLocation& location) {
  return linkedModel && linkedModel->readCellFlags(location);
}

bool CWorkbookLink::cellFormulas(const CellLocation& range,
                                 std::vector<std::optional<std::wstring>>& texts) {
  texts.clear();
  if (!linkedModel) return false;
  // Both bounds are inclusive. Rows 2 to 3 and columns 1 to 2 give four entries, in the order
  // (2,1), (2,2), (3,1), (3,2). A range whose last row or column lies before its first gives an
  // empty list and still returns true.
  for (std::int32_t r = range.row; r <= range.lastRow; ++r)
    for (std::int32_t c = range.column; c <= range.lastColumn; ++c) {
      CellLocation cell;
      // Starts from the whole range, so that the cell keeps its other fields, and then narrows
      // rows and columns to one.
      cell.assign(range);
      cell.row = cell.lastRow = r;
      cell.column = cell.lastColumn = static_cast<std::int16_t>(c);
      std::wstring text;
      // A cell without a formula still takes an entry, or the later texts would shift to the wrong
      // cells.
      if (linkedModel->cellFormulaText(cell, text)) texts.emplace_back(std::move(text));
      else texts.emplace_back();
    }
  return true;
}

bool CWorkbookLink::hiddenRows(CellLocation& location) {
  if (!linkedModel || !location.mask || location.mask->rowFlags.empty()) return false;
  std::vector<std::uint8_t> hidden;
  // The sizes are compared before any flag is written, so a refused answer leaves the mask as it
  // was.
  if (!linkedModel->rowsHidden(location, hidden) || hidden.size() != location.mask->rowFlags.size())
    return false;
  // Flags are only ever set, so rows already marked stay marked: flags 1,0,0 with hidden 0,0,1
  // become 1,0,1.
  for (std::size_t i = 0; i < hidden.size(); ++i)
    if (hidden[i] != 0) location.mask->rowFlags[i] = 1;
  return true;
}

bool CWorkbookLink::definedNameFormula(std::int32_t book, std::int32_t sheet, const std::wstring& name,
                                       std::wstring& text) {
  // The prefixes are dropped only from a formula the model did deliver.
  if (!linkedModel || !linkedModel->definedNameFormula(book, sheet, name, text)) return false;
  dropHostPrefixes(text);
  return true;
}

Symbol* CWorkbookLink::resolveReference(std::int32_t book, std::int32_t sheet, const std::wstring& text,
                                        bool& external, const wchar_t* suffix) {
  external = false;
  return linkedModel ? linkedModel->resolveReference(book, sheet, text, external, suffix) : nullptr;
}

Symbol* CWorkbookLink::cellSymbol(std::int32_t book, std::int32_t sheet, const std::wstring& a1Name) {
  return linkedModel ? linkedModel->cellSymbol(book, sheet, a1Name) : nullptr;
}

bool CWorkbookLink::refreshSymbol(Symbol& symbol, const wchar_t* excluded) {
  return linkedModel && linkedModel->refreshSymbol(symbol, excluded);
}

bool CWorkbookLink::isKnownRange(const CellLocation& location) {
  return linkedModel && linkedModel->isKnownRange(location);
}

std::int32_t CWorkbookLink::queryRange(const CellLocation& location) {
  return linkedModel ? linkedModel->queryRange(location) : 0;
}

std::int32_t CWorkbookLink::resolveIndirectName(std::int32_t book, const std::wstring& text,
                                                CellLocation& target) {
  return linkedModel ? linkedModel->resolveIndirectName(book, text, target) : 0;
}

bool CWorkbookLink::parseReferenceText(std::int32_t book, const std::wstring& text, CellLocation& target,
                                       bool flag) {
  return linkedModel && linkedModel->parseReferenceText(book, text, target, flag);
}

bool CWorkbookLink::callHostFunction(std::int32_t code, std::int32_t argumentCount, bool flag,
                                     Value** arguments, Value& result) {
  return linkedModel && linkedModel->callHostFunction(code, argumentCount, flag, arguments, result);
}

std::int32_t CWorkbookLink::readSymbolRange(Symbol* symbol, Value& out) {
  return linkedModel ? linkedModel->readSymbolRange(symbol, out) : 0;
}

// The model stays attached after its contents are released, so later operations still forward to
// it.
void CWorkbookLink::releaseModel() {
  if (linkedModel) linkedModel->releaseContents();
}

}  // namespace kelvo
