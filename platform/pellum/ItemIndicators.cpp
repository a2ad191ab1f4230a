/*
 * Turns lists of items into a frame of 0/1 integer columns. itemIndicators works on plain lists,
 * while Util::itemsetToBinary first gathers the non-empty cells of a table into such lists and
 * then carries the table's name and row names over.
 */
#include "platform/pellum/ItemIndicators.h"

#include <map>

namespace Vexaro {

DataFrame itemIndicators(const Transactions& transactions) {
  std::map<WString, IntVector> columns;
  // The map sorts the items and so fixes the column order. A repeated item finds its column
  // already there and try_emplace leaves it alone.
  for (const auto& items : transactions)
    for (const WString& item : items) columns.try_emplace(item, transactions.size(), 0);
  for (std::size_t row = 0; row < transactions.size(); ++row)
    for (const WString& item : transactions[row]) columns.at(item).items()[row] = 1;
  DataFrame frame;
  for (auto& [item, flags] : columns) frame.append(DataFrameColumn(item, std::move(flags)));
  return frame;
}

namespace Util {

DataFrame itemsetToBinary(const DataFrame& table) {
  Transactions transactions(table.getNumRows());
  for (std::size_t row = 0; row < table.getNumRows(); ++row)
    for (std::size_t col = 0; col < table.getNumCols(); ++col) {
      const DataFrameElement item = table(row, col);
      if (item.getTypeCode() != EmptyType) transactions[row].push_back(item.toString());
    }
  DataFrame binary = itemIndicators(transactions);
  binary.setName(table.getName());
  // A table without items gives no columns, and so no rows that could take the names.
  if (binary.getNumCols() > 0) binary.setRowNames(table.getRowNames());
  return binary;
}

}  // namespace Util
}  // namespace Vexaro
