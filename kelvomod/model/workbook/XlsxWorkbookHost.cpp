#include "kelvomod/model/workbook/XlsxWorkbookHost.h"

#include "kelvomod/model/workbook/FormulaQuotes.h"
#include "kelvomod/model/workbook/SheetSpans.h"
#include "kelvomod/model/workbook/ShownFormula.h"
#include "kelvomod/model/workbook/WholeRows.h"
#include "kelvomod/runtime/ErrorValueCode.h"
#include "kelvomod/runtime/ErrorValueText.h"
#include "platform/pellum/Utf8.h"

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <new>
#include <utility>

namespace kelvo {
namespace {

using XlsxCell = Vexaro::Xlsx::Cell;
using HostCell = HostSheetCells::Cell;
using XlsxCellKind = Vexaro::Xlsx::CellKind;
using ArrayFormula = Vexaro::Xlsx::ArrayFormula;

constexpr std::int32_t kWorksheetType = -4167;
// A range of more cells than this is not read as a grid.
constexpr std::int64_t kMaxGridCells = std::int64_t{1} << 26;
constexpr std::int32_t kChartType = -4109;
// The calculation version of the file's plain formulas: a spreadsheet saves
// each formula whose array results spill as a dynamic-array formula, so a
// plain one is calculated as before dynamic arrays, a range where one value
// is wanted intersected with the formula's own row or column.
constexpr double kPlainFormulaVersion = 15;

bool sameName(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  return true;
}

// The worksheet error number of an error text such as #N/A (0 for none).
double worksheetErrorNumber(const std::wstring& text) {
  for (ErrorValueCode offset = 0; offset <= errorvalue::calc - errorvalue::null; ++offset)
    if (errorValueText(errorvalue::null + offset, false) == text)
      return static_cast<double>(static_cast<std::uint32_t>(
          toWorksheetErrorValue(static_cast<std::int32_t>(errorvalue::null + offset))));
  return 0;
}

// Whether a comes before b in a sheet's order: by row, then by column.
bool positionBefore(Vexaro::Xlsx::CellPosition a, Vexaro::Xlsx::CellPosition b) {
  return a.row != b.row ? a.row < b.row : a.column < b.column;
}

HostRect rectOf(std::int32_t sheet, std::int32_t firstRow, std::int32_t firstColumn,
                std::int32_t lastRow, std::int32_t lastColumn) {
  HostRect rect;
  rect.book = 1;
  rect.sheet = static_cast<std::int16_t>(sheet);
  rect.firstRow = firstRow;
  rect.firstColumn = firstColumn;
  rect.lastRow = lastRow;
  rect.lastColumn = lastColumn;
  return rect;
}

// A cell of an array formula's range other than the formula's own holds
// only what the formula gave it when the file was saved: the calculation
// gives it anew, from blank (a spill that comes out smaller leaves it so).
// array: the array formula whose range holds the cell, or null.
InlineCell valueOfCell(const HostSheetCells& cells, const HostCell* cell, const ArrayFormula* array) {
  InlineCell inline_;
  if (cell == nullptr) return inline_;
  if (array != nullptr && !(array->range.first == cell->position)) return inline_;
  switch (cell->kind) {
    case XlsxCellKind::Number:
      inline_.type = InlineCell::Type::number;
      inline_.number = cell->number;
      break;
    case XlsxCellKind::Boolean:
      inline_.type = InlineCell::Type::boolean;
      inline_.number = cell->number;
      break;
    case XlsxCellKind::Text:
      inline_.type = InlineCell::Type::text;
      inline_.text = &cells.text(*cell);
      break;
    case XlsxCellKind::Error:
      inline_.type = InlineCell::Type::error;
      inline_.number = worksheetErrorNumber(cells.text(*cell));
      break;
    default:
      break;
  }
  return inline_;
}

InlineCell formulaOfCell(const HostSheetCells* cells, const HostCell* cell) {
  static const std::wstring kNone;
  InlineCell inline_;
  inline_.type = InlineCell::Type::text;
  inline_.text = cell != nullptr ? &cells->formula(*cell) : &kNone;
  return inline_;
}

// The cell whose formula a cell shows: a cell of an array formula's block
// shows the block's formula, as in a spreadsheet (array: the array formula
// whose range holds the cell, or null).
const HostCell* formulaCellOf(const HostSheetCells& cells, const HostCell* cell,
                              const ArrayFormula* array) {
  return array != nullptr && !array->dynamic ? cells.find(array->range.first) : cell;
}

// A rectangle of a sheet of the host.
class XlsxHostRange : public WorkbookHostRange {
 public:
  XlsxHostRange(const XlsxWorkbookHost& host, HostRect rect) : host_(host), rect_(rect) {}

