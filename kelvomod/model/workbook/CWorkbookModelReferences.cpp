// The workbook model's resolution of reference texts through its host:
// cells and ranges by their sheet-qualified keys, defined names, external
// workbooks, structured references, array blocks, data tables and spills.
#include "kelvomod/model/workbook/CWorkbookModel.h"

#include "kelvomod/model/workbook/A1Reference.h"
#include "kelvomod/model/workbook/FormulaQuotes.h"
#include "kelvomod/numeric/memory/HugePageBlock.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/CellSymbolIndex.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/ColumnLetters.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/DecimalText.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/TextEdit.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <algorithm>

namespace kelvo {
namespace {

constexpr DiagnosticType kExternalWorkbookReference = 4;
// The formula text of a cell without one.
const std::wstring kNoLinkFormula;
constexpr std::int32_t kHostWorksheetType = -4167;
constexpr std::int32_t kLinkMaxRow = 1048576;
constexpr std::int32_t kLinkMaxColumn = 16384;
// The A1 text of the last cell of a sheet, "XFD1048576", and longer for a
// position past it.
constexpr std::size_t kLongestCellText = 10;
// Ranges of more cells than this (16 whole columns) are not read: a whole
// sheet that the used range cannot cut would otherwise take every cell.
constexpr std::int64_t kMaxReadCells = std::int64_t{16} * kLinkMaxRow;

// The scratch grids keep their room for the next read up to this many
// cells each (a few megabytes): a larger grid's room is let go of with the
// resolution that read it.
constexpr std::size_t kKeptScratchCells = std::size_t{1} << 17;

std::int64_t linkCellCount(std::int64_t rows, std::int64_t columns) { return rows * columns; }

// Removes every occurrence of part, ignoring case.
void removeAllIgnoringCase(std::wstring& text, std::wstring_view part) {
  std::int32_t position = 0;
  while (replaceInText(text, part, L"", &position)) {
  }
}

bool isLambdaFormula(const std::wstring& formula) {
  for (const wchar_t* spelling : {L"LAMBDA(", L"lambda(", L"Lambda("})
    if (formula.find(spelling) != std::wstring::npos) return true;
  return false;
}

void setLinkFormula(Symbol& symbol, std::wstring formula) {
  if (!symbol.definition) symbol.definition = std::make_unique<CodeBlock>();
  symbol.definition->formulaText = std::move(formula);
}

bool hasLinkFormula(const Symbol& symbol) {
  return symbol.definition && symbol.definition->formulaText;
}

std::wstring linkSuffixText(const wchar_t* suffix) {
  return suffix ? std::wstring(suffix) : std::wstring();
}

void giveLinkLocation(Symbol& symbol, const CellLocation& location) {
  symbol.value.location = std::make_unique<CellLocation>();
  symbol.value.location->assign(location);
}

std::int64_t linkRowsOf(const CellLocation& l) { return std::int64_t{l.lastRow} - l.row + 1; }
std::int64_t linkColumnsOf(const CellLocation& l) {
  return std::int64_t{l.lastColumn} - l.column + 1;
}

bool linkGridFits(const InlineGrid& grid, const CellLocation& location) {
  return grid.isWellFormed() && grid.rows == linkRowsOf(location) &&
         grid.columns == linkColumnsOf(location);
}

// The A1 text of the cell at row and column (both from 1); false, with
// text untouched, for a position that has none.
bool writeCellText(std::int32_t row, std::int32_t column, std::wstring& text) {
  if (row < 1) return false;
  text.reserve(kLongestCellText);
  if (!appendColumnLetters(column, L'A', text)) return false;
  appendDecimal(row, text);
  return true;
}

// Whether two locations cover the same cells of the same sheet.
bool sameRectangle(const CellLocation& a, const CellLocation& b) {
  return a.book == b.book && a.sheet == b.sheet && a.row == b.row && a.column == b.column &&
         a.lastRow == b.lastRow && a.lastColumn == b.lastColumn;
}

// Lets go of a grid's room where it is larger than a scratch grid keeps.
void trimScratchGrid(InlineGrid& grid) {
  if (grid.cells.capacity() > kKeptScratchCells) grid.clear();
}

}  // namespace

// The state of one resolution, filled in by its steps in turn.
struct CWorkbookModel::Resolution {
  std::int32_t book = 0;   // the book the text was given in
  std::int32_t sheet = 0;  // the sheet the text is read on (0: none yet)
  std::wstring text;
  // The text is the location's A1 text, written only when a step needs it
  // (spellOut): a cell given by its position and read whole from the host
  // needs none.
  bool textOfLocation = false;
  bool* found = nullptr;
  const wchar_t* suffix = nullptr;
  bool isCellReference = false;  // the text parsed as a cell or range reference
  bool structured = false;       // the text was a structured reference
  std::int32_t sheetOfName = 0;  // the sheet a defined name of the text is looked up on
  std::int32_t bookIndex = 0;    // the book the range is read from
  WorkbookRecord* record = nullptr;
  std::wstring trimmedText;  // the A1 text of a reference cut to the used range
  CellLocation location;
  std::wstring key;  // the location's symbol key, once the location is known
  std::unique_ptr<WorkbookHostRange> range;
  // One cell read from the host without a range (range then stays null
  // until a block or a spill is read through it).
  bool cellRead = false;
  HostCellRead hostCell;
  // The range's contents: one cell, or the grid of a larger range (in the
  // model's scratch).
  bool single = false;
  InlineCell cell;
  // What the sheet lets the one cell be read as.
  const SheetRecord* sheetRecord = nullptr;
  bool spill = false;
  bool array = false;

  void markFound() const {
    if (found) *found = true;
  }
  void spellOut() {
    if (textOfLocation && text.empty()) writeCellText(location.row, location.column, text);
  }
};

// One resolution's use of the scratch grids: what they hold is not taken by
// a later resolution (the host's cells may change in between), and the room
// of a large grid is let go of.
class CWorkbookModel::ScratchUse {
 public:
  explicit ScratchUse(GridScratch& scratch) : scratch_(scratch) {}
  ~ScratchUse() {
    scratch_.held = scratch_.formulasRead = scratch_.valuesReleased = false;
    scratch_.formulaKinds.clear();
    trimScratchGrid(scratch_.values);
    trimScratchGrid(scratch_.formulas);
  }
  ScratchUse(const ScratchUse&) = delete;
  ScratchUse& operator=(const ScratchUse&) = delete;

