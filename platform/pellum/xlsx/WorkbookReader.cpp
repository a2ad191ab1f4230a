// Reader::excelTable: a range of a worksheet as a frame.
#include "platform/pellum/CellColumn.h"
#include "platform/pellum/Convert.h"
#include "platform/pellum/Exception.h"
#include "platform/pellum/NameGeneration.h"
#include "platform/pellum/Reader.h"
#include "platform/pellum/Utf8.h"
#include "platform/pellum/xlsx/Workbook.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Vexaro::Xlsx {
namespace {

// Tells whether the cast to a 32-bit integer is exact. NaN fails the first comparison and infinity
// the second; the bound is the same on both sides, so 2147483647 and -2147483647 pass while
// -2147483648 stays a double.
bool isInt32(double number) {
  return number == std::trunc(number) &&
         std::abs(number) <= std::numeric_limits<std::int32_t>::max();
}

// Adds exactly one value on each path, which readRange relies on when it counts the row as filled.
// Booleans carry 1 or 0 in number and so arrive as integers.
void addCellTo(CellColumn& column, const Cell& cell) {
  switch (cell.kind) {
    case CellKind::Number:
    case CellKind::Boolean:
      if (isInt32(cell.number)) return column.addInteger(static_cast<std::int32_t>(cell.number));
      return column.addNumber(cell.number);
    case CellKind::Text:
      return column.addText(cell.text);
    default:
      return column.addEmpty();  // empty, or an error value such as #N/A
  }
}

// A null cell is a position the sheet does not store. Text is taken as it stands, and numbers
// become names: 2024 gives "2024", without going through the double conversion.
WString headerName(const Cell* cell, const WString& generated) {
  if (cell == nullptr || cell->kind == CellKind::Empty || cell->kind == CellKind::Error)
    return generated;
  if (cell->kind == CellKind::Text) return cell->text;
  return isInt32(cell->number) ? Convert::toString(static_cast<std::int32_t>(cell->number))
                               : Convert::toString(cell->number);
}

// The range to read: the one given, cut to the cells the sheet uses, or all
// of them when none is given.
CellRange rangeToRead(const Workbook& workbook, const SheetEntry& sheet, const SheetCells& cells,
                      const WString& range) {
  const auto used = cells.usedRange();
  const std::string where =
      "sheet " + Vexaro::quoted(sheet.name) + " of workbook " + Vexaro::quoted(workbook.path());
  if (!used) throw Exception("The " + where + " holds no data.", InvalidData);
  if (range.empty()) return *used;
  const auto asked = parseCellRange(range);
  if (!asked)
    throw Exception(Vexaro::quoted(range) + " is no cell range of " + where + ".", InvalidData);
  // The overlap of both ranges proves that they meet and supplies the end. With B2:D10 used and
  // A1:F5 asked for, the overlap is B2:D5 and the result A1:D5.
  const CellRange cut{
      {std::max(asked->first.row, used->first.row),
       std::max(asked->first.column, used->first.column)},
      {std::min(asked->last.row, used->last.row), std::min(asked->last.column, used->last.column)}};
  if (cut.first.row > cut.last.row || cut.first.column > cut.last.column)
    throw Exception("The range " + Vexaro::quoted(range) + " lies outside the cells of " + where +
                        ", which are " + toUtf8(rangeName(*used)) + ".",
                    InvalidData);
  // Leading empty rows and columns of the range are kept: the range fixes
  // where the table starts.
  return {asked->first, cut.last};
}

// A sheet name as a reference writes it: between quotes (doubled inside)
// when it holds blanks or signs.
WString unquotedSheetName(const WString& sheet) {
  if (sheet.size() < 2 || sheet.front() != L'\'' || sheet.back() != L'\'') return sheet;
  WString name;
  // Stops before the closing quote, so looking one character ahead stays in bounds. Of a doubled
  // quote the first is kept and the second skipped: 'It''s' becomes It's.
  for (std::size_t i = 1; i + 1 < sheet.size(); ++i) {
    name += sheet[i];
    if (sheet[i] == L'\'' && sheet[i + 1] == L'\'') ++i;
  }
  return name;
}

DataFrame readRange(const WString& path, const WString& sheet, const WString& range, bool header) {
  const Workbook workbook(path);
  // No sheet name means the first sheet. The check below also covers a workbook without sheets,
  // where position 0 would have no entry.
  const std::int32_t position = sheet.empty() ? 0 : workbook.findSheet(unquotedSheetName(sheet));
  if (position < 0 || workbook.sheets().empty())
    throw Exception(
        "Workbook " + Vexaro::quoted(path) + " has no sheet " + Vexaro::quoted(sheet) + ".",
        InvalidData);
  const SheetEntry& entry = workbook.sheets()[static_cast<std::size_t>(position)];
  const SheetCells cells = workbook.readCells(position);
  const CellRange table = rangeToRead(workbook, entry, cells, range);
  const std::int32_t width = table.last.column - table.first.column + 1;
  // Counted in 64 bits, since 1,000,000 rows by 10,000 columns overflow 32. The range is what
  // counts, not the stored cells, because gaps are filled with empties and a sparse sheet could
  // still demand huge columns.
  const std::int64_t spanned = std::int64_t{table.last.row - table.first.row + 1} * width;
  if (spanned > kMaxSheetCells)
    throw Exception("The range " + toUtf8(rangeName(table)) + " of sheet " +
                        Vexaro::quoted(entry.name) + " of workbook " + Vexaro::quoted(path) +
                        " spans " + std::to_string(spanned) + " cells, more than the " +
                        std::to_string(kMaxSheetCells) + " that are read.",
                    InvalidData);
  // Only problems inside the range stop the read. Without this check such a cell, held as an error
  // value, would silently turn into an empty one.
  if (const CellProblem* problem = cells.firstProblemIn(table))
    throw Exception(problem->message, InvalidData);

  // The cells of the range are placed one by one, the empty cells between
  // them filled in.
  const std::int32_t firstRow = table.first.row + (header ? 1 : 0);
  std::vector<CellColumn> values(static_cast<std::size_t>(width));
  // For each column, the sheet row its next value belongs to.
  std::vector<std::int32_t> filled(static_cast<std::size_t>(width), firstRow);
  // Adds empties up to, but not including, the given row. If the next row is 1 and a cell sits in
  // row 4, rows 1 to 3 become empty; the caller then adds the cell and moves on to 5.
  auto fillTo = [&](std::size_t c, std::int32_t row) {
    for (; filled[c] < row; ++filled[c]) values[c].addEmpty();
  };
  // The binary search needs cells ordered by row, which readCells ensures by refusing rows out of
  // order. For the same reason the loop can stop at the first row past the range.
  const auto start = std::lower_bound(
      cells.cells.begin(), cells.cells.end(), firstRow,
      [](const Cell& cell, std::int32_t row) { return cell.position.row < row; });
  for (auto cell = start; cell != cells.cells.end() && cell->position.row <= table.last.row;
       ++cell) {
    if (cell->position.column < table.first.column || cell->position.column > table.last.column)
      continue;
    const auto c = static_cast<std::size_t>(cell->position.column - table.first.column);
    fillTo(c, cell->position.row);
    addCellTo(values[c], *cell);
    ++filled[c];
  }
  // Needed even with a header, since a header cell may be missing, empty or an error.
  const StringVector generated = Util::generateNames(L"Col", 1, width + 1);
  DataFrame frame;
  for (std::size_t c = 0; c < values.size(); ++c) {
    // Pads the column to the last row, so that all columns end up equally long, including those
    // without a single cell.
    fillTo(c, table.last.row + 1);
    const WString& fallback = generated.items()[c];
    const std::int32_t column = table.first.column + static_cast<std::int32_t>(c);
    frame.append(values[c].toColumn(
        header ? headerName(cells.find({table.first.row, column}), fallback) : fallback));
    values[c] = CellColumn();
  }
  return frame;
}

}  // namespace
}  // namespace Vexaro::Xlsx

namespace Vexaro::Reader {

DataFrame excelTable(const WString& path, const WString& sheet, const WString& range, bool header) {
  return Xlsx::readRange(path, sheet, range, header);
}

DataFrame excelTableQuery(const WString& path, const WString& sheet, const WString& range,
                          bool header, const WString&, const WString&) {
  return excelTable(path, sheet, range, header);
}

}  // namespace Vexaro::Reader
