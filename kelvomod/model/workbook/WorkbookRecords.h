#pragma once
// What the workbook model keeps of each book of its host: the book's sheets
// and its structured tables.

#include "kelvomod/runtime/CellLocation.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelvo {

struct WorkbookRecord;

struct SheetRecord {
  WorkbookRecord* book = nullptr;  // the owning book
  std::uint8_t index = 0;          // from 1
  std::wstring name;
  std::uint8_t readArrayFormulas = 1;  // array-formula blocks are read with the cells
  std::uint8_t hostSheetFlag = 0;      // texts count as zero on this sheet
  std::uint8_t isWorksheet = 0;
  std::uint8_t readSpills = 1;         // dynamic-array spills are read with the cells
  CellLocation usedRange;              // empty until the host gives it
};

// A structured (list) table of a book.
struct TableRecord {
  std::wstring name;
  CellLocation range;                // header and totals rows included
  std::vector<std::wstring> columns; // one name per column of the range, left to right
  std::uint8_t hasHeaderRow = 0;
  std::uint8_t hasTotalsRow = 0;
};

struct WorkbookRecord {
  std::uint8_t index = 0;
  std::wstring name;
  std::wstring folder;  // where the book lives; empty when unknown
  // Sheets 1 to the sheet count; entry 0 is not used.
  std::vector<std::unique_ptr<SheetRecord>> sheets;
  std::vector<std::unique_ptr<TableRecord>> tables;

  std::int32_t sheetCount() const {
    return sheets.empty() ? 0 : static_cast<std::int32_t>(sheets.size()) - 1;
  }
  // Sheet i (from 1), or null.
  SheetRecord* sheet(std::int32_t i) const {
    return i >= 1 && i <= sheetCount() ? sheets[static_cast<std::size_t>(i)].get() : nullptr;
  }
};

}  // namespace kelvo
