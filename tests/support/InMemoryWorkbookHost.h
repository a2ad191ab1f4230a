/*
 * Answers the workbook model's host calls by looking up public maps that a test fills beforehand.
 * Calls that locate something hand out an InMemoryHostRange, which keeps a pointer to the host and
 * reads its cells only when asked, so later changes to a cell show through ranges already given
 * out. Pivot parts are different: their ranges carry a copied grid and no host. Values travel as
 * InlineCell with a pointer to the stored text, so the map entry or range behind a value has to
 * outlive it.
 */
#pragma once
// A spreadsheet host held in memory, for tests of the workbook model: books
// with sheets, cells with values and formulas, array blocks and spills,
// defined names, texts the host can locate or evaluate, row flags and pivot
// tables. Every host call is written to a call log, so that tests can tell
// what the model asked. Book 0 in a request means the active book.

#include "kelvomod/model/workbook/CWorkbookModel.h"
#include "kelvomod/model/workbook/WorkbookHost.h"
#include "kelvomod/runtime/CellLocation.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace kelvo::test {

class InMemoryWorkbookHost : public WorkbookHost {
 public:
  // One stored cell. The block and anchor rectangles count only while hasArrayBlock or hasSpill is
  // set; the ranges test those flags before they use the rectangles.
  struct Cell {
    InlineCell::Type type = InlineCell::Type::empty;
    double number = 0;
    std::wstring text;
    std::wstring formula;
    bool hasArrayBlock = false;
    HostRect arrayBlock;
    std::wstring arrayFormula;
    bool hasSpill = false;
    HostRect spillAnchor;
    bool formulaUnreadable = false;  // getFormula of the cell fails
  };
  struct Sheet {
    // Converts implicitly from a name, so a test can list a book's sheets as plain wide strings.
    Sheet(std::wstring sheetName = {}) : name(std::move(sheetName)) {}
    std::wstring name;
    std::uint8_t flag = 0;
    std::int32_t type = -4167;
    HostRect used;  // firstRow 0: none
  };
  struct Book {
    std::wstring name;
    std::vector<Sheet> sheets;  // sheet i is entry i - 1
    std::map<std::wstring, std::wstring> names;
  };
  // The two label grids and the data grid are rows of cells, each row as long as the first,
  // because a range takes its column count from the first row.
  struct Pivot {
    HostRect whole;
    std::wstring name;
    std::vector<std::wstring> columnFields, rowFields;
    std::vector<std::vector<std::wstring>> columnItems, rowItems;
    std::vector<std::vector<Cell>> rowLabels, columnLabels, data;
  };
  // (book, sheet, row, column)
  using CellKey = std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t>;

  // --- Filling --------------------------------------------------------------
  Cell& number(std::int32_t book, std::int32_t sheet, std::int32_t row, std::int32_t column,
               double x) {
    // Creates the cell or reuses the one there, whose formula, array and spill settings then stay.
    // The key takes the book as given, while cellAt turns 0 into activeBook, so fill with the real
    // book number. The returned reference stays valid as more cells are added, since map entries
    // do not move.
    Cell& c = cells[{book, sheet, row, column}];
    c.type = InlineCell::Type::number;
    c.number = x;
    return c;
  }
  Cell& text(std::int32_t book, std::int32_t sheet, std::int32_t row, std::int32_t column,
             std::wstring t) {
    // The same create-or-reuse step as in number(). A number left from an earlier fill stays in
    // the cell, but the type now marks it as text.
    Cell& c = cells[{book, sheet, row, column}];
    c.type = InlineCell::Type::text;
    c.text = std::move(t);
    return c;
  }
  // Takes rows before columns, unlike getRangeByRect, which gets columns first. Book and sheet are
  // narrowed to 16 bits, the width the rectangle is filled with here.
  static HostRect rect(std::int32_t book, std::int32_t sheet, std::int32_t row, std::int32_t column,
                       std::int32_t lastRow, std::int32_t lastColumn) {
    HostRect r;
    r.book = static_cast<std::int16_t>(book);
    r.sheet = static_cast<std::int16_t>(sheet);
    r.firstRow = row;
    r.firstColumn = column;
    r.lastRow = lastRow;
    r.lastColumn = lastColumn;
    return r;
  }