  bool getRect(HostRect& rect) override {
    rect = rect_;
    return true;
  }
  bool isSingleCell() override {
    return rect_.firstRow == rect_.lastRow && rect_.firstColumn == rect_.lastColumn;
  }
  bool isMultiArea() override { return false; }
  // Whether the first cell belongs to the block of an array formula, or to
  // the spill of a dynamic-array formula (its own cell included).
  bool hasArrayFormula() override {
    const ArrayFormula* formula = arrayFormula();
    return formula != nullptr && !formula->dynamic;
  }
  bool hasSpill() override {
    const ArrayFormula* formula = arrayFormula();
    return formula != nullptr && formula->dynamic;
  }
  bool getValues(InlineGrid& grid) override {
    return fill(grid, [this](const HostCell* cell) { return valueOf(cell); });
  }
  bool getValue(InlineCell& cell) override {
    cell = valueOf(first());
    return true;
  }
  bool getCell(std::int32_t row, std::int32_t column,
               std::unique_ptr<WorkbookHostRange>& cell) override {
    const std::int32_t r = rect_.firstRow + row - 1;
    const std::int32_t c = rect_.firstColumn + column - 1;
    cell = std::make_unique<XlsxHostRange>(host_, rectOf(rect_.sheet, r, c, r, c));
    return true;
  }
  bool getArrayBlock(std::unique_ptr<WorkbookHostRange>& block) override {
    if (!hasArrayFormula()) return false;
    block = rangeOf(arrayFormula()->range, false);
    return true;
  }
  void getSpillAnchor(std::unique_ptr<WorkbookHostRange>& anchor) override {
    if (hasSpill()) anchor = rangeOf(arrayFormula()->range, true);
  }
  // The formula of an array formula's block: its first cell's; empty for a
  // range that is no block.
  bool getArrayFormula(std::wstring& formula) override {
    formula.clear();
    const ArrayFormula* array = arrayFormula();
    const HostCell* cell = first();
    if (array != nullptr && !array->dynamic && cell != nullptr &&
        array->range.first == cell->position)
      formula = cells().formula(*cell);
    return true;
  }
  // Calls visit(anchor, row, column) for each cell of the range (row and
  // column from 0 in it) that lies in a block of an array formula of the
  // sheet, not a dynamic array's spill, whose anchor cell the sheet holds.
  template <class Visit>
  void forEachBlockCell(const XlsxWorkbookHost::Sheet& sheet, Visit visit) const {
    for (const ArrayFormula& block : sheet.cells.arrayFormulas.all()) {
      if (block.dynamic) continue;
      const HostCell* anchor = cells().find(block.range.first);
      if (anchor == nullptr) continue;
      const std::int32_t firstRow = std::max(block.range.first.row + 1, rect_.firstRow);
      const std::int32_t lastRow = std::min(block.range.last.row + 1, rect_.lastRow);
      const std::int32_t firstColumn = std::max(block.range.first.column + 1, rect_.firstColumn);
      const std::int32_t lastColumn = std::min(block.range.last.column + 1, rect_.lastColumn);
      for (std::int32_t r = firstRow; r <= lastRow; ++r)
        for (std::int32_t c = firstColumn; c <= lastColumn; ++c)
          visit(*anchor, r - rect_.firstRow, c - rect_.firstColumn);
    }
  }
  // A cell of an array formula's block shows the block's formula, as in a
  // spreadsheet.
  bool getFormulas(InlineGrid& grid) override {
    if (!fill(grid, [this](const HostCell* cell) { return formulaOf(cell); })) return false;
    const Sheet* sheet = host_.sheetAt(1, rect_.sheet);
    if (sheet == nullptr) return true;
    forEachBlockCell(*sheet, [&](const HostCell& anchor, std::int32_t r, std::int32_t c) {
      grid.at(r, c) = formulaOf(&anchor);
    });
    return true;
  }
  // As getFormulas, a cell of an array formula's block takes the block's.
  bool getFormulaKinds(std::vector<HostFormulaKind>& kinds) override {
    const Sheet* sheet = host_.sheetAt(1, rect_.sheet);
    const std::int32_t rows = rect_.lastRow - rect_.firstRow + 1;
    const std::int32_t columns = rect_.lastColumn - rect_.firstColumn + 1;
    if (sheet == nullptr || rows < 1 || columns < 1 ||
        std::int64_t{rows} * columns > kMaxGridCells)
      return false;
    kinds.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns),
                 HostFormulaKind::none);
    const auto kindAt = [&](std::int32_t r, std::int32_t c) -> HostFormulaKind& {
      return kinds[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) +
                   static_cast<std::size_t>(c)];
    };
    walk(*sheet, rows, [&](std::int32_t r, const HostCell& cell) {
      kindAt(r, cell.position.column - (rect_.firstColumn - 1)) = sheet->formulaKind(cell);
    });
    forEachBlockCell(*sheet, [&](const HostCell& anchor, std::int32_t r, std::int32_t c) {
      kindAt(r, c) = sheet->formulaKind(anchor);
    });
    return true;
  }
  bool getFormula(InlineCell& cell) override {
    const ArrayFormula* array = arrayFormula();
    cell = formulaOf(array != nullptr ? formulaCellOf(cells(), first(), array) : first());
    return true;
  }
  bool getFormulaText(std::wstring& formula) override {
    const HostCell* cell = first();
    formula.clear();
    if (cell != nullptr) formula = cells().formula(*cell);
    return true;
  }
  // A row the sheet hides is marked.
  bool getRowFlags(InlineGrid& grid) override {
    const Sheet* sheet = host_.sheetAt(1, rect_.sheet);
    if (sheet == nullptr || rect_.lastRow < rect_.firstRow) return false;
    grid.allocate(rect_.lastRow - rect_.firstRow + 1, 1);
    const std::vector<std::int32_t>& hidden = sheet->cells.hiddenRows;
    for (std::int32_t r = 0; r < grid.rows; ++r) {
      grid.at(r, 0).type = InlineCell::Type::number;
      grid.at(r, 0).number =
          std::binary_search(hidden.begin(), hidden.end(), rect_.firstRow + r - 1) ? 1 : 0;
    }
    return true;
  }

 private:
  // The cells of the range's sheet; a cell is only found on a sheet there is.
  const HostSheetCells& cells() const { return host_.sheetAt(1, rect_.sheet)->cells; }
  InlineCell valueOf(const HostCell* cell) const {
    if (cell == nullptr) return InlineCell();
    return valueOfCell(cells(), cell, cells().arrayFormulas.containing(cell->position));
  }
  InlineCell formulaOf(const HostCell* cell) const {
    return formulaOfCell(cell != nullptr ? &cells() : nullptr, cell);
  }
  const HostCell* at(std::int32_t r, std::int32_t c) const {
    return host_.cellAt(rect_.sheet, rect_.firstRow + r, rect_.firstColumn + c);
  }
  const HostCell* first() const { return at(0, 0); }
  // The array formula whose range holds the first cell, or null.
  const ArrayFormula* arrayFormula() const {
    const Sheet* sheet = host_.sheetAt(1, rect_.sheet);
    return sheet != nullptr ? sheet->cells.arrayFormulas.containing(
                                  {rect_.firstRow - 1, rect_.firstColumn - 1})
                            : nullptr;
  }
  // The range of the sheet's cells (from 0), or of their first cell alone.
  std::unique_ptr<WorkbookHostRange> rangeOf(const Vexaro::Xlsx::CellRange& range,
                                             bool firstCell) const {
    const Vexaro::Xlsx::CellPosition last = firstCell ? range.first : range.last;
    return std::make_unique<XlsxHostRange>(
        host_, rectOf(rect_.sheet, range.first.row + 1, range.first.column + 1, last.row + 1,
                      last.column + 1));
  }
  template <class Convert>
  bool fill(InlineGrid& grid, Convert convert) {
    const std::int64_t cells = std::int64_t{rect_.lastRow - rect_.firstRow + 1} *
                               (rect_.lastColumn - rect_.firstColumn + 1);
    if (cells <= 0 || cells > kMaxGridCells) return false;
    grid.allocate(rect_.lastRow - rect_.firstRow + 1, rect_.lastColumn - rect_.firstColumn + 1);
    const InlineCell blank = convert(nullptr);
    for (InlineCell& cell : grid.cells) cell = blank;
    const Sheet* sheet = host_.sheetAt(1, rect_.sheet);
    if (sheet == nullptr) return true;
    walk(*sheet, grid.rows, [&](std::int32_t r, const HostCell& cell) {
      grid.at(r, cell.position.column - (rect_.firstColumn - 1)) = convert(&cell);
    });
    return true;
  }
  // Visits each cell the sheet has in the range's first rows, with its row
  // within the range: the cells of each row are found once and walked in
  // the sheet's order.
  template <class Visit>
  void walk(const XlsxWorkbookHost::Sheet& sheet, std::int32_t rows, Visit visit) const {
    const std::vector<HostCell>& sheetCells = sheet.cells.cells();
    auto cell = sheetCells.begin();
    for (std::int32_t r = 0; r < rows; ++r) {
      const std::int32_t row = rect_.firstRow + r - 1;
      cell = sheet.cells.firstFrom(cell, Vexaro::Xlsx::CellPosition{row, rect_.firstColumn - 1});
      for (; cell != sheetCells.end() && cell->position.row == row &&
             cell->position.column <= rect_.lastColumn - 1;
           ++cell)
        visit(r, *cell);
    }
  }

  using Sheet = XlsxWorkbookHost::Sheet;

  const XlsxWorkbookHost& host_;
  HostRect rect_;
};

}  // namespace

