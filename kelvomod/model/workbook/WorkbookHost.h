#pragma once
// The spreadsheet side of a workbook model: an abstract host that hands out
// books, sheets, defined names, evaluations and pivot-table parts, and the
// range objects through which cells, formulas, array blocks and spills are
// read. The interpreter never reads workbook files itself; an embedding
// spreadsheet application implements these. Every operation answers true
// on success; a range handed out through an out-parameter belongs to the
// caller.

#include "kelvomod/runtime/VariantCell.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelvo {

struct CellLocation;

// A cell exchanged with the host. A text cell's text belongs to the host's
// side; whoever keeps it copies it.
using InlineCell = VariantCell;

// Rows of cells in one block, row by row; cell (r, c) is row r, column c,
// both from 0.
struct InlineGrid {
  // Makes rows x columns empty cells (none for a count below 1), in the
  // room the grid holds already where that is enough: a grid read again
  // and again takes its room once.
  void allocate(std::int32_t rowCount, std::int32_t columnCount);
  // Frees the cells (not the cell texts) and zeroes both counts.
  void clear();
  InlineCell& at(std::int32_t r, std::int32_t c) {
    return cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) +
                 static_cast<std::size_t>(c)];
  }
  const InlineCell& at(std::int32_t r, std::int32_t c) const {
    return cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) +
                 static_cast<std::size_t>(c)];
  }
  // Rows and columns above 0, and a cell for each.
  bool isWellFormed() const;

  std::int32_t rows = 0;
  std::int32_t columns = 0;
  std::vector<InlineCell> cells;
};

// A rectangle handed to the host, 1-based.
struct HostRect {
  static HostRect fromLocation(const CellLocation& location);

  std::int16_t book = 0;
  std::int16_t sheet = 0;
  std::int32_t firstColumn = 0;
  std::int32_t firstRow = 0;
  std::int32_t lastColumn = 0;
  std::int32_t lastRow = 0;
};

// What the formula text of a cell is, as a host can tell without reading
// it: no formula (CWorkbookModel::isFormulaText without a value text), a
// formula, or a formula that may call a data table
// (CWorkbookModel::mayCallDataTable).
enum class HostFormulaKind : std::uint8_t { none, formula, mayCallDataTable };

class WorkbookHostRange {
 public:
  virtual ~WorkbookHostRange() = default;
  virtual bool getRect(HostRect& rect) = 0;
  virtual bool isSingleCell() = 0;
  virtual bool isMultiArea() = 0;
  virtual bool hasArrayFormula() = 0;  // the cell belongs to an array-formula block
  virtual bool hasSpill() = 0;         // the cell belongs to a dynamic-array spill
  virtual bool getValues(InlineGrid& grid) = 0;
  virtual bool getValue(InlineCell& cell) = 0;  // of a one-cell range
  // The range of cell (row, column), both from 1 within the range.
  virtual bool getCell(std::int32_t row, std::int32_t column,
                       std::unique_ptr<WorkbookHostRange>& cell) = 0;
  virtual bool getArrayBlock(std::unique_ptr<WorkbookHostRange>& block) = 0;
  // The spill's anchor cell, or null.
  virtual void getSpillAnchor(std::unique_ptr<WorkbookHostRange>& anchor) = 0;
  virtual bool getArrayFormula(std::wstring& formula) = 0;
  // One text cell per cell with its formula text.
  virtual bool getFormulas(InlineGrid& grid) = 0;
  // Of each cell, row by row, what the text getFormulas gives it is, where
  // the host knows that without the texts being read; false where it does
  // not.
  virtual bool getFormulaKinds(std::vector<HostFormulaKind>& kinds);
  virtual bool getFormula(InlineCell& cell) = 0;  // of a one-cell range
  virtual bool getFormulaText(std::wstring& formula) = 0;
  // One row per range row; element 0 not 0 marks the row.
  virtual bool getRowFlags(InlineGrid& grid) = 0;
};

// What a one-cell range tells of its cell, read in one go: its value and
// its formula (the texts the host's, as a range's are), and whether it
// belongs to a dynamic-array spill or an array-formula block.
struct HostCellRead {
  InlineCell value;
  InlineCell formula;
  bool formulaRead = false;  // the host gave the formula
  bool spill = false;
  bool arrayFormula = false;
};

class WorkbookHost {
 public:
  virtual ~WorkbookHost() = default;
  // True when the host has the workbook of that file name or path open.
  virtual bool openWorkbook(const std::wstring& path) = 0;
  virtual bool getSheetRange(std::int32_t book, std::int32_t sheet, const std::wstring& text,
                             std::unique_ptr<WorkbookHostRange>& range) = 0;
  // A reference text in the host's own syntax (an external workbook or a
  // defined name included).
  virtual bool getRangeByText(const std::wstring& text,
                              std::unique_ptr<WorkbookHostRange>& range) = 0;
  virtual bool getRangeByRect(std::int32_t book, std::int32_t sheet, std::int32_t firstColumn,
                              std::int32_t firstRow, std::int32_t lastColumn, std::int32_t lastRow,
                              std::unique_ptr<WorkbookHostRange>& range) = 0;
  // The cell at row and column (both from 1) as its one-cell range of
  // getRangeByRect reads it; false where there is no such range or it
  // does not give the value. A host that keeps its cells answers without
  // making the range.
  virtual bool readCell(std::int32_t book, std::int32_t sheet, std::int32_t row,
                        std::int32_t column, HostCellRead& cell);
  // A single value into cell, or an array into grid (rows and columns above
  // 0).
  virtual bool evaluate(const std::wstring& text, InlineCell& cell, InlineGrid& grid) = 0;
  virtual bool getBookName(std::int32_t book, std::wstring& name, std::wstring& second) = 0;
  virtual bool getNameFormula(std::int32_t book, const std::wstring& name,
                              std::wstring& formula) = 0;
  virtual bool getSheetCount(std::int32_t book, std::int32_t& count) = 0;
  virtual bool getSheetName(std::int32_t book, std::int32_t sheet, std::wstring& name) = 0;
  virtual bool getSheetFlag(std::int32_t book, std::int32_t sheet, std::uint8_t& flag) = 0;
  // -4167 is a worksheet.
  virtual bool getSheetType(std::int32_t book, std::int32_t sheet, std::int32_t& type) = 0;
  virtual bool getSheetNameFormula(std::int32_t book, std::int32_t sheet, const std::wstring& name,
                                   std::wstring& formula) = 0;
  virtual bool getUsedRange(std::int32_t book, std::int32_t sheet, HostRect& rect) = 0;
  virtual bool getPivotName(const HostRect& rect, std::wstring& name) = 0;
  virtual bool getPivotRanges(const HostRect& rect, std::unique_ptr<WorkbookHostRange>& rowLabels,
                              std::unique_ptr<WorkbookHostRange>& columnLabels,
                              std::unique_ptr<WorkbookHostRange>& dataBody,
                              std::unique_ptr<WorkbookHostRange>& wholeTable) = 0;
  virtual bool getPivotFields(const HostRect& rect, std::vector<std::wstring>& columnFields,
                              std::vector<std::wstring>& rowFields) = 0;
  // Per field, its items; the two field counts are those getPivotFields
  // gave.
  virtual bool getPivotItems(const HostRect& rect, std::int32_t columnFieldCount,
                             std::vector<std::vector<std::wstring>>& columnItems,
                             std::int32_t rowFieldCount,
                             std::vector<std::vector<std::wstring>>& rowItems) = 0;
};

}  // namespace kelvo