  // --- The host ---------------------------------------------------------------
  bool openWorkbook(const std::wstring& path) override {
    log(L"openWorkbook " + path);
    // Only reports whether the path was listed in openable; books stays unchanged, so a test that
    // expects the opened book has to add it there itself.
    return openable.count(path) != 0;
  }
  bool getSheetRange(std::int32_t book, std::int32_t sheet, const std::wstring& text,
                     std::unique_ptr<WorkbookHostRange>& range) override;
  bool getRangeByText(const std::wstring& text, std::unique_ptr<WorkbookHostRange>& range) override;
  bool getRangeByRect(std::int32_t book, std::int32_t sheet, std::int32_t firstColumn,
                      std::int32_t firstRow, std::int32_t lastColumn, std::int32_t lastRow,
                      std::unique_ptr<WorkbookHostRange>& range) override {
    log(L"getRangeByRect");
    // Swaps the column-first arguments into the row-first order of rect. The sheet is not looked
    // up: a rectangle on a sheet that books does not list still gives a range, whose unfilled
    // cells read as empty.
    range = rectRange(rect(book, sheet, firstRow, firstColumn, lastRow, lastColumn));
    return true;
  }
  bool evaluate(const std::wstring& text, InlineCell& cell, InlineGrid& grid) override {
    log(L"evaluate " + text);
    const auto found = evaluations.find(text);
    if (found == evaluations.end()) return false;
    // The result points at the text of the entry in evaluations, so that entry must stay while the
    // caller uses the cell. Results are single cells here, hence the cleared grid.
    cell = toInline(found->second);
    grid.clear();
    return true;
  }
  bool getBookName(std::int32_t book, std::wstring& name, std::wstring&) override {
    const Book* b = bookAt(book);
    if (b) name = b->name;
    return b != nullptr;
  }
  bool getNameFormula(std::int32_t book, const std::wstring& name, std::wstring& formula) override {
    log(L"getNameFormula " + name);
    const Book* b = bookAt(book);
    // The empty iterator only gives the conditional a value of the right type when there is no
    // book; the test of b below comes first, so it is never compared.
    const auto found = b ? b->names.find(name) : decltype(b->names.end()){};
    if (!b || found == b->names.end()) return false;
    formula = found->second;
    return true;
  }
  bool getSheetCount(std::int32_t book, std::int32_t& count) override {
    const Book* b = bookAt(book);
    if (b) count = static_cast<std::int32_t>(b->sheets.size());
    return b != nullptr;
  }
  bool getSheetName(std::int32_t book, std::int32_t sheet, std::wstring& name) override {
    const Sheet* s = sheetAt(book, sheet);
    if (s) name = s->name;
    return s != nullptr;
  }
  bool getSheetFlag(std::int32_t book, std::int32_t sheet, std::uint8_t& flag) override {
    const Sheet* s = sheetAt(book, sheet);
    if (s) flag = s->flag;
    return s != nullptr;
  }
  bool getSheetType(std::int32_t book, std::int32_t sheet, std::int32_t& type) override {
    const Sheet* s = sheetAt(book, sheet);
    if (s) type = s->type;
    return s != nullptr;
  }
  bool getSheetNameFormula(std::int32_t, std::int32_t, const std::wstring&,
                           std::wstring&) override {
    // Sheet-level names are not modelled, so each such request fails and the output text stays as
    // it was.
    return false;
  }
  bool getUsedRange(std::int32_t book, std::int32_t sheet, HostRect& used) override {
    const Sheet* s = sheetAt(book, sheet);
    if (s) used = s->used;
    return s != nullptr;
  }
  bool getPivotName(const HostRect& at, std::wstring& name) override {
    log(L"getPivotName");
    const Pivot* p = pivotAt(at);
    if (p) name = p->name;
    return p != nullptr;
  }
  bool getPivotRanges(const HostRect& at, std::unique_ptr<WorkbookHostRange>& rowLabels,
                      std::unique_ptr<WorkbookHostRange>& columnLabels,
                      std::unique_ptr<WorkbookHostRange>& dataBody,
                      std::unique_ptr<WorkbookHostRange>& wholeTable) override;
  bool getPivotFields(const HostRect& at, std::vector<std::wstring>& columnFields,
                      std::vector<std::wstring>& rowFields) override {
    log(L"getPivotFields");
    const Pivot* p = pivotAt(at);
    if (!p) return false;
    columnFields = p->columnFields;
    rowFields = p->rowFields;
    return true;
  }
  bool getPivotItems(const HostRect& at, std::int32_t,
                     std::vector<std::vector<std::wstring>>& columnItems, std::int32_t,
                     std::vector<std::vector<std::wstring>>& rowItems) override {
    const Pivot* p = pivotAt(at);
    if (!p) return false;
    columnItems = p->columnItems;
    rowItems = p->rowItems;
    return true;
  }