namespace {

// Adds the cell read to the sheet's cells: its formula as a spreadsheet
// shows it, and as it is calculated, with its spans of sheets written out
// and its whole rows as ranges (sheets: the book's sheet names in order).
void addCell(XlsxWorkbookHost::Sheet& sheet, XlsxCell& read,
             const std::vector<std::wstring>& sheets) {
  HostSheetCells& cells = sheet.cells;
  std::wstring shownText;
  std::wstring_view shown = read.formula;
  if (!showsAsStored(shown)) shown = shownText = shownFormula(shown);
  if (shown.empty()) return cells.add(read, {});
  std::wstring formula;
  // Spans and whole rows take a ":", which most formulas do not hold.
  if (shown.find(L':') == std::wstring_view::npos) {
    formula.reserve(shown.size() + 1);
    formula += L'=';
    formula += shown;
    sheet.noteFormulaText(read.position, formula);
    return cells.add(read, std::move(formula));
  }
  formula = L"=" + withWholeRowsAsRanges(withSheetSpansWrittenOut(shown, sheets));
  const bool shownAsCalculated = std::wstring_view(formula).substr(1) == shown;
  sheet.noteFormulaText(read.position, formula);
  cells.add(read, std::move(formula), shownAsCalculated ? std::wstring() : std::wstring(shown));
}

}  // namespace