 private:
  GridScratch& scratch_;
};

bool CWorkbookModel::readScratchValues(WorkbookHostRange& range, const CellLocation& at) {
  if (scratch_.held && !scratch_.valuesReleased && sameRectangle(scratch_.at, at)) return true;
  scratch_.held = scratch_.formulasRead = scratch_.valuesReleased = false;
  scratch_.formulaKinds.clear();
  if (!range.getValues(scratch_.values) || !linkGridFits(scratch_.values, at)) return false;
  scratch_.at.assign(at);
  scratch_.held = true;
  return true;
}

bool CWorkbookModel::readScratchFormulas(WorkbookHostRange& range, const CellLocation& at) {
  if (!scratch_.held || !sameRectangle(scratch_.at, at)) return false;
  if (scratch_.formulasRead) return true;
  if (!range.getFormulas(scratch_.formulas) || !linkGridFits(scratch_.formulas, at)) return false;
  if (!range.getFormulaKinds(scratch_.formulaKinds) ||
      scratch_.formulaKinds.size() != scratch_.formulas.cells.size())
    scratch_.formulaKinds.clear();
  scratch_.formulasRead = true;
  return true;
}

bool CWorkbookModel::scratchHoldsFormula(std::size_t cell) const {
  if (!scratch_.formulaKinds.empty()) return scratch_.formulaKinds[cell] != HostFormulaKind::none;
  const InlineCell& formula = scratch_.formulas.cells[cell];
  return formula.type == InlineCell::Type::text && formula.text &&
         isFormulaText(*formula.text, nullptr);
}

bool CWorkbookModel::scratchHoldsDataTable(std::size_t cell) const {
  if (!scratch_.formulaKinds.empty() &&
      scratch_.formulaKinds[cell] != HostFormulaKind::mayCallDataTable)
    return false;
  const InlineCell& formula = scratch_.formulas.cells[cell];
  return formula.type == InlineCell::Type::text && formula.text &&
         isDataTableFormula(*formula.text);
}

std::wstring CWorkbookModel::withoutEtaPrefix(std::wstring formula) {
  // Most formulas have no "_" at all, and so no prefix to look for.
  if (formula.find(L'_') != std::wstring::npos) removeAllIgnoringCase(formula, L"_xleta.");
  return formula;
}

bool CWorkbookModel::errorPending() const { return context_ && context_->threadErrorCount() > 0; }

std::wstring CWorkbookModel::locationKey(const CellLocation& location, const wchar_t* suffix) {
  std::wstring key;
  formatSheetQualifiedName(location, key);
  std::transform(key.begin(), key.end(), key.begin(), platform::ole::foldAscii);
  if (suffix) key += suffix;
  return key;
}

Symbol* CWorkbookModel::findOrMakeCellSymbol(const CellLocation& cell, bool& made) {
  made = false;
  if (CellSymbolIndex::positionOf(cell.book, cell.sheet, cell.row, cell.column) != 0)
    return symbols_->findOrMakeCell(cell.book, cell.sheet, cell.row, cell.column, made);
  return symbols_->findOrMake(locationKey(cell, nullptr), made);
}

std::unique_ptr<WorkbookHostRange> CWorkbookModel::rangeAt(const CellLocation& l) const {
  std::unique_ptr<WorkbookHostRange> range;
  host_->getRangeByRect(l.book, l.sheet, l.column, l.row, l.lastColumn, l.lastRow, range);
  return range;
}

bool CWorkbookModel::rangeLocation(WorkbookHostRange& range, CellLocation& location,
                                   bool map) const {
  HostRect rect;
  if (!range.getRect(rect)) return false;
  if (rect.book < 0 || rect.book > 255 || rect.sheet < 1 || rect.sheet > kMaxSheets ||
      rect.firstRow < 1 ||
      rect.lastRow > kLinkMaxRow || rect.firstColumn < 1 || rect.lastColumn > kLinkMaxColumn ||
      rect.lastRow < rect.firstRow || rect.lastColumn < rect.firstColumn)
    return false;
  location.set(rect.sheet, rect.firstRow, rect.firstColumn, rect.lastRow, rect.lastColumn,
               map && static_cast<std::uint32_t>(rect.book) == activeBook ? 0 : rect.book);
  return true;
}

// A reference text becomes the symbol of its cell or range, read through the
// host once and then found by its location key (or by its alias, for a text
// that is not a cell reference). The steps below run in this order; each one
// that can end the resolution says so by its result.
Symbol* CWorkbookModel::resolveReference(std::int32_t book, std::int32_t sheet,
                                         const std::wstring& text, bool* found,
                                         const wchar_t* suffix) {
  if (found) *found = false;
  if (!host_ || !symbols_) return nullptr;
  Resolution r;
  r.book = book;
  r.sheet = sheet;
  r.text = text;
  r.found = found;
  r.suffix = suffix;
  if (const std::optional<Symbol*> known = classifyReferenceText(r)) return *known;
  return resolveClassified(r);
}

// A cell of the active book, given by its position, is resolved as its A1
// text is (classifyReferenceText's steps taken from the position, without
// parsing the text); any other case takes the text's way.
Symbol* CWorkbookModel::resolveCell(std::int32_t sheet, std::int32_t row, std::int32_t column,
                                    bool* found, const wchar_t* suffix) {
  if (found) *found = false;
  if (!host_ || !symbols_) return nullptr;
  Resolution r;
  CellLocation& location = r.location;
  location.set(sheet, row, column, 0, 0, 0);
  const WorkbookRecord* record = findBook(0);
  const bool plainCell = row >= 1 && column >= 1 && record && record->index == activeBook &&
                         sheet >= 1 && sheet <= kMaxSheets && row <= kLinkMaxRow &&
                         column <= kLinkMaxColumn && !isNameArea(location);
  if (!plainCell) {
    std::wstring text;
    if (!writeCellText(row, column, text)) {
      context_->setError(kErrorRangeFailure, L"a cell without a place on its sheet");
      return nullptr;
    }
    return resolveReference(0, sheet, text, found, suffix);
  }
  r.sheet = sheet;
  r.textOfLocation = true;
  r.found = found;
  r.suffix = suffix;
  r.isCellReference = true;
  r.sheetOfName = sheet;
  return resolveClassified(r);
}

// The steps of a resolution after its text is classified.
Symbol* CWorkbookModel::resolveClassified(Resolution& r) {
  const ScratchUse scratchUse(scratch_);
  if (!findResolutionBook(r)) return nullptr;
  if (isExternalResolution(r)) return resolveExternalResolution(r);
  if (errorPending() || !r.record) return nullptr;
  openCellRange(r);
  if (!r.range && !r.cellRead) {
    if (const std::optional<Symbol*> named = openRangeByText(r)) return *named;
  }
  // A range whose symbol is made already is not read from the host again.
  if (r.location.isValid())
    if (Symbol* known = knownRangeSymbol(r)) return known;
  if (Symbol* view = columnViewSymbol(r)) return view;
  if (Symbol* cells = columnCellsSymbol(r)) return cells;
  if (!readRangeContents(r)) return nullptr;
  readCellKind(r);
  return rangeSymbol(r);
}

bool CWorkbookModel::readConstantCell(std::int32_t book, std::int32_t sheet,
                                      const std::wstring& text, Value& value) {
  if (!host_ || !symbols_ || errorPending()) return false;
  CellLocation location;
  if (!parseReference(book, text, location, true)) return false;
  if (location.sheet == 0) {
    if (isNameArea(location) || sheet <= 0) return false;
    location.sheet = static_cast<std::uint8_t>(sheet);
  }
  const bool oneCell = location.row == location.lastRow && location.column == location.lastColumn;
  if (!oneCell || !location.isValid() || location.book != 0) return false;
  const WorkbookRecord* record = findBook(0);
  const SheetRecord* sheetRecord = record ? record->sheet(location.sheet) : nullptr;
  if (!sheetRecord || findCellSymbol(location)) return false;
  HostCellRead cell;
  if (!host_->readCell(location.book, location.sheet, location.row, location.column, cell) ||
      !cell.formulaRead)
    return false;
  if ((sheetRecord->readSpills && cell.spill) ||
      (sheetRecord->readArrayFormulas && cell.arrayFormula))
    return false;
  cellToValue(cell.value, value, false);
  const InlineCell& formula = cell.formula;
  const std::wstring* formulaText =
      formula.type == InlineCell::Type::text && formula.text ? formula.text : nullptr;
  return (value.kind == kind::number || value.kind == kind::boolean) &&
         !(formulaText && isFormulaText(*formulaText, nullptr));
}

// Parses the text as a cell reference (taking its sheet, or the given one)
// or, failing that, looks it up by its alias key, which it leaves in
// aliasKey. The result is set when the resolution ends here: the text names
// the area of a defined name, or the alias is known.
std::optional<Symbol*> CWorkbookModel::classifyReferenceText(Resolution& r) {
  CellLocation& location = r.location;
  r.isCellReference = parseReference(r.book, r.text, location, true);
  if (r.isCellReference) {
    if (location.sheet > 0) {
      r.sheet = location.sheet;
    } else {
      if (isNameArea(location))
        return resolveDefinedName(r.book, r.sheet, r.text, r.found, r.suffix);
      if (r.sheet > 0) location.sheet = static_cast<std::uint8_t>(r.sheet);
    }
  } else {
    aliasKey = L"b" + std::to_wstring(r.book) + L"s" + std::to_wstring(r.sheet) + r.text +
               linkSuffixText(r.suffix);
    if (Symbol* known = symbols_->findAlias(aliasKey)) {
      r.markFound();
      return known;
    }
    location.init();
  }
  r.sheetOfName = r.sheet;
  r.bookIndex = r.isCellReference ? location.book : 0;
  return std::nullopt;
}

// Whether a defined name's area is exactly the location (rectangle and
// flags), so that the text is that name rather than a cell reference.
bool CWorkbookModel::isNameArea(const CellLocation& location) const {
  for (const auto& area : nameAreas)
    if (area->row == location.row && area->lastRow == location.lastRow &&
        area->column == location.column && area->lastColumn == location.lastColumn &&
        area->flags == location.flags)
      return true;
  return false;
}

// The record of the book the range is read from, when its index is one of
// the known books; false (error set) when such an index has no record.
bool CWorkbookModel::findResolutionBook(Resolution& r) {
  if (r.bookIndex > bookCount) return true;
  r.record = findBook(r.bookIndex);
  if (r.record) return true;
  Symbol* current = context_->currentSymbol();
  context_->setErrorAt(kErrorHostAccess, L"Workbook Index !",
                       current ? current->value.location.get() : nullptr);
  return false;
}

// Whether the text names another workbook that is not reached by its index
// (or is a web address).
bool CWorkbookModel::isExternalResolution(const Resolution& r) const {
  return (!context_->booksByIndex || !r.record || r.text.find(L"https:") != std::wstring::npos) &&
         isExternalBookReference(r.text);
}

// The symbol of another workbook's range, noted as a diagnostic of the run.
Symbol* CWorkbookModel::resolveExternalResolution(const Resolution& r) {
  context_->addDiagnostic(kExternalWorkbookReference, r.text.c_str(), context_->currentSymbol());
  const std::optional<std::wstring> requoted = requoteSheetPart(r.text);
  return resolveExternalReference(requoted ? *requoted : r.text, r.suffix);
}

// The range of a cell reference in the active book, cut to its sheet's used
// range when the sheet has one (trimmedText then holds the cut reference).
void CWorkbookModel::openCellRange(Resolution& r) {
  CellLocation& location = r.location;
  if (!location.isValid() || location.book != 0) return;
  // One cell is read whole from the host; the used range never cuts it.
  if (location.row == location.lastRow && location.column == location.lastColumn &&
      host_->readCell(location.book, location.sheet, location.row, location.column, r.hostCell)) {
    r.cellRead = true;
    return;
  }
  r.spellOut();
  r.range = rangeAt(location);
  const SheetRecord* sheetRecord = r.record->sheet(location.sheet);
  if (!sheetRecord || !sheetRecord->usedRange.isValid()) return;
  CellLocation used;
  used.assign(sheetRecord->usedRange);
  used.sheet = location.sheet;
  used.book = location.book;
  if (trimToUsedRange(location, used, context_->trimAllToUsedRange)) {
    formatA1Reference(location, r.trimmedText, false, true);
    r.range = rangeAt(location);
  }
}

// The range that the host finds for the text (as a structured reference,
// on the sheet, then in the active book). When it finds none the resolution
// ends with the defined name of the text, or with the unknown-name error
// (as the "#name?" symbol when the context asks for it).
std::optional<Symbol*> CWorkbookModel::openRangeByText(Resolution& r) {
  Symbol* current = context_->currentSymbol();
  const std::optional<std::wstring> requoted = requoteSheetPart(r.text);
  std::int32_t structuredSheet = r.sheet;
  const std::optional<std::wstring> structuredText = resolveStructuredReference(
      r.bookIndex, structuredSheet, current ? current->value.location.get() : nullptr, r.text);
  if (structuredText) {
    r.structured = true;
    r.sheet = structuredSheet;
  }
  const std::wstring sendText = structuredText           ? *structuredText
                                : requoted               ? *requoted
                                : !r.trimmedText.empty() ? r.trimmedText
                                                         : r.text;
  if (r.sheet > r.record->sheetCount()) {
    context_->setError(kErrorHostAccess, L"Worksheet Index !");
    return nullptr;
  }
  if (r.sheet > 0 && !host_->getSheetRange(r.bookIndex, r.sheet, sendText, r.range)) {
    r.range.reset();
    r.sheet = 0;
    r.location.sheet = 0;
  }
  if (!r.range && r.bookIndex == 0 && !isOwnSheetName(r)) host_->getRangeByText(sendText, r.range);
  if (r.range) return std::nullopt;
  if (Symbol* named = resolveDefinedName(r.bookIndex, r.sheetOfName, r.text, r.found, r.suffix)) {
    if (!r.isCellReference && !r.structured) symbols_->insertAlias(aliasKey, named);
    return named;
  }
  return unknownNameSymbol(r);
}

// The end of a text that names nothing: the unknown-name error, or the
// shared "#name?" symbol holding the #NAME? error value.
Symbol* CWorkbookModel::unknownNameSymbol(const Resolution& r) {
  if (!context_->unresolvedNamesAsNameError) {
    context_->setError(kErrorUnknownName, r.text.c_str());
    return nullptr;
  }
  if (Symbol* nameError = symbols_->find(L"#name?")) {
    r.markFound();
    return nameError;
  }
  Symbol* nameError = symbols_->findOrInsert(L"#name?");
  if (nameError) nameError->value.setError(errorvalue::name);
  return nameError;
}

// Reads the range's value or grid and, for a range found by its text, its
// location. False (error set) for a range too large to read, one the host
// cannot read, a grid that does not fit the location, or several areas.
bool CWorkbookModel::readRangeContents(Resolution& r) {
  if (r.cellRead) {
    r.single = true;
    r.cell = r.hostCell.value;
    return true;
  }
  CellLocation& location = r.location;
  WorkbookHostRange& range = *r.range;
  if (location.isValid() &&
      linkCellCount(linkRowsOf(location), linkColumnsOf(location)) > kMaxReadCells) {
    context_->setError(kErrorRangeFailure, r.text.c_str());
    return false;
  }
  r.single = range.isSingleCell();
  // A grid over a known location may be in the scratch already.
  InlineGrid& values = scratch_.values;
  bool read = false;
  if (r.single) {
    read = range.getValue(r.cell);
  } else if (location.isValid()) {
    read = readScratchValues(range, location);
  } else {
    scratch_.held = scratch_.valuesReleased = false;
    read = range.getValues(values);
  }
  bool failed =
      !read || (!r.single && (!values.isWellFormed() ||
                              linkCellCount(values.rows, values.columns) > kMaxReadCells));
  if (!failed && !location.isValid()) {
    if (!rangeLocation(range, location, true)) {
      failed = true;
    } else {
      r.sheet = location.sheet;
      if (range.isMultiArea()) {
        context_->setError(kErrorMultiAreaRange, r.text.c_str());
        return false;
      }
    }
  }
  if (!failed && !r.single && !linkGridFits(values, location)) failed = true;
  if (!failed && !r.single && !scratch_.held) {
    scratch_.at.assign(location);
    scratch_.held = true;
    scratch_.formulasRead = false;
    scratch_.formulaKinds.clear();
  }
  if (failed) context_->setError(kErrorRangeFailure, r.text.c_str());
  return !failed;
}

// The location's sheet record, and whether the one cell of the range is read
// as the anchor of a spill or as part of an array formula, as its sheet asks.
void CWorkbookModel::readCellKind(Resolution& r) {
  const WorkbookRecord* locationBook = findBook(r.location.book);
  r.sheetRecord = locationBook ? locationBook->sheet(r.location.sheet) : nullptr;
  const SheetRecord* sheetRecord = r.sheetRecord;
  r.spill = r.single && sheetRecord && sheetRecord->readSpills &&
            (r.cellRead ? r.hostCell.spill : r.range->hasSpill());
  r.array = r.single && sheetRecord && sheetRecord->readArrayFormulas &&
            (r.cellRead ? r.hostCell.arrayFormula : r.range->hasArrayFormula()) &&
            !isInTable(r.location) && !r.spill;
}

Symbol* CWorkbookModel::findCellSymbol(const CellLocation& cell) const {
  if (CellSymbolIndex::positionOf(cell.book, cell.sheet, cell.row, cell.column) != 0)
    return symbols_->findCell(cell.book, cell.sheet, cell.row, cell.column);
  return symbols_->find(locationKey(cell, nullptr));
}

Symbol* CWorkbookModel::knownRangeSymbol(Resolution& r) {
  const CellLocation& l = r.location;
  Symbol* existing = nullptr;
  if (!r.suffix && l.row == l.lastRow && l.column == l.lastColumn) {
    existing = findCellSymbol(l);
  } else {
    if (r.key.empty()) r.key = locationKey(l, r.suffix);
    existing = symbols_->find(r.key);
  }
  return existing ? takeKnownSymbol(r, *existing) : nullptr;
}

Symbol* CWorkbookModel::takeKnownSymbol(Resolution& r, Symbol& existing) {
  if (!r.isCellReference) existing.setAlias(r.text);
  r.markFound();
  if (r.structured) rewriteStructuredText(r.text, r.location);
  return &existing;
}

// The symbol of the range's location key: the one already known, or a new
// one holding the range's values and, unless the context reads the active
// sheet's formulas only, its formulas. A new symbol of a text that is not a
// cell reference is kept under the alias key too (not for a structured
// reference to the current row). Null (error set) when reading fails.
Symbol* CWorkbookModel::rangeSymbol(Resolution& r) {
  const CellLocation& location = r.location;
  const bool cacheable =
      !r.isCellReference && !(r.structured && (aliasKey.find(L"@") != std::wstring::npos ||
                                               aliasKey.find(L"#this row") != std::wstring::npos));
  // One search finds the range's symbol or makes it: one made before is
  // the known symbol, taken as a look-up takes it. A cell reference to one
  // cell is found by its position, its key written only for a new symbol.
  bool made = false;
  const bool oneCell = r.isCellReference && !r.suffix && location.row == location.lastRow &&
                       location.column == location.lastColumn;
  Symbol* symbol = nullptr;
  if (oneCell) {
    symbol = findOrMakeCellSymbol(location, made);
  } else {
    if (r.key.empty()) r.key = locationKey(location, r.suffix);
    symbol = symbols_->findOrMake(
        r.key, made, r.isCellReference ? std::wstring_view() : std::wstring_view(r.text));
  }
  if (!symbol) return nullptr;
  if (!made) return takeKnownSymbol(r, *symbol);
  giveLinkLocation(*symbol, location);
  if (cacheable) symbols_->insertAlias(aliasKey, symbol);

  const bool readFormulas =
      !context_->activeSheetFormulasOnly || (location.book == 0 && location.sheet == activeSheet);
  const bool read =
      r.single ? readCellSymbol(r, *symbol, readFormulas)
               : readGridCells(r, *symbol, readFormulas ? r.sheetRecord : nullptr);
  if (!read) {
    r.spellOut();
    context_->setError(kErrorRangeFailure, r.text.c_str());
    return nullptr;
  }
  if (r.structured) rewriteStructuredText(r.text, location);
  return symbol;
}

// The range is a cell reference to rows of one column of the active book;
// its symbol is made as rangeSymbol makes a packed range's symbol without
// formula cells, the numbers a view of the column's.
Symbol* CWorkbookModel::columnViewSymbol(Resolution& r) {
  const CellLocation& location = r.location;
  if (!r.isCellReference || r.structured || !r.range || !r.record || !location.isValid() ||
      location.book != 0 || location.column != location.lastColumn ||
      location.row == location.lastRow)
    return nullptr;
  const SheetRecord* sheet = r.record->sheet(location.sheet);
  const SheetColumnNumbers::Span* span = sheet ? columnSpan(location, *sheet) : nullptr;
  if (!span || !span->allNumbers(location.row, location.lastRow)) return nullptr;
  Symbol* symbol = symbols_->findOrInsert(r.key);
  if (!symbol) return nullptr;
  giveLinkLocation(*symbol, location);
  if (!symbol->value.makeNumberView(span->numbers, span->at(location.row),
                                    location.lastRow - location.row + 1))
    return nullptr;
  return symbol;
}

const SheetColumnNumbers::Span* CWorkbookModel::columnSpan(const CellLocation& location,
                                                           const SheetRecord& sheet) {
  if (const SheetColumnNumbers::Span* known =
          columnNumbers_.find(location.sheet, location.column, location.row, location.lastRow))
    return known;
  const std::int32_t lastUsed =
      sheet.usedRange.isValid() ? sheet.usedRange.lastRow : location.lastRow;
  const auto [first, last] = columnNumbers_.rowsToRead(location.sheet, location.column,
                                                       location.row, location.lastRow, lastUsed);
  CellLocation at;
  at.set(location.sheet, first, location.column, last, location.column, 0);
  const std::unique_ptr<WorkbookHostRange> range = rangeAt(at);
  if (!range || !readScratchValues(*range, at)) return nullptr;
  const InlineGrid& values = scratch_.values;
  // Only a cell holding a number is asked whether it holds a formula.
  const bool anyNumber = std::ranges::any_of(
      values.cells, [](const InlineCell& cell) { return cell.type == InlineCell::Type::number; });
  if (anyNumber && !readScratchFormulas(*range, at)) return nullptr;
  SheetColumnNumbers::Span span;
  span.firstRow = first;
  span.rows = last - first + 1;
  const auto rows = static_cast<std::size_t>(span.rows);
  std::vector<bool> plain(rows, false);
  bool anyPlain = false;
  for (std::size_t row = 0; row < rows; ++row) {
    const auto at = static_cast<std::int32_t>(row);
    bool number = values.at(at, 0).type == InlineCell::Type::number && !scratchHoldsFormula(row);
    if (number && sheet.readSpills) {
      std::unique_ptr<WorkbookHostRange> cell;
      if (!range->getCell(at + 1, 1, cell) || !cell) return nullptr;
      number = !cell->hasSpill();
    }
    plain[row] = number;
    anyPlain = anyPlain || number;
  }
  // A span without a number to view (a column of formulas) keeps nothing
  // but its rows: its numbers and counts are not even taken.
  if (anyPlain) {
    std::unique_ptr<double[]> numbers = tryAllocateZeroedNumbers(rows);
    if (!numbers) return nullptr;
    span.othersAbove.assign(rows + 1, 0);
    for (std::size_t row = 0; row < rows; ++row) {
      if (plain[row]) numbers[row] = values.at(static_cast<std::int32_t>(row), 0).number;
      span.othersAbove[row + 1] = span.othersAbove[row] + (plain[row] ? 0 : 1);
    }
    span.numbers = std::move(numbers);
  }
  return &columnNumbers_.keep(location.sheet, location.column, std::move(span));
}

// The range is a cell reference to rows of one column of the active book
// that holds plain numbers and formula cells only, at least one formula
// cell, and not the first range of the column that is not all numbers;
// its symbol lists the blocks of the column's cells that tile it and
// holds a view of the column's numbers until it is assembled.
Symbol* CWorkbookModel::columnCellsSymbol(Resolution& r) {
  const CellLocation& location = r.location;
  if (!r.isCellReference || r.structured || !r.range || !r.record || !location.isValid() ||
      location.book != 0 || location.column != location.lastColumn ||
      location.row == location.lastRow ||
      (context_->activeSheetFormulasOnly && location.sheet != activeSheet))
    return nullptr;
  const SheetRecord* sheet = r.record->sheet(location.sheet);
  // The column's first such range is read with its cells: one range alone
  // shares nothing, and its list takes less than the column's blocks.
  if (!sheet || columnCells_.try_emplace({location.sheet, location.column}).second) return nullptr;
  const std::shared_ptr<ColumnCells> cells = columnCells(location, *sheet);
  if (!cells) return nullptr;
  const std::int32_t first = location.row - cells->firstRow();
  const std::int32_t last = location.lastRow - cells->firstRow();
  if (cells->othersIn(first, last) > 0 || cells->formulasIn(first, last) == 0) return nullptr;
  Symbol* symbol = symbols_->findOrInsert(r.key);
  if (!symbol) return nullptr;
  giveLinkLocation(*symbol, location);
  for (const auto& [level, index] : cells->tiling(first, last)) {
    Symbol* tile = columnBlock(cells, location, level, index);
    if (errorPending()) return nullptr;
    if (tile) symbol->list.append(tile, false);
  }
  symbol->extras().columnPart =
      std::make_unique<ColumnPart>(ColumnPart{cells, 0, first, last - first + 1});
  const std::shared_ptr<double[]>& numbers = cells->viewOf(first, last);
  if (!symbol->value.makeNumberView(numbers, numbers.get() + first, last - first + 1))
    return nullptr;
  return symbol;
}

std::shared_ptr<ColumnCells> CWorkbookModel::columnCells(const CellLocation& location,
                                                         const SheetRecord& sheet) {
  const SheetColumnNumbers::Span* span = columnSpan(location, sheet);
  if (!span) return nullptr;
  std::shared_ptr<ColumnCells>& known = columnCells_[{location.sheet, location.column}];
  if (known && known->firstRow() == span->firstRow && known->rows() == span->rows) return known;
  CellLocation at;
  at.set(location.sheet, span->firstRow, location.column, span->firstRow + span->rows - 1,
         location.column, 0);
  const std::unique_ptr<WorkbookHostRange> range = rangeAt(at);
  if (!range || !readScratchValues(*range, at) || !readScratchFormulas(*range, at)) return nullptr;
  const InlineGrid& values = scratch_.values;
  const InlineGrid& formulas = scratch_.formulas;
  const auto rows = static_cast<std::size_t>(span->rows);
  std::shared_ptr<double[]> numbers = tryAllocateZeroedNumbers(rows);
  if (!numbers) return nullptr;
  std::vector<Symbol*> cells(rows, nullptr);
  std::vector<bool> others(rows, false);
  for (std::size_t row = 0; row < rows; ++row) {
    const InlineCell& value = values.at(static_cast<std::int32_t>(row), 0);
    const InlineCell& formula = formulas.at(static_cast<std::int32_t>(row), 0);
    const std::wstring& formulaText =
        formula.type == InlineCell::Type::text && formula.text ? *formula.text : kNoLinkFormula;
    const bool isFormula = value.type == InlineCell::Type::text
                               ? isFormulaText(formulaText, value.text)
                               : scratchHoldsFormula(row);
    // A cell of a spill or an array formula, a data table's and any cell
    // other than a number or a formula are read with the range's cells.
    bool other = !isFormula && value.type != InlineCell::Type::number;
    if (!other && isFormula) other = scratchHoldsDataTable(row);
    if (!other && (sheet.readSpills || (isFormula && sheet.readArrayFormulas))) {
      std::unique_ptr<WorkbookHostRange> cell;
      if (!range->getCell(static_cast<std::int32_t>(row) + 1, 1, cell) || !cell) return nullptr;
      other = (sheet.readSpills && cell->hasSpill()) ||
              (isFormula && sheet.readArrayFormulas && cell->hasArrayFormula());
    }
    others[row] = other;
    if (other) continue;
    if (!isFormula) {
      numbers[row] = value.number;
      continue;
    }
    CellLocation cellAt;
    cellAt.set(location.sheet, span->firstRow + static_cast<std::int32_t>(row), location.column, 0,
               0, 0);
    bool made = false;
    Symbol* cellSymbol = findOrMakeCellSymbol(cellAt, made);
    if (!cellSymbol) return nullptr;
    if (made) {
      giveLinkLocation(*cellSymbol, cellAt);
      cellToValue(value, cellSymbol->value, false);
      // A formula cell without a value reads 0 until its formula gives one.
      if (context_->workbookModelCells && cellSymbol->value.kind == kind::empty)
        cellSymbol->value.setNumber(0);
      setLinkFormula(*cellSymbol, formulaText);
    }
    cells[row] = cellSymbol;
    if (cellSymbol->value.kind == kind::number) numbers[row] = cellSymbol->value.number;
  }
  known = std::make_shared<ColumnCells>(span->firstRow, span->rows, std::move(numbers),
                                        std::move(cells), others);
  return known;
}

Symbol* CWorkbookModel::columnBlock(const std::shared_ptr<ColumnCells>& cells,
                                    const CellLocation& column, std::int32_t level,
                                    std::int32_t index) {
  if (level == 0) return cells->formulaAt(index);
  const std::int32_t first = index << level;
  if (cells->formulasIn(first, first + (1 << level) - 1) == 0) return nullptr;
  Symbol*& made = cells->blockSymbol(level, index);
  if (made) return made;
  // A name no reference text reads as: the column, its span and the block.
  const std::wstring key =
      L"column block " + std::to_wstring(column.sheet) + L" " + std::to_wstring(column.column) +
      L" " + std::to_wstring(cells->firstRow()) + L" " + std::to_wstring(cells->rows()) + L" " +
      std::to_wstring(level) + L" " + std::to_wstring(index);
  Symbol* block = symbols_->findOrInsert(key);
  if (!block) return nullptr;
  made = block;
  if (level == ColumnCells::kFirstBlockLevel) {
    for (std::int32_t row = first; row < first + (1 << level); ++row)
      block->list.append(cells->formulaAt(row), false);
  } else {
    for (const std::int32_t half : {2 * index, 2 * index + 1})
      if (Symbol* part = columnBlock(cells, column, level - 1, half))
        block->list.append(part, false);
  }
  block->extras().columnPart = std::make_unique<ColumnPart>(ColumnPart{cells, level, index, 0});
  return block;
}

WorkbookHostRange* CWorkbookModel::cellRange(Resolution& r) const {
  if (!r.range) r.range = rangeAt(r.location);
  return r.range.get();
}

// The value of a one-cell symbol and, when formulas are read, its formula:
// an array formula's block, a data table's, or the formula itself; then the
// anchor of a spill. False when the host cannot give a part.
bool CWorkbookModel::readCellSymbol(Resolution& r, Symbol& symbol, bool readFormulas) {
  cellToValue(r.cell, symbol.value, false);
  bool failed = false;
  if (readFormulas) {
    InlineCell formula;
    if (r.cellRead) {
      formula = r.hostCell.formula;
      failed = !r.hostCell.formulaRead;
    } else {
      failed = !r.range->getFormula(formula);
    }
    const std::wstring& formulaText =
        !failed && formula.type == InlineCell::Type::text && formula.text ? *formula.text
                                                                          : kNoLinkFormula;
    if (!failed && isFormulaText(formulaText, nullptr)) {
      const bool dataTable = isDataTableFormula(formulaText);
      if (r.array) {
        if (!dataTable) symbol.setArrayFormula(1);
        bool sameBlock = false;
        WorkbookHostRange* range = cellRange(r);
        failed = !range || !readArrayBlock(*range, symbol, dataTable, r.array, sameBlock);
      }
      if (!failed && !r.array && !dataTable && !r.spill)
        setLinkFormula(symbol, withoutEtaPrefix(formulaText));
    }
  }
  if (!failed && r.spill) {
    WorkbookHostRange* range = cellRange(r);
    failed = !range || !readSpillAnchor(*range, symbol);
  }
  return !failed;
}

// The grid of a range symbol: its values and, when a sheet record is given,
// the formulas of its cells, each with a symbol of its own. A grid of plain
// numbers is held packed.
// The grid is held as numbers from the start when every cell holds a plain
// number or, where the context calculates a range's formula cells before
// the range is read, is empty and turns out a formula cell (held as 0 until
// its formula gives a value); an empty cell without a formula is a blank,
// for which the numbers become element Values.
bool CWorkbookModel::readGridCells(Resolution& r, Symbol& symbol, const SheetRecord* sheetRecord) {
  const InlineGrid& values = scratch_.values;
  const bool emptyMayBeFormula = sheetRecord && context_->workbookModelCells;
  bool packed = true;
  for (const InlineCell& cell : values.cells)
    packed = packed && (cell.type == InlineCell::Type::number ||
                        (emptyMayBeFormula && cell.type == InlineCell::Type::empty));
  if (!(packed ? symbol.value.makeNumberArray(values.rows, values.columns)
              : symbol.value.makeArray(values.rows, values.columns)))
    return false;
  ValueArray& array = *symbol.value.array;
  std::vector<bool> empty;  // of a packed grid, row by row
  if (packed) empty.resize(values.cells.size());
  for (std::int32_t row = 0; row < values.rows; ++row)
    for (std::int32_t column = 0; column < values.columns; ++column) {
      const InlineCell& cell = values.at(row, column);
      if (!packed) {
        cellToValue(cell, array.at(row, column), false);
      } else if (cell.type == InlineCell::Type::number) {
        array.setNumberAt(row, column, cell.number);
      } else {
        array.setNumberAt(row, column, 0);
        empty[static_cast<std::size_t>(row) * values.columns + column] = true;
      }
    }
  const std::int32_t rows = values.rows;
  const std::int32_t columns = values.columns;
  if (!sheetRecord) return true;
  // A large grid's values go before its formulas come: the range is held
  // twice at most, as its array and as one grid.
  if (scratch_.values.cells.capacity() > kKeptScratchCells) {
    scratch_.values.clear();
    scratch_.valuesReleased = true;
  }
  if (!readScratchFormulas(*r.range, r.location)) return false;
  const InlineGrid& formulas = scratch_.formulas;
  // A packed grid holds no texts that could show a formula's value: which
  // cells hold a formula, and which a data table's, is found in one pass
  // over the formulas, for the blanks and for the formula cells.
  GridFormulas kinds;
  if (packed) {
    kinds.formula.resize(empty.size());
    kinds.dataTable.resize(empty.size());
    for (std::int32_t row = 0; row < rows; ++row)
      for (std::int32_t column = 0; column < columns; ++column) {
        const std::size_t at = static_cast<std::size_t>(row) * columns + column;
        const bool isFormula = scratchHoldsFormula(at);
        kinds.formula[at] = isFormula;
        kinds.dataTable[at] = isFormula && scratchHoldsDataTable(at);
        if (empty[at] && !isFormula) array.at(row, column).release();
      }
  }
  if (!readGridFormulas(r, symbol, formulas, *sheetRecord, packed ? &kinds : nullptr))
    return false;
  array.packIfPlainNumbers();
  return true;
}

// The formulas of a grid's cells, each with a symbol of its own, and the
// spills and array formulas among them.
bool CWorkbookModel::readGridFormulas(Resolution& r, Symbol& symbol, const InlineGrid& formulas,
                                      const SheetRecord& sheetRecord,
                                      const GridFormulas* kinds) {
  bool arraySeen = false;
  Value scratch(context_);
  // Each formula cell goes into the range's list: the list's nodes are
  // taken at once where the formula cells are known.
  if (kinds) symbol.list.reserve(static_cast<std::size_t>(
                 std::count(kinds->formula.begin(), kinds->formula.end(), true)));
  for (std::int32_t column = 0; column < formulas.columns; ++column)
    for (std::int32_t row = 0; row < formulas.rows; ++row) {
      const InlineCell& formula = formulas.at(row, column);
      const std::wstring& formulaText =
          formula.type == InlineCell::Type::text && formula.text ? *formula.text : kNoLinkFormula;
      // A formula cell of a packed grid reads 0 until its formula gives it a value.
      const Value& element = symbol.value.array->read(row, column, scratch);
      const std::size_t cell = static_cast<std::size_t>(row) * formulas.columns + column;
      const bool isFormula =
          kinds ? kinds->formula[cell]
                : isFormulaText(formulaText, element.kind == kind::text ? &element.text : nullptr);
      std::unique_ptr<WorkbookHostRange> cellRange;
      if (!isFormula) {
        if (sheetRecord.readSpills) {
          if (!r.range->getCell(row + 1, column + 1, cellRange) || !cellRange) return false;
          if (cellRange->hasSpill() && !readSpillAnchor(*cellRange, symbol)) return false;
        }
        continue;
      }
      const bool dataTable = kinds ? kinds->dataTable[cell] : isDataTableFormula(formulaText);
      bool spill = false;
      bool array = false;
      CellLocation at;
      at.set(r.location.sheet, r.location.row + row, r.location.column + column, 0, 0,
             r.location.book);
      if (sheetRecord.readArrayFormulas) {
        if (!r.range->getCell(row + 1, column + 1, cellRange) || !cellRange) return false;
        spill = cellRange->hasSpill();
        if (spill && !readSpillAnchor(*cellRange, symbol)) return false;
        array = !spill && cellRange->hasArrayFormula() && !isInTable(at);
        if (array) {
          arraySeen = true;
          bool sameBlock = false;
          if (!readArrayBlock(*cellRange, symbol, dataTable, array, sameBlock)) return false;
          if (sameBlock) return true;
        }
      }
      if (array || dataTable || spill) continue;
      bool made = false;
      Symbol* cellSymbol = findOrMakeCellSymbol(at, made);
      if (!cellSymbol) return false;
      if (made) {
        giveLinkLocation(*cellSymbol, at);
        cellSymbol->value.assign(element);
        setLinkFormula(*cellSymbol, formulaText);
        if (arraySeen) cellSymbol->setArrayFormula(1);
      }
      // Each cell of the grid once: no need to look for it among the others.
      symbol.list.append(cellSymbol, false);
    }
  return true;
}

bool CWorkbookModel::readArrayBlock(WorkbookHostRange& range, Symbol& symbol, bool dataTable,
                                    bool& array, bool& sameBlock) {
  sameBlock = false;
  std::unique_ptr<WorkbookHostRange> block;
  if (!range.getArrayBlock(block) || !block) return false;
  if (block->isSingleCell()) {
    array = false;
    return true;
  }
  InlineGrid grid;
  CellLocation location;
  if (!block->getValues(grid) || !rangeLocation(*block, location, true)) return false;
  if (dataTable) {
    ++location.row;
    ++location.column;
    std::wstring a1;
    std::unique_ptr<WorkbookHostRange> inner;
    if (!location.isValid() || !formatA1Reference(location, a1, false, true) ||
        !host_->getSheetRange(location.book, location.sheet, a1, inner) || !inner ||
        !inner->getValues(grid))
      return false;
  }
  if (!linkGridFits(grid, location)) return false;
  const std::wstring key = locationKey(location, nullptr);
  Symbol* blockSymbol = symbols_->find(key);
  if (!blockSymbol) {
    blockSymbol = symbols_->findOrInsert(key);
    if (!blockSymbol || !blockSymbol->value.makeArray(grid.rows, grid.columns)) return false;
    giveLinkLocation(*blockSymbol, location);
    for (std::int32_t row = 0; row < grid.rows; ++row)
      for (std::int32_t column = 0; column < grid.columns; ++column)
        cellToValue(grid.at(row, column), blockSymbol->value.array->at(row, column), false);
  }
  if (!hasLinkFormula(*blockSymbol)) {
    std::wstring formula;
    if (!block->getArrayFormula(formula)) return false;
    if (formula.empty() && !block->getFormulaText(formula)) return false;
    setLinkFormula(*blockSymbol, formula);
    if (!dataTable) blockSymbol->setArrayFormula(1);
  }
  sameBlock = blockSymbol == &symbol;
  if (!sameBlock) symbol.list.append(blockSymbol, true);
  return true;
}

bool CWorkbookModel::readSpillAnchor(WorkbookHostRange& range, Symbol& symbol) {
  std::unique_ptr<WorkbookHostRange> anchor;
  range.getSpillAnchor(anchor);
  CellLocation location;
  if (!anchor || !rangeLocation(*anchor, location, true)) return false;
  const std::wstring key = locationKey(location, nullptr);
  Symbol* anchorSymbol = symbols_->find(key);
  if (!anchorSymbol) {
    InlineCell cell;
    if (!anchor->getValue(cell)) return false;
    anchorSymbol = symbols_->findOrInsert(key);
    if (!anchorSymbol) return false;
    giveLinkLocation(*anchorSymbol, location);
    cellToValue(cell, anchorSymbol->value, false);
  }
  if (!hasLinkFormula(*anchorSymbol)) {
    InlineCell formula;
    if (!anchor->getFormula(formula)) return false;
    setLinkFormula(
        *anchorSymbol,
        withoutEtaPrefix(formula.type == InlineCell::Type::text && formula.text ? *formula.text
                                                                                : L""));
    // What spills is a dynamic-array formula's result.
    anchorSymbol->definition->dynamicArray = 1;
  }
  if (anchorSymbol != &symbol) symbol.list.append(anchorSymbol, true);
  return true;
}

void CWorkbookModel::rewriteStructuredText(const std::wstring& text, const CellLocation& result) {
  Symbol* current = context_->currentSymbol();
  const CellLocation* at = current ? current->value.location.get() : nullptr;
  if (context_->formulaRewriteMode != 2 || !at || !at->isValid() || !hasLinkFormula(*current) ||
      !result.isValid() || result.book != 0)
    return;
  std::wstring key;
  std::wstring replacement;
  if (!formatSheetQualifiedName(result, key) ||
      !qualifiedReferenceText(*at, result, key, replacement))
    return;
  std::wstring formula = *current->definition->formulaText;
  std::int32_t position = 0;
  while (replaceInText(formula, text, replacement, &position)) {
  }
  current->definition->formulaText = std::move(formula);
}

Symbol* CWorkbookModel::resolveDefinedName(std::int32_t book, std::int32_t sheet,
                                           const std::wstring& name, bool* found,
                                           const wchar_t* suffix) {
  std::wstring formula;
  const bool known = readScopedNameFormula(book, sheet, name, formula);
  Value evaluated(context_);
  if (!known) {
    std::wstring evaluation = name;
    std::wstring sheetText;
    if (sheet > 0 && sheet <= sheetCount(book) && sheet != activeSheet &&
        name.find(L'!') == std::wstring::npos && sheetName(book, sheet, sheetText))
      evaluation = L"'" + sheetText + L"'!" + name;
    if (!evaluateText(evaluation, evaluated)) return nullptr;
  }
  const std::wstring key = (book != 0 ? L"b" + std::to_wstring(book) : std::wstring()) + L"s" +
                           std::to_wstring(sheet) + L"!" + name + linkSuffixText(suffix);
  if (Symbol* existing = symbols_->find(key)) {
    if (found) *found = true;
    return existing;
  }
  Symbol* symbol = symbols_->findOrInsert(key);
  if (!symbol) return nullptr;
  symbol->value.location = std::make_unique<CellLocation>();
  symbol->value.location->book = static_cast<std::uint8_t>(book);
  symbol->value.location->sheet = static_cast<std::uint8_t>(sheet);
  if (!known) {
    symbol->value.assign(evaluated);
    return symbol;
  }
  std::size_t first = formula.find_first_not_of(L" \t");
  if (first == std::wstring::npos || formula[first] != L'=') formula.insert(0, L"=");
  setLinkFormula(*symbol, std::move(formula));
  symbol->markVolatile(1);
  return symbol;
}

// The key resolveDefinedName gives the symbol: "s<sheet>!" (after
// "b<book>" for a book other than the active one), then the name; a
// defined name's symbol has a location that is no cell range.
std::wstring CWorkbookModel::definedNameOf(const Symbol& symbol) {
  if (!symbol.value.location || symbol.value.location->isValid()) return {};
  const std::wstring_view key = symbol.name.view();
  std::size_t at = 0;
  // The letter and the number after it.
  const auto skipNumbered = [&](wchar_t letter) {
    if (at >= key.size() || key[at] != letter) return false;
    const std::size_t digits = ++at;
    while (at < key.size() && key[at] >= L'0' && key[at] <= L'9') ++at;
    return at > digits;
  };
  if (key.starts_with(L'b') && !skipNumbered(L'b')) return {};
  if (!skipNumbered(L's') || at >= key.size() || key[at] != L'!') return {};
  return std::wstring(key.substr(at + 1));
}

std::int32_t CWorkbookModel::nameScope(std::int32_t book, std::int32_t sheet,
                                       const std::wstring& name) const {
  const std::size_t bang = name.rfind(L'!');
  if (bang == std::wstring::npos) return sheet;
  std::int32_t index = -1;
  return findSheet(book, sheetNameOf(std::wstring_view(name).substr(0, bang)), index) ? index : -1;
}

bool CWorkbookModel::isOwnSheetName(const Resolution& r) {
  if (r.isCellReference || r.structured) return false;
  const std::int32_t scope = nameScope(r.bookIndex, r.sheetOfName, r.text);
  std::wstring formula;
  return scope > 0 && readNameFormula(r.bookIndex, scope, r.text, formula);
}

bool CWorkbookModel::readScopedNameFormula(std::int32_t book, std::int32_t sheet,
                                           const std::wstring& name, std::wstring& formula) {
  const std::int32_t scope = nameScope(book, sheet, name);
  if (scope < 0) return false;
  return (scope > 0 && readNameFormula(book, scope, name, formula)) ||
         readNameFormula(book, 0, name, formula);
}

bool CWorkbookModel::readNameFormula(std::int32_t book, std::int32_t sheet,
                                     const std::wstring& name, std::wstring& formula) {
  const WorkbookRecord* record = findBook(book);
  if (!record || !host_) return false;
  const std::size_t bang = name.find(L'!');
  const std::wstring bare = bang == std::wstring::npos ? name : name.substr(bang + 1);
  std::wstring text;
  const bool known = sheet >= 1 && sheet <= record->sheetCount()
                         ? host_->getSheetNameFormula(book, sheet, bare, text)
                         : host_->getNameFormula(book, bare, text);
  if (!known) return false;
  // The host keeps a LAMBDA with its file-format prefixes; the formula
  // compiles as written without them.
  if (isLambdaFormula(text)) {
    removeAllIgnoringCase(text, L"_xlfn.");
    removeAllIgnoringCase(text, L"_xlpm.");
  }
  formula = std::move(text);
  return true;
}

bool CWorkbookModel::isDefinedName(const std::wstring&, bool&, bool&) { return false; }

bool CWorkbookModel::evaluateText(const std::wstring& text, Value& value) {
  value.release();
  InlineCell cell;
  InlineGrid grid;
  bool ok = host_->evaluate(text, cell, grid);
  if (ok && (grid.rows < 1 || grid.columns < 1)) {
    cellToValue(cell, value, false);
    ok = value.kind != kind::empty;
  } else if (ok) {
    ok = grid.isWellFormed() && linkCellCount(grid.rows, grid.columns) <= kMaxReadCells &&
         value.makeArray(grid.rows, grid.columns);
    for (std::int32_t row = 0; ok && row < grid.rows; ++row)
      for (std::int32_t column = 0; ok && column < grid.columns; ++column) {
        Value& element = value.array->at(row, column);
        cellToValue(grid.at(row, column), element, false);
        ok = element.kind != kind::empty;
      }
  }
  if (!ok) value.release();
  return ok;
}

Symbol* CWorkbookModel::resolveExternalReference(const std::wstring& text, const wchar_t* suffix) {
  std::unique_ptr<WorkbookHostRange> range;
  if (!host_->getRangeByText(text, range) || !range) {
    std::wstring path;
    if (!context_->allowExternalWorkbooks || !externalBookName(text, path) ||
        !host_->openWorkbook(path)) {
      context_->setError(kErrorExternalWorkbook, text.c_str());
      return nullptr;
    }
    if (!host_->getRangeByText(text, range) || !range) {
      context_->setError(kErrorUnknownName, text.c_str());
      return nullptr;
    }
  }
  const std::wstring key = text + linkSuffixText(suffix);
  if (Symbol* existing = symbols_->find(key)) return existing;
  Symbol* symbol = symbols_->findOrInsert(key);
  if (!symbol) return nullptr;
  bool read = false;
  if (range->isSingleCell()) {
    InlineCell cell;
    read = range->getValue(cell);
    if (read) cellToValue(cell, symbol->value, false);
  } else {
    InlineGrid grid;
    read = range->getValues(grid) && grid.isWellFormed() &&
           linkCellCount(grid.rows, grid.columns) <= kMaxReadCells &&
           symbol->value.makeArray(grid.rows, grid.columns);
    for (std::int32_t row = 0; read && row < grid.rows; ++row)
      for (std::int32_t column = 0; column < grid.columns; ++column)
        cellToValue(grid.at(row, column), symbol->value.array->at(row, column), false);
  }
  if (!read) {
    context_->setError(kErrorRangeFailure, text.c_str());
    return nullptr;
  }
  return symbol;
}

WorkbookRecord* CWorkbookModel::findOrOpenBook(const std::wstring& name, bool report) {
  if (WorkbookRecord* known = findBookByName(name)) return known;
  if (!context_ || !context_->allowExternalWorkbooks) {
    if (report && context_) context_->setError(kErrorExternalWorkbook, name.c_str());
    return nullptr;
  }
  if (!host_ || !host_->openWorkbook(name) || bookCount >= 255) return nullptr;
  auto record = std::make_unique<WorkbookRecord>();
  record->index = static_cast<std::uint8_t>(++bookCount);
  std::wstring second;
  if (!host_->getBookName(record->index, record->name, second) || !loadSheets(*record))
    return nullptr;
  books.push_back(std::move(record));
  return books.back().get();
}

bool CWorkbookModel::loadSheets(WorkbookRecord& book) {
  std::int32_t count = 0;
  if (!host_->getSheetCount(book.index, count) || count < 0 || count > 255) return false;
  book.sheets.clear();
  book.sheets.resize(static_cast<std::size_t>(count) + 1);
  for (std::int32_t i = 1; i <= count; ++i) {
    auto sheet = std::make_unique<SheetRecord>();
    sheet->index = static_cast<std::uint8_t>(i);
    sheet->book = &book;
    if (!host_->getSheetName(book.index, i, sheet->name)) return false;
    if (!host_->getSheetFlag(book.index, i, sheet->hostSheetFlag)) sheet->hostSheetFlag = 0;
    std::int32_t type = 0;
    if (host_->getSheetType(book.index, i, type)) sheet->isWorksheet = type == kHostWorksheetType;
    const bool active = book.index == activeBook;
    if (active && i == activeSheet) activeSheetIsWorksheet = sheet->isWorksheet;
    sheet->usedRange.init();
    HostRect used;
    if (active && host_->getUsedRange(book.index, i, used) && used.firstRow > 0 &&
        used.firstColumn > 0)
      sheet->usedRange.set(i, used.firstRow, used.firstColumn, used.lastRow, used.lastColumn, 0);
    book.sheets[static_cast<std::size_t>(i)] = std::move(sheet);
  }
  return true;
}

bool CWorkbookModel::parseReference(std::int32_t book, const std::wstring& text,
                                    CellLocation& location, bool a1) {
  location.init();
  const WorkbookRecord* record = nullptr;
  std::wstring path;
  if (externalBookName(text, path))
    record = findOrOpenBook(path, false);
  else if (book >= 0)
    record = findBook(book);
  if (!record) return false;
  location.book = record->index == activeBook ? 0 : record->index;
  location.sheet = 0;
  const std::size_t bang = text.find(L'!');
  if (bang != std::wstring::npos) {
    const std::size_t close = text.substr(0, bang).find(L']');
    std::wstring_view part = std::wstring_view(text).substr(0, bang);
    if (close != std::wstring::npos) part.remove_prefix(close + 1);
    if (part.starts_with(L'\'')) part.remove_prefix(1);
    if (part.ends_with(L'\'')) part.remove_suffix(1);
    std::int32_t sheet = 0;
    for (std::int32_t i = 1; i <= record->sheetCount() && sheet == 0; ++i)
      if (equalsIgnoringAsciiCase(record->sheet(i)->name, part)) sheet = i;
    if (sheet > kMaxSheets) {
      const std::wstring detail = L"'" + record->sheet(sheet)->name + L"' is sheet " +
                                  std::to_wstring(sheet) + L" of the book: a formula reads the first " +
                                  std::to_wstring(kMaxSheets) + L" sheets only";
      if (context_) context_->setError(kErrorRangeFailure, detail.c_str());
      return false;
    }
    if (sheet == 0) return false;
    location.sheet = static_cast<std::uint8_t>(sheet);
  }
  return a1 ? parseA1(text, location) : parseR1C1(text, location);
}

bool CWorkbookModel::locateText(std::int32_t, const std::wstring& text, CellLocation& location) {
  std::unique_ptr<WorkbookHostRange> range;
  if (!host_ || !host_->getRangeByText(text, range) || !range) {
    if (context_) context_->setError(kErrorUnknownName, text.c_str());
    return false;
  }
  return rangeLocation(*range, location, true);
}

}  // namespace kelvo