  // --- Helpers of the ranges -------------------------------------------------
  std::int32_t bookIndex(std::int32_t book) const { return book == 0 ? activeBook : book; }
  const Book* bookAt(std::int32_t book) const {
    const auto found = books.find(bookIndex(book));
    return found == books.end() ? nullptr : &found->second;
  }
  // Sheets count from 1: in a book of two sheets, 1 and 2 give entries 0 and 1, while 0 and 3 give
  // null. The pointer goes into the vector, so do not keep it while sheets are added.
  const Sheet* sheetAt(std::int32_t book, std::int32_t sheet) const {
    const Book* b = bookAt(book);
    return b && sheet >= 1 && sheet <= static_cast<std::int32_t>(b->sheets.size())
               ? &b->sheets[static_cast<std::size_t>(sheet - 1)]
               : nullptr;
  }
  // Null means that no test filled the cell; InMemoryHostRange::at turns that into an empty cell.
  const Cell* cellAt(std::int32_t book, std::int32_t sheet, std::int32_t row,
                     std::int32_t column) const {
    const auto found = cells.find({bookIndex(book), sheet, row, column});
    return found == cells.end() ? nullptr : &found->second;
  }
  static InlineCell toInline(const Cell& c) {
    InlineCell cell;
    cell.type = c.type;
    cell.number = c.number;
    // The text is handed over by pointer, not copied, so c must outlive the result. Cells of other
    // types give null even when they still hold a text.
    cell.text = c.type == InlineCell::Type::text ? &c.text : nullptr;
    return cell;
  }
  // Finds the first pivot that encloses the whole rectangle; a partial overlap is no match. For a
  // pivot in rows 3 to 10, a request for rows 9 to 11 fails because 11 is beyond 10.
  const Pivot* pivotAt(const HostRect& at) const {
    for (const Pivot& p : pivots)
      if (at.sheet == p.whole.sheet && at.firstRow >= p.whole.firstRow &&
          at.lastRow <= p.whole.lastRow && at.firstColumn >= p.whole.firstColumn &&
          at.lastColumn <= p.whole.lastColumn)
        return &p;
    return nullptr;
  }
  // Defined after InMemoryHostRange, since creating one needs the complete class.
  std::unique_ptr<WorkbookHostRange> rectRange(const HostRect& r, bool multiArea = false);
  void log(std::wstring entry) { calls.push_back(std::move(entry)); }

  std::int32_t activeBook = 1;
  std::map<std::int32_t, Book> books;
  std::map<CellKey, Cell> cells;
  std::map<std::wstring, HostRect> locatable;        // texts getRangeByText knows
  std::set<std::wstring> multiArea;                   // located texts of several areas
  std::map<std::wstring, Cell> evaluations;           // texts evaluate knows
  std::set<std::wstring> openable;                    // paths openWorkbook opens
  // Shares the key type of cells with column fixed at 0. Use the real book number here too,
  // because getRowFlags resolves 0 before it looks up a row.
  std::set<CellKey> flaggedRows;                      // (book, sheet, row, 0)
  std::int32_t extraFlagRows = 0;                     // row flags given beyond a range's rows
  std::vector<Pivot> pivots;
  std::vector<std::wstring> calls;
  // The sheet texts getSheetRange resolves by (sheet, text); anything else
  // it reads as an A1 text of the sheet.
  std::map<std::pair<std::int32_t, std::wstring>, HostRect> sheetTexts;
};