XlsxWorkbookHost::XlsxWorkbookHost(const std::wstring& path) {
  const Vexaro::Xlsx::Workbook workbook{Vexaro::WString(path)};
  take(path, workbook);
}

XlsxWorkbookHost::XlsxWorkbookHost(const std::wstring& path,
                                   const Vexaro::Xlsx::Workbook& workbook) {
  take(path, workbook);
}

void XlsxWorkbookHost::take(const std::wstring& path, const Vexaro::Xlsx::Workbook& workbook) {
  bookName_ = Vexaro::pathText(std::filesystem::path(Vexaro::pathBytes(path)).filename().string());
  std::vector<std::wstring> sheetNames;
  for (const Vexaro::Xlsx::SheetEntry& entry : workbook.sheets()) sheetNames.push_back(entry.name);
  sheets_.reserve(workbook.sheets().size());
  for (std::size_t i = 0; i < workbook.sheets().size(); ++i) {
    Sheet sheet;
    sheet.name = workbook.sheets()[i].name;
    sheet.isWorksheet = workbook.sheets()[i].isWorksheet;
    if (sheet.isWorksheet) {
      // Room for as many cells as the range the sheet says it uses holds, at
      // most as many as a sheet's cells that are read. The range is only a
      // hint: room that cannot be had is left to come as the cells do.
      Vexaro::Xlsx::SheetCells rest = workbook.readCells(
          static_cast<std::int32_t>(i),
          [&](XlsxCell& cell) { addCell(sheet, cell, sheetNames); },
          [&](const Vexaro::Xlsx::CellRange& range) {
            const std::int64_t cells = std::int64_t{range.last.row - range.first.row + 1} *
                                       (range.last.column - range.first.column + 1);
            try {
              sheet.cells.reserve(
                  static_cast<std::size_t>(std::min(cells, Vexaro::Xlsx::kMaxSheetCells)));
            } catch (const std::bad_alloc&) {
            }
          });
      if (const auto used = Vexaro::Xlsx::usedRangeOf(sheet.cells.cells(), rest.arrayFormulas))
        sheet.used = rectOf(static_cast<std::int32_t>(i) + 1, used->first.row + 1,
                            used->first.column + 1, used->last.row + 1, used->last.column + 1);
      sheet.cells.hiddenRows = std::move(rest.hiddenRows);
      sheet.cells.arrayFormulas = SheetArrayFormulas(std::move(rest.arrayFormulas));
    }
    sheets_.push_back(std::move(sheet));
  }
  names_ = workbook.names();
  tables_ = workbook.readTables();
  calculation_ = workbook.calculation();
}

