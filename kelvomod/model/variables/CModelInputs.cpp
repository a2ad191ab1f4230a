// The cells and ranges that the formulas read as constant inputs, under
// their key texts; the attached workbook's active book is written as 0.
// Keys are kept whole: two ranges near the sheet's end must not share a key.
#include "kelvomod/model/variables/CModel.h"

#include <string>

namespace kelvo {
namespace {

// "[b<book>]" (left out for book 0), "s<sheet>!".
std::wstring inputSheetPrefix(std::int32_t book, std::int32_t sheet) {
  std::wstring prefix = book == 0 ? std::wstring() : L"[b" + std::to_wstring(book) + L"]";
  return prefix + L"s" + std::to_wstring(sheet) + L"!";
}

// "r<row>c<column>".
std::wstring inputCellText(std::int32_t row, std::int32_t column) {
  return L"r" + std::to_wstring(row) + L"c" + std::to_wstring(column);
}

std::wstring inputCellKey(std::int32_t book, std::int32_t sheet, std::int32_t row,
                          std::int32_t column) {
  return inputSheetPrefix(book, sheet) + inputCellText(row, column);
}

std::wstring inputRangeKey(const CellLocation& at, std::int32_t book) {
  return inputSheetPrefix(book, at.sheet) + inputCellText(at.row, at.column) + L":" +
         inputCellText(at.lastRow, at.lastColumn);
}

}  // namespace

bool CModel::registerInputCell(std::int32_t book, std::int32_t sheet, std::int32_t column,
                               std::int32_t row) {
  book = localBook(book);
  std::wstring key = inputCellKey(book, sheet, row, column);
  if (inputCellIndex_.count(key)) return false;
  if (sheet == 0 || row <= 0 || column <= 0) return false;
  auto cell = std::make_unique<CellLocation>();
  cell->set(sheet, row, column, 0, 0, book);
  if (intersectsVariableCells(*cell)) return false;
  for (const CellLocation* range : inputRanges_)
    if (range->book == cell->book && range->sheet == cell->sheet && row >= range->row &&
        row <= range->lastRow && column >= range->column && column <= range->lastColumn)
      return false;
  inputCellIndex_.emplace(std::move(key), inputCells_.size());
  inputCells_.push_back(std::move(cell));
  return true;
}

bool CModel::registerInputRange(const CellLocation& given) {
  const std::int32_t book = localBook(given.book);
  std::wstring key = inputRangeKey(given, book);
  if (inputCellIndex_.count(key)) return false;
  if (given.sheet == 0 || given.row <= 0 || given.column <= 0) return false;
  auto range = std::make_unique<CellLocation>();
  range->set(given.sheet, given.row, given.column, given.lastRow, given.lastColumn, book);
  if (intersectsVariableCells(*range)) return false;
  inputCellIndex_.emplace(std::move(key), inputCells_.size());
  inputRanges_.push_back(range.get());
  inputCells_.push_back(std::move(range));
  return true;
}

}  // namespace kelvo