// A range over the host's cells, or over a grid of its own (pivot parts).
class InMemoryHostRange : public WorkbookHostRange {
 public:
  // The range keeps the host's address and reads through it, so the host has to outlive the range.
  InMemoryHostRange(InMemoryWorkbookHost* host, HostRect rect, bool multiArea)
      : host_(host), rect_(rect), multiArea_(multiArea) {}
  // Leaves host_ null, which makes at() and fill() read the grid. The rectangle is then only what
  // getRect and isSingleCell report and need not match the grid's size.
  InMemoryHostRange(HostRect rect, std::vector<std::vector<InMemoryWorkbookHost::Cell>> grid)
      : rect_(rect), grid_(std::move(grid)) {}

  bool getRect(HostRect& rect) override {
    rect = rect_;
    return true;
  }
  bool isSingleCell() override {
    return rect_.firstRow == rect_.lastRow && rect_.firstColumn == rect_.lastColumn;
  }
  bool isMultiArea() override { return multiArea_; }
  // Array and spill questions are decided by the top left cell alone, whatever the other cells of
  // the range hold.
  bool hasArrayFormula() override { return first().hasArrayBlock; }
  bool hasSpill() override { return first().hasSpill; }
  bool getValues(InlineGrid& grid) override {
    return fill(grid, [](const InMemoryWorkbookHost::Cell& c) {
      return InMemoryWorkbookHost::toInline(c);
    });
  }
  bool getValue(InlineCell& cell) override {
    cell = InMemoryWorkbookHost::toInline(first());
    return true;
  }
  bool getCell(std::int32_t row, std::int32_t column,
               std::unique_ptr<WorkbookHostRange>& cell) override {
    // Row and column count from 1 within the range: in a range that starts at row 5, row 1 is
    // sheet row 5 and row 3 is sheet row 7. Positions past the range's end are not refused.
    const std::int32_t r = rect_.firstRow + row - 1;
    const std::int32_t c = rect_.firstColumn + column - 1;
    cell = std::make_unique<InMemoryHostRange>(
        host_, InMemoryWorkbookHost::rect(rect_.book, rect_.sheet, r, c, r, c), false);
    return true;
  }
  bool getArrayBlock(std::unique_ptr<WorkbookHostRange>& block) override {
    if (!first().hasArrayBlock) return false;
    // The new range covers the whole block stored with the top left cell, which may reach beyond
    // this range.
    block = std::make_unique<InMemoryHostRange>(host_, first().arrayBlock, false);
    return true;
  }
  void getSpillAnchor(std::unique_ptr<WorkbookHostRange>& anchor) override {
    // Without a spill the caller's pointer is left untouched, and as there is no return value,
    // that is the only sign of it.
    if (first().hasSpill)
      anchor = std::make_unique<InMemoryHostRange>(host_, first().spillAnchor, false);
  }
  bool getArrayFormula(std::wstring& formula) override {
    formula = first().arrayFormula;
    return true;
  }
  bool getFormulas(InlineGrid& grid) override {
    if (host_) host_->log(L"getFormulas");
    // Each cell comes back as text, with an empty text where no formula was set, not a null
    // pointer. The lambda must take the cell by reference, or the pointer would lead into a copy
    // that is already gone.
    return fill(grid, [](const InMemoryWorkbookHost::Cell& c) {
      InlineCell cell;
      cell.type = InlineCell::Type::text;
      cell.text = &c.formula;
      return cell;
    });
  }
  bool getFormula(InlineCell& cell) override {
    if (first().formulaUnreadable) return false;
    cell.type = InlineCell::Type::text;
    cell.text = &first().formula;
    return true;
  }
  bool getFormulaText(std::wstring& formula) override {
    // Ignores formulaUnreadable, which makes only getFormula fail.
    formula = first().formula;
    return true;
  }
  bool getRowFlags(InlineGrid& grid) override {
    // The grid can be longer than the range, and the extra entries are looked up as the rows that
    // follow. A range over rows 4 to 6 with extraFlagRows 2 gives five entries, for rows 4 to 8.
    grid.allocate(rows() + host_->extraFlagRows, 1);
    for (std::int32_t r = 0; r < grid.rows; ++r)
      grid.at(r, 0).number = host_->flaggedRows.count(
                                 {host_->bookIndex(rect_.book), rect_.sheet, rect_.firstRow + r, 0})
                                 ? 1
                                 : 0;
    return true;
  }