void XlsxWorkbookHost::attachTo(CWorkbookModel& model) const {
  WorkbookRecord& book = model.addBook(1, bookName_);
  book.sheets.resize(sheets_.size() + 1);
  for (std::size_t i = 0; i < sheets_.size(); ++i) {
    auto sheet = std::make_unique<SheetRecord>();
    sheet->index = static_cast<std::uint8_t>(i + 1);
    sheet->book = &book;
    sheet->name = sheets_[i].name;
    sheet->isWorksheet = sheets_[i].isWorksheet;
    // A sheet without array formulas has no blocks or spills to read with
    // its cells: its cells are not asked for them one by one.
    if (sheets_[i].cells.arrayFormulas.all().empty())
      sheet->readArrayFormulas = sheet->readSpills = 0;
    const HostRect& used = sheets_[i].used;
    if (used.firstRow > 0)
      sheet->usedRange.set(static_cast<std::int32_t>(i) + 1, used.firstRow, used.firstColumn,
                           used.lastRow, used.lastColumn, 0);
    book.sheets[i + 1] = std::move(sheet);
  }
  for (const Vexaro::Xlsx::Table& table : tables_) {
    auto record = std::make_unique<TableRecord>();
    record->name = table.name;
    record->range.set(table.sheet + 1, table.range.first.row + 1, table.range.first.column + 1,
                      table.range.last.row + 1, table.range.last.column + 1, 0);
    record->columns.assign(table.columns.begin(), table.columns.end());
    record->hasHeaderRow = table.headerRows > 0;
    record->hasTotalsRow = table.totalsRows > 0;
    book.tables.push_back(std::move(record));
  }
  // A name such as "n1" reads like the cell N1: its area tells the model
  // that the text names it.
  for (const Vexaro::Xlsx::DefinedName& defined : names_) {
    auto area = std::make_unique<CellLocation>();
    if (CWorkbookModel::parseA1(defined.name, *area)) model.nameAreas.push_back(std::move(area));
  }
  model.activeBook = 1;
  model.activeSheet = 1;
  model.activeSheetIsWorksheet = !sheets_.empty() && sheets_.front().isWorksheet;
  model.applicationVersion = 16;
  model.calculationVersion = kPlainFormulaVersion;
  model.iterativeCalculation = calculation_.iterate;
  model.maxIterations = calculation_.maxIterations;
  model.maxChange = calculation_.maxChange;
}

namespace {

bool holdsPosition(const std::vector<Vexaro::Xlsx::CellPosition>& positions,
                   Vexaro::Xlsx::CellPosition position) {
  return !positions.empty() &&
         std::binary_search(positions.begin(), positions.end(), position, positionBefore);
}

// Keeps the position among the ordered positions when in is set, else takes
// it out.
void notePosition(std::vector<Vexaro::Xlsx::CellPosition>& positions,
                  Vexaro::Xlsx::CellPosition position, bool in) {
  const auto place = std::lower_bound(positions.begin(), positions.end(), position, positionBefore);
  const bool noted = place != positions.end() && *place == position;
  if (in && !noted)
    positions.insert(place, position);
  else if (!in && noted)
    positions.erase(place);
}

}  // namespace

HostFormulaKind XlsxWorkbookHost::Sheet::formulaKind(const HostSheetCells::Cell& cell) const {
  if (cell.formula == 0 || holdsPosition(textsNotFormulas, cell.position))
    return HostFormulaKind::none;
  return holdsPosition(textsMayCallDataTable, cell.position) ? HostFormulaKind::mayCallDataTable
                                                             : HostFormulaKind::formula;
}

