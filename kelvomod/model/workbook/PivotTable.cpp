/*
 * Reduces a pivot table's data grid and labels to the rows and columns that have an innermost
 * label, without the grand totals, and gives access to fields and their items by numbers from 1.
 * compact() counts the labels to keep, copies their values into a new grid and rebuilds both label
 * grids from the same kept positions, so that labels and values stay aligned. Its last step,
 * isConsistent(), compares the size of the grid with the item lists.
 */
#include "kelvomod/model/workbook/PivotTable.h"

#include <algorithm>

namespace kelvo {
namespace {

// The positions (from first to last) whose label is filled, at most limit.
template <class Filled>
std::vector<std::int32_t> pivotKeptPositions(std::int32_t first, std::int32_t last, std::int32_t limit, Filled filled) {
  // The limit is what drops a grand total: it stands last and is left out of the count, so the
  // walk stops before it.
  std::vector<std::int32_t> kept;
  for (std::int32_t i = first; i <= last && static_cast<std::int32_t>(kept.size()) < limit; ++i)
    if (filled(i)) kept.push_back(i);
  return kept;
}

// i counts from 1 and must name an entry of fields, which is read without a check; a missing item
// list is allowed. items gets an empty entry at 0, so that item k stands at index k.
const std::wstring& pivotFieldItems(const std::vector<std::wstring>& fields,
                               const std::vector<std::vector<std::wstring>>& itemLists, std::int32_t i,
                               std::vector<std::wstring>& items) {
  const auto at = static_cast<std::size_t>(i - 1);
  items.assign(1, std::wstring());
  if (at < itemLists.size()) items.insert(items.end(), itemLists[at].begin(), itemLists[at].end());
  return fields[at];
}

}  // namespace

bool PivotTable::compact() {
  const TextGrid& r = rowLabels;
  const TextGrid& c = columnLabels;
  const auto rowFilled = [&r](std::int32_t i) { return !r.at(i, r.columns - 1).empty(); };
  const auto columnFilled = [&c](std::int32_t j) { return !c.at(c.rows - 1, j).empty(); };

  // Row 0 is a heading and is not counted. With a, a blank, b and the grand total in rows 1 to 4,
  // three are filled, n becomes 2 and keptRows holds 1 and 3.
  std::int32_t n = 0;
  if (r.rows > 0 && r.columns > 0) {
    for (std::int32_t i = 1; i < r.rows; ++i) n += rowFilled(i);
    if (r.at(r.rows - 1, r.columns - 1) == kGrandTotal) --n;
  }
  std::int32_t m = 0;
  if (c.columns > 0) {
    for (std::int32_t j = 0; j < c.columns; ++j) m += columnFilled(j);
    // The grand-total column is known by its innermost label, so that a
    // pivot with several column fields keeps its real columns.
    if (c.rows > 1 && c.at(c.rows - 1, c.columns - 1) == kGrandTotal) --m;
  }
  // n is -1 when the heading row is the only one and holds the grand-total label; the sizes below
  // need 0 or more.
  n = std::max(n, 0);
  m = std::max(m, 0);

  const std::vector<std::int32_t> keptRows = pivotKeptPositions(1, r.rows - 1, n, rowFilled);
  const std::vector<std::int32_t> keptColumns = pivotKeptPositions(0, c.columns - 1, m, columnFilled);
  const std::int32_t newRows = r.rows == 0 ? 1 : n;
  const std::int32_t newColumns = c.columns == 0 ? 1 : m;
  std::vector<double> grid(static_cast<std::size_t>(newRows) * static_cast<std::size_t>(newColumns), 0.0);
  // Data rows (columns) whose values are taken, in order.
  std::vector<std::int32_t> sourceRows;
  // Label row i belongs to data row i - 1 because of the heading; columns have no such shift.
  if (r.rows == 0)
    sourceRows.push_back(0);
  else
    for (std::int32_t i : keptRows) sourceRows.push_back(i - 1);
  std::vector<std::int32_t> sourceColumns = c.columns == 0 ? std::vector<std::int32_t>{0} : keptColumns;
  for (std::size_t i = 0; i < sourceRows.size(); ++i)
    for (std::size_t j = 0; j < sourceColumns.size(); ++j) {
      // Returns before anything is replaced, so data and labels are still as they were.
      if (sourceRows[i] >= dataRows || sourceColumns[j] >= dataColumns) return false;
      grid[i * static_cast<std::size_t>(newColumns) + j] =
          data[static_cast<std::size_t>(sourceRows[i]) * static_cast<std::size_t>(dataColumns) +
               static_cast<std::size_t>(sourceColumns[j])];
    }
  // Must follow the copy, which reads the old data with the old dataColumns as its row stride.
  freeDataGrid();
  data = std::move(grid);
  dataRows = newRows;
  dataColumns = newColumns;

  if (r.rows > 0) {
    // r refers to rowLabels itself, so the new grid is filled completely before it is moved in.
    TextGrid labels(n + 1, r.columns);
    for (std::int32_t k = 0; k < r.columns; ++k) labels.at(0, k) = r.at(0, k);
    for (std::size_t p = 0; p < keptRows.size(); ++p)
      for (std::int32_t k = 0; k < r.columns; ++k) labels.at(static_cast<std::int32_t>(p) + 1, k) = r.at(keptRows[p], k);
    rowLabels = std::move(labels);
  }
  if (c.columns > 0) {
    const bool single = c.rows == 1;
    // Column 0 is added for field names. With several rows, the names in row 0 go down column 0
    // and the other rows move up by one; a single row holds the labels themselves and stays.
    TextGrid labels(single ? 1 : c.rows - 1, m + 1);
    if (single && rowFields.size() == 1) labels.at(0, 0) = rowFields[0];
    for (std::int32_t k = 0; k + 1 < c.rows && k < c.columns; ++k) labels.at(k, 0) = c.at(0, k);
    for (std::size_t p = 0; p < keptColumns.size(); ++p) {
      const auto placed = static_cast<std::int32_t>(p) + 1;
      if (single) labels.at(0, placed) = c.at(0, keptColumns[p]);
      for (std::int32_t row = 1; row < c.rows; ++row) labels.at(row - 1, placed) = c.at(row, keptColumns[p]);
    }
    columnLabels = std::move(labels);
  }
  // Data and labels are already replaced here, so a false result does not undo them.
  return isConsistent();
}

// Row fields of 2 and 3 items and a column field of 4 need 6 by 4 cells, 24. Without item lists
// the product stays 1, which fits a single cell.
bool PivotTable::isConsistent() const {
  std::int64_t product = 1;
  for (const auto* lists : {&columnItems, &rowItems})
    for (const auto& items : *lists) product *= static_cast<std::int64_t>(items.size());
  return product == std::int64_t{dataRows} * dataColumns;
}

void PivotTable::freeDataGrid() {
  data.clear();
  dataRows = dataColumns = 0;
}

const std::wstring& PivotTable::rowFieldItems(std::int32_t i, std::vector<std::wstring>& items) const {
  return pivotFieldItems(rowFields, rowItems, i, items);
}

const std::wstring& PivotTable::columnFieldItems(std::int32_t i, std::vector<std::wstring>& items) const {
  return pivotFieldItems(columnFields, columnItems, i, items);
}

// Gives null for a number outside the fields, unlike rowFieldItems, which leaves the range to its
// caller.
const std::wstring* PivotTable::rowName(std::int32_t i) const {
  return i >= 1 && i <= rowCount() ? &rowFields[static_cast<std::size_t>(i - 1)] : nullptr;
}

const std::wstring* PivotTable::colName(std::int32_t i) const {
  return i >= 1 && i <= colCount() ? &columnFields[static_cast<std::size_t>(i - 1)] : nullptr;
}

}  // namespace kelvo
