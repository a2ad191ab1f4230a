#pragma once
// One pivot table of a host workbook: its location and name, its row and
// column fields with their items, the label areas and the data body. The
// loader reads the parts from the host and compacts the record to the
// innermost level of detail: only data rows and columns whose innermost
// label is filled stay, the grand-total row and column go, the label areas
// are rebuilt to match, and the data body must then hold one cell per
// combination of field items. The pivot dimension functions read the
// fields, items and data.

#include "kelvomod/model/workbook/TextGrid.h"
#include "kelvomod/runtime/CellLocation.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

class PivotTable {
 public:
  // Reduces the record as above; true when the compacted data body has one
  // cell per combination of field items. False as well when the data body
  // is smaller than its labels say (nothing is read past it).
  bool compact();
  // The product of the item counts of all column and row fields equals
  // data rows x data columns (an empty product is 1).
  bool isConsistent() const;
  void freeDataGrid();

  // The name of row (column) field i, from 1 to the field count; items gets
  // copies of its items at 1 to the item count (entry 0 empty).
  const std::wstring& rowFieldItems(std::int32_t i, std::vector<std::wstring>& items) const;
  const std::wstring& columnFieldItems(std::int32_t i, std::vector<std::wstring>& items) const;

  std::int32_t rowCount() const { return static_cast<std::int32_t>(rowFields.size()); }
  std::int32_t colCount() const { return static_cast<std::int32_t>(columnFields.size()); }
  // The name of the i-th row (column) field from 1; null outside the count.
  const std::wstring* rowName(std::int32_t i) const;
  const std::wstring* colName(std::int32_t i) const;

  CellLocation location;
  std::wstring name;
  std::vector<std::wstring> columnFields;
  std::vector<std::wstring> rowFields;
  std::vector<std::vector<std::wstring>> columnItems;  // per column field
  std::vector<std::vector<std::wstring>> rowItems;     // per row field
  // Row 0 holds the headers, rows 1 on one label row per data row; the last
  // column holds the innermost row label.
  TextGrid rowLabels;
  // The last row holds the innermost column label of each data column.
  TextGrid columnLabels;
  std::int32_t dataRows = 0;
  std::int32_t dataColumns = 0;
  std::vector<double> data;  // data rows x data columns, row by row

  // The literal that marks the grand-total row and column.
  static constexpr const wchar_t* kGrandTotal = L"Grand Total";
};

}  // namespace kelvo
