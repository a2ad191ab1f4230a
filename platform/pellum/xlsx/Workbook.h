#pragma once
// A workbook (.xlsx, Office Open XML) read from its zip package: the sheets
// in their order, the defined names, the structured tables, the calculation
// settings and, sheet by sheet, the cells with their values and formula
// texts. Only the package's own parts are read: macros (vbaProject.bin),
// external links and connections are never opened, run or fetched; a
// formula is kept as its text and its cached value, never evaluated.
// Failures throw Vexaro::Exception naming the workbook and the part, sheet
// or name at fault; a cell whose value cannot be read is an error value of
// that cell only (see SheetCells::problems). Sheet parts and shared strings
// are read element by element as they are parsed, without a tree of their
// nodes, and only the cells that hold something are kept.

#include "platform/pellum/WString.h"
#include "platform/pellum/xlsx/CellAddress.h"
#include "platform/pellum/xlsx/ZipPackage.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Vexaro::Xlsx {

enum class CellKind { Empty, Number, Text, Boolean, Error };

// The most cells with a value or a formula that one sheet may hold, the
// most cells that a range read from it spans, and the most shared strings a
// workbook may hold.
inline constexpr std::int64_t kMaxSheetCells = std::int64_t{1} << 23;

struct Cell {
  CellPosition position;
  CellKind kind = CellKind::Empty;
  double number = 0;  // a number; a boolean as 1 or 0; a date as its serial
  WString text;       // a text; an error's text such as #N/A
  WString formula;    // the formula without its leading '=', or empty
};

// A formula the file stores over a range of cells (<f t="array" ref=...>):
// an array formula, which gives every cell of its range a value from the
// one formula at the range's first cell, or a dynamic-array formula (the
// cell's metadata, its cm attribute, marks it so), whose results spill
// from that cell; its range is then the spill when the file was saved.
// Every other formula is an ordinary one.
struct ArrayFormula {
  CellRange range;  // the formula's cell is range.first
  bool dynamic = false;
};

// The smallest range holding every cell (in a sheet's order, by row, then
// by column; anything with a position) and every array formula's range,
// whose cells are used whether the file lists them or not; nothing for a
// sheet without cells.
template <class SheetCell>
std::optional<CellRange> usedRangeOf(const std::vector<SheetCell>& cells,
                                     const std::vector<ArrayFormula>& arrayFormulas) {
  if (cells.empty()) return std::nullopt;
  CellRange range{cells.front().position, cells.front().position};
  for (const SheetCell& cell : cells) {
    range.first.column = std::min(range.first.column, cell.position.column);
    range.last.column = std::max(range.last.column, cell.position.column);
  }
  range.last.row = cells.back().position.row;
  for (const ArrayFormula& formula : arrayFormulas) {
    range.last.row = std::max(range.last.row, formula.range.last.row);
    range.last.column = std::max(range.last.column, formula.range.last.column);
  }
  return range;
}

// A cell whose stored value could not be read: why, naming the cell, the
// part and the workbook.
struct CellProblem {
  CellPosition position;
  std::string message;
};

// The cells of one sheet that hold a value or a formula, ordered by row,
// then by column. A number beyond the range of a double is the error value
// #NUM! of its cell; a value that cannot be read at all (a number text that
// is none, a shared string that does not exist, an unknown type) is the
// error value #VALUE! of its cell, with its problem listed.
struct SheetCells {
  std::vector<Cell> cells;
  std::vector<CellProblem> problems;  // ordered as the cells
  std::vector<std::int32_t> hiddenRows;  // the rows the sheet hides (<row hidden="1">), ascending
  std::vector<ArrayFormula> arrayFormulas;  // ordered by their first cell, as the cells
  // The cell at position, or null.
  const Cell* find(CellPosition position) const;
  // The smallest range holding every cell and every array formula's range;
  // nothing for an empty sheet.
  std::optional<CellRange> usedRange() const;
  // The first problem of a cell in range, or null.
  const CellProblem* firstProblemIn(const CellRange& range) const;
};

struct SheetEntry {
  WString name;
  std::string part;         // the member that holds it
  bool isWorksheet = true;  // false for chart and dialog sheets
};

struct DefinedName {
  WString name;
  WString formula;          // what it stands for, e.g. Sheet1!$A$1:$B$4
  std::int32_t sheet = -1;  // the sheet of a sheet-scoped name, else -1
};

struct Table {
  WString name;
  std::int32_t sheet = 0;
  CellRange range;  // header and totals rows included
  std::int32_t headerRows = 1;
  std::int32_t totalsRows = 0;
  std::vector<WString> columns;
};

struct CalculationSettings {
  bool iterate = false;
  std::int32_t maxIterations = 100;
  double maxChange = 0.001;
};

class Workbook {
 public:
  // Opens the workbook at exactly path and reads its structure (not yet
  // any sheet's cells).
  explicit Workbook(const WString& path);

  const WString& path() const { return package_.path(); }
  const ZipPackage& package() const { return package_; }
  // The member that holds the workbook part (sheets, names, settings).
  const std::string& workbookPart() const { return workbookPart_; }
  const std::vector<SheetEntry>& sheets() const { return sheets_; }
  const std::vector<DefinedName>& names() const { return names_; }
  const CalculationSettings& calculation() const { return calculation_; }
  // The sheet's position, letters compared without regard to case; -1 when
  // there is none.
  std::int32_t findSheet(const WString& name) const;
  // The cells of the sheet at position, which must be a worksheet; a sheet
  // with more than kMaxSheetCells cells that hold something throws.
  SheetCells readCells(std::int32_t sheet) const;
  // The same cells handed to take one by one, in the sheet's order, as they
  // are read, take free to move the texts out of each; the rest of what the
  // sheet holds comes back, its cells left empty.
  // Before the first cell, the range the sheet says it uses (its
  // dimension), when it says one, goes to expect, which may make room for
  // the cells; the cells themselves may lie anywhere.
  using CellTaker = std::function<void(Cell& cell)>;
  using RangeTaker = std::function<void(const CellRange& range)>;
  SheetCells readCells(std::int32_t sheet, const CellTaker& take,
                       const RangeTaker& expect = {}) const;
  // The structured tables of every worksheet.
  std::vector<Table> readTables() const;

 private:
  void readStructure();
  void readSharedStrings(const std::string& member);
  // The cell metadata of the sheet-metadata part: which of its blocks (cm 1,
  // 2, ...) mark a dynamic-array formula.
  void readCellMetadata(const std::string& member);
  ZipPackage package_;
  std::string workbookPart_;
  std::vector<SheetEntry> sheets_;
  std::vector<DefinedName> names_;
  CalculationSettings calculation_;
  std::vector<WString> sharedStrings_;
  std::vector<bool> dynamicArrayMetadata_;  // cell metadata block cm - 1
};

}  // namespace Vexaro::Xlsx