 private:
  std::int32_t rows() const { return rect_.lastRow - rect_.firstRow + 1; }
  std::int32_t columns() const { return rect_.lastColumn - rect_.firstColumn + 1; }
  const InMemoryWorkbookHost::Cell& at(std::int32_t r, std::int32_t c) const {
    // Static because callers receive a reference to it, and pointers to its texts, that must stay
    // valid after the call.
    static const InMemoryWorkbookHost::Cell kEmpty;
    if (!host_) return grid_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    const InMemoryWorkbookHost::Cell* cell =
        host_->cellAt(rect_.book, rect_.sheet, rect_.firstRow + r, rect_.firstColumn + c);
    return cell ? *cell : kEmpty;
  }
  const InMemoryWorkbookHost::Cell& first() const { return at(0, 0); }
  template <class Convert>
  bool fill(InlineGrid& grid, Convert convert) {
    // The size comes from the rectangle for host cells and from the grid itself for pivot parts,
    // where an empty grid gives 0 by 0.
    const std::int32_t rowCount = host_ ? rows() : static_cast<std::int32_t>(grid_.size());
    const std::int32_t columnCount =
        host_ ? columns() : (grid_.empty() ? 0 : static_cast<std::int32_t>(grid_[0].size()));
    grid.allocate(rowCount, columnCount);
    for (std::int32_t r = 0; r < grid.rows; ++r)
      for (std::int32_t c = 0; c < grid.columns; ++c) grid.at(r, c) = convert(at(r, c));
    return true;
  }

  InMemoryWorkbookHost* host_ = nullptr;
  HostRect rect_;
  bool multiArea_ = false;
  std::vector<std::vector<InMemoryWorkbookHost::Cell>> grid_;
};

inline std::unique_ptr<WorkbookHostRange> InMemoryWorkbookHost::rectRange(const HostRect& r,
                                                                          bool several) {
  return std::make_unique<InMemoryHostRange>(this, r, several);
}

inline bool InMemoryWorkbookHost::getSheetRange(std::int32_t book, std::int32_t sheet,
                                                const std::wstring& text,
                                                std::unique_ptr<WorkbookHostRange>& range) {
  log(L"getSheetRange " + text);
  // Texts registered by the test win over A1 reading and are found by sheet and text only, before
  // the book or sheet is checked.
  if (const auto found = sheetTexts.find({sheet, text}); found != sheetTexts.end()) {
    range = rectRange(found->second);
    return true;
  }
  CellLocation at;
  if (!sheetAt(book, sheet) || !CWorkbookModel::parseA1(text, at)) return false;
  range = rectRange(rect(book, sheet, at.row, at.column, at.lastRow, at.lastColumn));
  return true;
}

inline bool InMemoryWorkbookHost::getRangeByText(const std::wstring& text,
                                                 std::unique_ptr<WorkbookHostRange>& range) {
  log(L"getRangeByText " + text);
  const auto found = locatable.find(text);
  if (found == locatable.end()) return false;
  // A text of several areas must be in locatable as well as in multiArea; the range then carries
  // the one stored rectangle and just reports that it has more areas.
  range = rectRange(found->second, multiArea.count(text) != 0);
  return true;
}

inline bool InMemoryWorkbookHost::getPivotRanges(const HostRect& at,
                                                 std::unique_ptr<WorkbookHostRange>& rowLabels,
                                                 std::unique_ptr<WorkbookHostRange>& columnLabels,
                                                 std::unique_ptr<WorkbookHostRange>& dataBody,
                                                 std::unique_ptr<WorkbookHostRange>& wholeTable) {
  const Pivot* p = pivotAt(at);
  if (!p) return false;
  // Each part gets a copy of its grid, but the rectangle of the whole table. Inline cells read
  // from a part point into that copy, so keep the range while using them.
  rowLabels = std::make_unique<InMemoryHostRange>(p->whole, p->rowLabels);
  columnLabels = std::make_unique<InMemoryHostRange>(p->whole, p->columnLabels);
  dataBody = std::make_unique<InMemoryHostRange>(p->whole, p->data);
  // The empty grid means that getValues gives no cells here; this range serves for its rectangle.
  wholeTable = std::make_unique<InMemoryHostRange>(p->whole, std::vector<std::vector<Cell>>{});
  return true;
}

}  // namespace kelvo::test
