/*
 * Stands between the interpreter and a workbook model: with linkedModel set, a call is passed on
 * and the model's answer returned; without it, the caller gets false, null or 0. The link keeps no
 * results itself, and nothing here sets linkedModel or primaryModel, so both come from outside.
 * cellFormulas builds on readRangeTexts by wrapping its one range in a list, readSymbolRange
 * answers 0 either way, and iterationInForce goes by primaryModel instead of linkedModel.
 */
#include "kelvomod/runtime/CWorkbookLink.h"

#include "kelvomod/model/workbook/CWorkbookModel.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Context.h"

namespace kelvo {

CWorkbookLink::CWorkbookLink() = default;

// Defined here, where CWorkbookModel is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete the model.
CWorkbookLink::~CWorkbookLink() = default;

// Without a model, known and unresolved keep the values the caller gave them; only the returned
// false is meaningful then.
bool CWorkbookLink::lookupHostFunction(const std::wstring& name, bool& known, bool& unresolved) {
  return linkedModel && linkedModel->isDefinedName(name, known, unresolved);
}

PivotTable* CWorkbookLink::readRangeTable(const CellLocation& location) {
  return linkedModel ? linkedModel->loadPivotTable(location) : nullptr;
}

PivotTable* CWorkbookLink::findRangeTable(const CellLocation& location, bool& found) {
  // Cleared first because without a model nothing else writes it, and the caller would read a
  // leftover value.
  found = false;
  return linkedModel ? linkedModel->findPivotTable(location, found) : nullptr;
}

// The book number is ignored; the ranges go to the model as given, and its bool becomes 1 or 0.
std::int32_t CWorkbookLink::readRangeTexts(std::int32_t, RangeList<CellLocation>& ranges,
                                           std::vector<std::optional<std::wstring>>& texts) {
  return linkedModel && linkedModel->readFormulasOfRanges(ranges.count(), ranges, texts) ? 1 : 0;
}

bool CWorkbookLink::cellFormulas(const CellLocation& range,
                                 std::vector<std::optional<std::wstring>>& texts) {
  texts.clear();
  if (!linkedModel) return false;
  RangeList<CellLocation> ranges;
  // The range is const, so the list gets a heap copy. The outcome is kept in read so that
  // clearOwned runs before returning, whether or not the read succeeded.
  auto* copy = new CellLocation();
  copy->assign(range);
  ranges.append(copy);
  const bool read = readRangeTexts(range.book, ranges, texts) != 0;
  ranges.clearOwned();
  return read;
}

bool CWorkbookLink::cellFormulaText(const CellLocation& cell, std::wstring& text) {
  return linkedModel && linkedModel->readFormulaText(cell, text);
}

bool CWorkbookLink::cellName(const CellLocation* cell, std::wstring& text) const {
  return linkedModel && linkedModel->locationText(cell, true, false, false, text);
}

bool CWorkbookLink::readCellFlags(CellLocation& location) {
  return linkedModel && linkedModel->readRowFlags(location);
}

bool CWorkbookLink::definedNameFormula(std::int32_t book, std::int32_t sheet,
                                       const std::wstring& name, std::wstring& text) {
  return linkedModel && linkedModel->readNameFormula(book, sheet, name, text);
}

Symbol* CWorkbookLink::resolveReference(std::int32_t book, std::int32_t sheet,
                                        const std::wstring& text, bool& found,
                                        const wchar_t* suffix) {
  found = false;
  return linkedModel ? linkedModel->resolveReference(book, sheet, text, &found, suffix) : nullptr;
}

Symbol* CWorkbookLink::resolveCell(std::int32_t sheet, std::int32_t row, std::int32_t column,
                                   bool& found, const wchar_t* suffix) {
  found = false;
  return linkedModel ? linkedModel->resolveCell(sheet, row, column, &found, suffix) : nullptr;
}

bool CWorkbookLink::readConstantCell(std::int32_t book, std::int32_t sheet,
                                     const std::wstring& text, Value& value) {
  return linkedModel && linkedModel->readConstantCell(book, sheet, text, value);
}

// Passing null for found means the caller cannot learn whether the symbol existed before this
// call.
Symbol* CWorkbookLink::cellSymbol(std::int32_t book, std::int32_t sheet,
                                  const std::wstring& a1Name) {
  return linkedModel ? linkedModel->resolveReference(book, sheet, a1Name, nullptr, nullptr)
                     : nullptr;
}

bool CWorkbookLink::refreshSymbol(Symbol& symbol, const wchar_t* excluded) {
  return linkedModel && linkedModel->refreshSymbol(symbol, excluded);
}

bool CWorkbookLink::isKnownRange(const CellLocation& location) {
  return linkedModel && linkedModel->isInPivotTable(location);
}

std::int32_t CWorkbookLink::queryRange(const CellLocation& location) {
  return linkedModel && linkedModel->hasSpill(location) ? 1 : 0;
}

std::int32_t CWorkbookLink::resolveIndirectName(std::int32_t book, const std::wstring& text,
                                                CellLocation& target) {
  return linkedModel && linkedModel->locateText(book, text, target) ? 1 : 0;
}

bool CWorkbookLink::parseReferenceText(std::int32_t book, const std::wstring& text,
                                       CellLocation& target, bool a1) {
  return linkedModel && linkedModel->parseReference(book, text, target, a1);
}

bool CWorkbookLink::callHostFunction(std::int32_t code, std::int32_t argumentCount, bool,
                                     Value** arguments, Value& result) {
  // The model serves no host function, whatever the book: book 0.
  return linkedModel && linkedModel->evaluateInHost(0, code, argumentCount, arguments, result);
}

std::int32_t CWorkbookLink::readSymbolRange(Symbol*, Value&) { return 0; }

// The model itself stays attached and owned, so later calls are still forwarded to it.
void CWorkbookLink::releaseModel() {
  if (linkedModel) linkedModel->releaseListCursors();
}

// An attached workbook replaces the context's settings as a whole: with iterativeCalculation 0,
// iteration is off even if the context has it on.
IterationSettings iterationInForce(const Context& context) {
  const CWorkbookModel* workbook = context.workbook ? context.workbook->primaryModel : nullptr;
  if (!workbook) return context.iteration;
  return {workbook->iterativeCalculation != 0, workbook->maxIterations, workbook->maxChange};
}

}  // namespace kelvo