void XlsxWorkbookHost::Sheet::noteFormulaText(Vexaro::Xlsx::CellPosition position,
                                              const std::wstring& formula) {
  const bool isFormula = CWorkbookModel::isFormulaText(formula, nullptr);
  notePosition(textsNotFormulas, position, !isFormula);
  notePosition(textsMayCallDataTable, position,
               isFormula && CWorkbookModel::mayCallDataTable(formula));
}

const XlsxWorkbookHost::Sheet* XlsxWorkbookHost::sheetAt(std::int32_t book,
                                                         std::int32_t sheet) const {
  if ((book != 0 && book != 1) || sheet < 1 || sheet > static_cast<std::int32_t>(sheets_.size()))
    return nullptr;
  return &sheets_[static_cast<std::size_t>(sheet - 1)];
}

const HostSheetCells::Cell* XlsxWorkbookHost::cellAt(std::int32_t sheet, std::int32_t row,
                                         std::int32_t column) const {
  const Sheet* s = sheetAt(1, sheet);
  return s != nullptr ? s->cells.find({row - 1, column - 1}) : nullptr;
}

void XlsxWorkbookHost::setFormula(std::int32_t sheet, std::int32_t row, std::int32_t column,
                                  const std::wstring& formula) {
  if (sheet < 1 || sheet > static_cast<std::int32_t>(sheets_.size())) return;
  Sheet& s = sheets_[static_cast<std::size_t>(sheet - 1)];
  s.noteFormulaText({row - 1, column - 1}, formula);
  s.cells.setFormula({row - 1, column - 1}, formula);
  if (s.used.firstRow == 0) {
    s.used = rectOf(sheet, row, column, row, column);
    return;
  }
  s.used = rectOf(sheet, std::min(s.used.firstRow, row), std::min(s.used.firstColumn, column),
                  std::max(s.used.lastRow, row), std::max(s.used.lastColumn, column));
}

std::optional<HostRect> XlsxWorkbookHost::locate(const std::wstring& text) const {
  const std::size_t bang = text.rfind(L'!');
  if (bang == std::wstring::npos) {
    const std::wstring* formula = nameFormula(-1, text);
    if (formula == nullptr || formula->find(L'!') == std::wstring::npos) return std::nullopt;
    return locate(formula->front() == L'=' ? formula->substr(1) : *formula);
  }
  const std::wstring sheetName = sheetNameOf(std::wstring_view(text).substr(0, bang));
  for (std::size_t i = 0; i < sheets_.size(); ++i) {
    if (!sameName(sheets_[i].name, sheetName)) continue;
    CellLocation at;
    if (!CWorkbookModel::parseA1(text.substr(bang + 1), at)) return std::nullopt;
    return rectOf(static_cast<std::int32_t>(i) + 1, at.row, at.column, at.lastRow, at.lastColumn);
  }
  return std::nullopt;
}

const std::wstring* XlsxWorkbookHost::nameFormula(std::int32_t scope,
                                                  const std::wstring& name) const {
  for (const Vexaro::Xlsx::DefinedName& defined : names_)
    if (defined.sheet == scope && sameName(defined.name, name)) return &defined.formula;
  return nullptr;
}

bool XlsxWorkbookHost::openWorkbook(const std::wstring&) { return false; }

bool XlsxWorkbookHost::getSheetRange(std::int32_t book, std::int32_t sheet,
                                     const std::wstring& text,
                                     std::unique_ptr<WorkbookHostRange>& range) {
  CellLocation at;
  if (sheetAt(book, sheet) == nullptr || !CWorkbookModel::parseA1(text, at)) return false;
  range = std::make_unique<XlsxHostRange>(
      *this, rectOf(sheet, at.row, at.column, at.lastRow, at.lastColumn));
  return true;
}

bool XlsxWorkbookHost::getRangeByText(const std::wstring& text,
                                      std::unique_ptr<WorkbookHostRange>& range) {
  const auto rect = locate(text);
  if (!rect) return false;
  range = std::make_unique<XlsxHostRange>(*this, *rect);
  return true;
}

