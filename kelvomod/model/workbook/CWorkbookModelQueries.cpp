// The questions the interpreter asks an attached workbook while it compiles
// and evaluates: pivot tables, the formulas and row flags behind the cell
// masks, formula texts, spills and pivot coverage, and fresh readings of
// data-table cells.
#include "kelvomod/model/workbook/CWorkbookModel.h"

#include "kelvomod/model/workbook/A1Reference.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/Value.h"

#include <cstdio>

namespace kelvo {
namespace {

// Longest name of an excluded list that is compared.
constexpr std::size_t kExcludedNameLimit = 31;

// Integers keep all their digits, while other numbers go through %g with six significant digits:
// 1234567 reads 1234567 as an integer cell but 1.23457e+06 as a number cell. A text cell without a
// text gives an empty string.
std::wstring gridCellText(const InlineCell& cell) {
  switch (cell.type) {
    case InlineCell::Type::text:
      return cell.text ? *cell.text : std::wstring();
    case InlineCell::Type::empty:
      return {};
    case InlineCell::Type::integer:
      return std::to_wstring(static_cast<long long>(cell.number));
    default: {
      wchar_t buffer[64];
      std::swprintf(buffer, 64, L"%g", cell.number);
      return buffer;
    }
  }
}

// Whether the formula names one of the comma-separated names (exact case).
bool namesExcluded(std::wstring_view formula, std::wstring_view excluded) {
  // Blanks separate names as commas do, so "Rate, Tax" holds the two names Rate and Tax. A name
  // counts wherever its characters occur in the formula, also inside a longer word: Tax is found
  // in =TaxBase*2. Names over the length limit are passed over.
  std::size_t i = 0;
  while (i < excluded.size()) {
    while (i < excluded.size() && (excluded[i] == L',' || excluded[i] == L' ')) ++i;
    const std::size_t start = i;
    while (i < excluded.size() && excluded[i] != L',' && excluded[i] != L' ') ++i;
    const std::wstring_view name = excluded.substr(start, i - start);
    if (!name.empty() && name.size() <= kExcludedNameLimit &&
        formula.find(name) != std::wstring_view::npos)
      return true;
  }
  return false;
}

}  // namespace

bool CWorkbookModel::readTextGrid(WorkbookHostRange& range, TextGrid& grid) {
  // Emptied first, so that a failed read leaves the caller an empty grid and not an earlier one.
  grid = TextGrid();
  InlineGrid values;
  if (!range.getValues(values) || !values.isWellFormed()) return false;
  TextGrid texts(values.rows, values.columns);
  for (std::int32_t r = 0; r < values.rows; ++r)
    for (std::int32_t c = 0; c < values.columns; ++c)
      texts.at(r, c) = gridCellText(values.at(r, c));
  grid = std::move(texts);
  return true;
}

// Fills a record of its own step by step and adds it to pivotTables only at the end, so a failure
// at any step drops the partial record and leaves the list alone. The pointer returned belongs to
// the model.
PivotTable* CWorkbookModel::loadPivotTable(const CellLocation& location) {
  if (!location.isValid() || !host_) return nullptr;
  auto pivot = std::make_unique<PivotTable>();
  const HostRect rect = HostRect::fromLocation(location);
  std::unique_ptr<WorkbookHostRange> rowLabels, columnLabels, dataBody, wholeTable;
  // The order of this chain matters: the item request passes the column and row counts of the
  // pivot, so the fields are read before it, and the ranges must have been fetched before their
  // labels and rectangle can be read. The item lists must match the field lists in length, one
  // entry for each field.
  if (!host_->getPivotFields(rect, pivot->columnFields, pivot->rowFields) ||
      !host_->getPivotItems(rect, pivot->colCount(), pivot->columnItems, pivot->rowCount(),
                            pivot->rowItems) ||
      pivot->columnItems.size() != pivot->columnFields.size() ||
      pivot->rowItems.size() != pivot->rowFields.size() ||
      !host_->getPivotRanges(rect, rowLabels, columnLabels, dataBody, wholeTable) || !rowLabels ||
      !columnLabels || !dataBody || !wholeTable || !readTextGrid(*rowLabels, pivot->rowLabels) ||
      !readTextGrid(*columnLabels, pivot->columnLabels) ||
      !host_->getPivotName(rect, pivot->name) || !rangeLocation(*wholeTable, pivot->location, true))
    return nullptr;
  InlineGrid values;
  if (!dataBody->getValues(values) || !values.isWellFormed()) return nullptr;
  pivot->dataRows = values.rows;
  pivot->dataColumns = values.columns;
  // Widened before multiplying, so that the product is not computed in 32 bits.
  pivot->data.reserve(static_cast<std::size_t>(values.rows) *
                      static_cast<std::size_t>(values.columns));
  for (std::int32_t r = 0; r < values.rows; ++r)
    for (std::int32_t c = 0; c < values.columns; ++c) {
      const InlineCell& cell = values.at(r, c);
      const bool numeric =
          cell.type == InlineCell::Type::integer || cell.type == InlineCell::Type::number;
      // Cells are stored row by row: with 3 columns, the cell at r 1 and c 2 lands at index 5. A
      // text, empty or other non-numeric cell still takes its place as 0, which keeps the later
      // positions right.
      pivot->data.push_back(numeric ? cell.number : 0.0);
    }
  if (!pivot->compact()) return nullptr;
  pivotTables.push_back(std::move(pivot));
  return pivotTables.back().get();
}

// Looks first at the rectangles of the loaded tables, which costs no host call, then asks the host
// for a name. A null result with worthLoading set means that the caller may go on to
// loadPivotTable.
PivotTable* CWorkbookModel::findPivotTable(const CellLocation& location, bool& worthLoading) {
  worthLoading = false;
  if (!location.isValid()) return nullptr;
  worthLoading = true;
  // With nothing loaded the host is not asked, so worthLoading stays true here without any proof
  // that a pivot table is there.
  if (pivotTables.empty()) return nullptr;
  for (const auto& pivot : pivotTables)
    if (location.isInside(pivot->location)) return pivot.get();
  std::wstring name;
  if (!host_ || !host_->getPivotName(HostRect::fromLocation(location), name)) {
    worthLoading = false;
    return nullptr;
  }
  // Catches a loaded table whose recorded rectangle does not cover the location although the host
  // gives its name there. If no name matches, worthLoading remains true.
  for (const auto& pivot : pivotTables)
    if (pivot->name == name) return pivot.get();
  return nullptr;
}

bool CWorkbookModel::isInPivotTable(const CellLocation& location) {
  if (!location.isValid()) return false;
  for (const auto& pivot : pivotTables)
    if (location.isInside(pivot->location)) return true;
  // The name itself is not used; that the host can give one is the answer.
  std::wstring name;
  return host_ && host_->getPivotName(HostRect::fromLocation(location), name);
}

bool CWorkbookModel::hasSpill(const CellLocation& location) {
  if (!host_) return false;
  const std::unique_ptr<WorkbookHostRange> range = rangeAt(location);
  return range && range->hasSpill();
}

bool CWorkbookModel::readFormulasOfRanges(std::int32_t, RangeList<CellLocation>& ranges,
                                          std::vector<std::optional<std::wstring>>& texts) {
  // Stays false when the list has no valid first location, so such a call returns false without
  // recording an error.
  bool read = false;
  // Runs on across the ranges: after a first range of 2 rows and 3 columns has filled entries 0 to
  // 5, the second starts at 6. A failure in a later range leaves the entries of the earlier ones
  // filled.
  std::size_t next = 0;
  for (const CellLocation* location = ranges.first(); location && location->isValid();
       location = ranges.next()) {
    std::unique_ptr<WorkbookHostRange> range = host_ ? rangeAt(*location) : nullptr;
    InlineGrid formulas;
    read = range && range->getFormulas(formulas) && formulas.isWellFormed();
    if (!read) {
      if (context_) context_->setError(kErrorSpecialFunction);
      return false;
    }
    for (std::int32_t r = 0; r < formulas.rows; ++r)
      for (std::int32_t c = 0; c < formulas.columns; ++c, ++next) {
        // texts grows as needed but is never shortened, so entries beyond the last cell read keep
        // what the caller had in them.
        if (next >= texts.size()) texts.resize(next + 1);
        const InlineCell& cell = formulas.at(r, c);
        // Cleared before the test, so that a reused vector does not show an old formula for a cell
        // without one.
        texts[next].reset();
        if (cell.type == InlineCell::Type::text && cell.text) texts[next] = *cell.text;
      }
  }
  return read;
}

bool CWorkbookModel::readRowFlags(CellLocation& location) {
  // The caller has to size the mask's row flags beforehand; an empty list is refused here.
  if (!location.mask || location.mask->rowFlags.empty() || !host_) return false;
  const std::unique_ptr<WorkbookHostRange> range = rangeAt(location);
  InlineGrid flags;
  // Three row counts must agree before a flag is written: the grid's, the location's and the
  // mask's. Rows 5 to 9 need 5 of each, and a mismatch leaves the mask unchanged.
  if (!range || !range->getRowFlags(flags) || flags.rows != location.lastRow - location.row + 1 ||
      flags.rows != static_cast<std::int32_t>(location.mask->rowFlags.size()))
    return false;
  // The first column of the grid decides for the whole row, and a grid without columns sets the
  // flags to 0.
  for (std::int32_t r = 0; r < flags.rows; ++r)
    location.mask->rowFlags[static_cast<std::size_t>(r)] =
        flags.columns > 0 && flags.at(r, 0).number != 0 ? 1 : 0;
  return true;
}

bool CWorkbookModel::readFormulaText(const CellLocation& location, std::wstring& formula) {
  std::wstring a1;
  std::unique_ptr<WorkbookHostRange> range;
  std::wstring text;
  // The checks run from left to right, so the host is asked only for a known book and a location
  // that has an A1 text. The pending-error test comes last to catch an error recorded during the
  // read; formula is then left unchanged.
  if (!host_ || !findBook(location.book) || !formatA1Reference(location, a1, false, true) ||
      !host_->getSheetRange(location.book, location.sheet, a1, range) || !range ||
      !range->getFormulaText(text) || errorPending())
    return false;
  formula = std::move(text);
  return true;
}

// Fetches formula and value before changing the symbol, so a failed host read leaves it as it was.
// A later false, for an excluded name or a pending error, comes after the value and the array mark
// have been renewed.
bool CWorkbookModel::refreshSymbol(Symbol& symbol, const wchar_t* excluded) {
  const CellLocation* location = symbol.value.location.get();
  std::wstring a1;
  std::unique_ptr<WorkbookHostRange> range;
  std::wstring formula;
  InlineCell cell;
  if (!host_ || !location || !findBook(location->book) ||
      !formatA1Reference(*location, a1, false, true) ||
      !host_->getSheetRange(location->book, location->sheet, a1, range) || !range ||
      !range->getFormulaText(formula) || !range->getValue(cell))
    return false;
  // location points into symbol.value, which is written here, so its uses all come before this
  // line.
  cellToValue(cell, symbol.value, false);
  symbol.setArrayFormula(range->hasArrayFormula() ? 1 : 0);
  if (isFormulaText(formula, nullptr)) {
    if (excluded && namesExcluded(formula, excluded)) return false;
    // A symbol that had no formula so far has no code block yet, and the text needs one to be
    // stored in.
    if (!symbol.definition) symbol.definition = std::make_unique<CodeBlock>();
    symbol.definition->formulaText = withoutEtaPrefix(std::move(formula));
  }
  return !errorPending();
}

// Ignores its arguments and leaves result untouched; without a context the false return is the
// only sign.
bool CWorkbookModel::evaluateInHost(std::int32_t, std::int32_t, std::int32_t, Value**, Value&) {
  if (context_) context_->setError(kErrorSpecialFunction);
  return false;
}

}  // namespace kelvo
