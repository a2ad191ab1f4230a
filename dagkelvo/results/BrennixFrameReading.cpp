/*
 * Reads a result table and rebuilds it column by column as an engine frame. readBrennixDataFrame
 * settles the index columns first, because toMemoryDataFrame takes the primary index from whatever
 * names the table lists when it is called. appendColumn then chooses the storage of each column
 * from its type code and its empty cells.
 */
#include "dagkelvo/results/BrennixFrameReading.h"

#include <algorithm>

namespace DAG::Kelvo {
namespace {

using Corvane::Data::CMemoryDataFrame;
using Corvane::Data::DFDataType_Double;
using Corvane::Data::DFDataType_HasValues;
using Corvane::Data::DFDataType_Int32;
using Corvane::Data::DFDataType_WideText;

void appendColumn(CMemoryDataFrame& frame, const Vexaro::DataFrame& table, std::size_t col) {
  const std::size_t rows = table.getNumRows();
  const Vexaro::DataFrameColumn& column = table(Vexaro::Util::All{}, col);
  const std::wstring& name = table.getColName(col);
  // One empty cell sends the whole integer column to the double branch, as a plain 32-bit integer
  // cannot mark a gap: 1, empty, 3 becomes 1.0, NaN, 3.0.
  if (column.getTypeCode() == 1 && !column.hasEmpty()) {
    std::vector<std::int32_t> values(rows);
    for (std::size_t r = 0; r < rows; ++r) values[r] = column[r].toInt();
    frame.AddColumn(name, DFDataType_HasValues | DFDataType_Int32, std::move(values));
  } else if (column.getTypeCode() == 1 || column.getTypeCode() == 2) {
    std::vector<double> values(rows);
    for (std::size_t r = 0; r < rows; ++r) values[r] = column[r].toDouble();
    frame.AddColumn(name, DFDataType_HasValues | DFDataType_Double, std::move(values));
  } else {
    std::vector<std::optional<std::wstring>> values(rows);
    // An empty cell leaves its optional unset, which keeps it distinct from a text of length zero.
    for (std::size_t r = 0; r < rows; ++r)
      if (!column.isEmptyAt(r)) values[r] = column[r].toString();
    frame.AddColumn(name, DFDataType_HasValues | DFDataType_WideText, std::move(values));
  }
}

}  // namespace

CMemoryDataFrame toMemoryDataFrame(const Vexaro::DataFrame& table) {
  CMemoryDataFrame frame(table.getName(), table.getNumRows());
  const Vexaro::StringVector index = table.getIndexedColNames();
  for (std::size_t col = 0; col < table.getNumCols(); ++col) {
    appendColumn(frame, table, col);
    // The place in the index list counts, not the column number: with columns A, B and index B, A,
    // column 0 gets position 1 and column 1 gets position 0.
    const auto position = std::find(index.begin(), index.end(), table.getColName(col));
    if (position != index.end())
      frame.set_PrimaryIndex(col, static_cast<std::int32_t>(position - index.begin()));
  }
  return frame;
}

CMemoryDataFrame readBrennixDataFrame(const Vexaro::Database::IDatabase& database,
                                      const Vexaro::WString& name) {
  Vexaro::DataFrame table = database.readDataFrame(name);
  if (table.getIndexedColNames().empty()) {
    Vexaro::StringVector index;
    // Type code 2 is the real type, so a table of reals alone still ends up without an index.
    for (std::size_t col = 0; col < table.getNumCols(); ++col)
      if (table.getTypeCode(col) != 2) index.push_back(table.getColName(col));
    table.setIndexedColNames(index);
  }
  return toMemoryDataFrame(table);
}

}  // namespace DAG::Kelvo