bool XlsxWorkbookHost::getRangeByRect(std::int32_t book, std::int32_t sheet,
                                      std::int32_t firstColumn, std::int32_t firstRow,
                                      std::int32_t lastColumn, std::int32_t lastRow,
                                      std::unique_ptr<WorkbookHostRange>& range) {
  if (sheetAt(book, sheet) == nullptr) return false;
  range = std::make_unique<XlsxHostRange>(
      *this, rectOf(sheet, firstRow, firstColumn, lastRow, lastColumn));
  return true;
}

bool XlsxWorkbookHost::readCell(std::int32_t book, std::int32_t sheet, std::int32_t row,
                                std::int32_t column, HostCellRead& read) {
  const Sheet* s = sheetAt(book, sheet);
  if (s == nullptr) return false;
  const Vexaro::Xlsx::CellPosition position{row - 1, column - 1};
  const HostCell* cell = s->cells.find(position);
  const ArrayFormula* array = s->cells.arrayFormulas.containing(position);
  read.value = valueOfCell(s->cells, cell, array);
  const HostCell* shown = formulaCellOf(s->cells, cell, array);
  read.formula = formulaOfCell(shown != nullptr ? &s->cells : nullptr, shown);
  read.formulaRead = true;
  read.spill = array != nullptr && array->dynamic;
  read.arrayFormula = array != nullptr && !array->dynamic;
  return true;
}

bool XlsxWorkbookHost::evaluate(const std::wstring&, InlineCell&, InlineGrid&) { return false; }

bool XlsxWorkbookHost::getBookName(std::int32_t book, std::wstring& name, std::wstring&) {
  if (book != 0 && book != 1) return false;
  name = bookName_;
  return true;
}

bool XlsxWorkbookHost::getNameFormula(std::int32_t book, const std::wstring& name,
                                      std::wstring& formula) {
  const std::wstring* found = book == 0 || book == 1 ? nameFormula(-1, name) : nullptr;
  if (found == nullptr) return false;
  formula = L"=" + *found;
  return true;
}

bool XlsxWorkbookHost::getSheetCount(std::int32_t book, std::int32_t& count) {
  if (book != 0 && book != 1) return false;
  count = static_cast<std::int32_t>(sheets_.size());
  return true;
}

bool XlsxWorkbookHost::getSheetName(std::int32_t book, std::int32_t sheet, std::wstring& name) {
  const Sheet* s = sheetAt(book, sheet);
  if (s != nullptr) name = s->name;
  return s != nullptr;
}

bool XlsxWorkbookHost::getSheetFlag(std::int32_t book, std::int32_t sheet, std::uint8_t& flag) {
  flag = 0;
  return sheetAt(book, sheet) != nullptr;
}

bool XlsxWorkbookHost::getSheetType(std::int32_t book, std::int32_t sheet, std::int32_t& type) {
  const Sheet* s = sheetAt(book, sheet);
  if (s != nullptr) type = s->isWorksheet ? kWorksheetType : kChartType;
  return s != nullptr;
}

bool XlsxWorkbookHost::getSheetNameFormula(std::int32_t book, std::int32_t sheet,
                                           const std::wstring& name, std::wstring& formula) {
  const std::wstring* found =
      sheetAt(book, sheet) != nullptr ? nameFormula(sheet - 1, name) : nullptr;
  if (found == nullptr) return false;
  formula = L"=" + *found;
  return true;
}

bool XlsxWorkbookHost::getUsedRange(std::int32_t book, std::int32_t sheet, HostRect& rect) {
  const Sheet* s = sheetAt(book, sheet);
  if (s != nullptr) rect = s->used;
  return s != nullptr;
}

bool XlsxWorkbookHost::getPivotName(const HostRect&, std::wstring&) { return false; }
bool XlsxWorkbookHost::getPivotRanges(const HostRect&, std::unique_ptr<WorkbookHostRange>&,
                                      std::unique_ptr<WorkbookHostRange>&,
                                      std::unique_ptr<WorkbookHostRange>&,
                                      std::unique_ptr<WorkbookHostRange>&) {
  return false;
}
bool XlsxWorkbookHost::getPivotFields(const HostRect&, std::vector<std::wstring>&,
                                      std::vector<std::wstring>&) {
  return false;
}
bool XlsxWorkbookHost::getPivotItems(const HostRect&, std::int32_t,
                                     std::vector<std::vector<std::wstring>>&, std::int32_t,
                                     std::vector<std::vector<std::wstring>>&) {
  return false;
}

}  // namespace kelvo
