#pragma once
// The table document and the compact table written as text from any form
// of a table: a data-library table, or a result value that is written
// without ever becoming one. A table form gives name(), rows(), cols(),
// colName(j), typeName(j), indexCols() and writeCell(writer, i, j).

#include "dagkelvo/results/JsonTextWriter.h"
#include "platform/pellum/StringVector.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <vector>

namespace DAG::Kelvo {

// A real cell: null when not finite.
inline void writeNumberCell(JsonTextWriter& writer, double number) {
  if (std::isfinite(number))
    writer.number(number);
  else
    writer.null();
}

// A text cell: null for "nan".
inline void writeTextCell(JsonTextWriter& writer, std::wstring_view text) {
  if (text == L"nan")
    writer.null();
  else
    writer.text(text);
}

// The table document, with "rowNames" when rowNames is given.
template <class Table>
void writeTableDocument(JsonTextWriter& writer, const Table& table,
                        const Vexaro::StringVector* rowNames) {
  const std::size_t rows = table.rows();
  const std::size_t cols = table.cols();
  writer.beginObject();
  writer.name("objectType");
  writer.text("dataFrame");
  writer.name("name");
  writer.text(table.name());
  writer.name("order");
  writer.text("col");
  if (rowNames) {
    writer.name("rowNames");
    writer.beginArray();
    for (const Vexaro::WString& name : *rowNames) writer.text(name);
    writer.endArray();
  }
  writer.name("colNames");
  writer.beginArray();
  for (std::size_t j = 0; j < cols; ++j) writer.text(table.colName(j));
  writer.endArray();
  writer.name("colTypes");
  writer.beginArray();
  for (std::size_t j = 0; j < cols; ++j) writer.text(table.typeName(j));
  writer.endArray();
  writer.name("indexCols");
  const Vexaro::StringVector indexCols = table.indexCols();
  if (indexCols.empty()) {
    writer.null();
  } else {
    writer.beginArray();
    for (const Vexaro::WString& name : indexCols) writer.text(name);
    writer.endArray();
  }
  writer.name("data");
  writer.beginArray();
  for (std::size_t j = 0; j < cols; ++j) {
    writer.beginArray();
    for (std::size_t i = 0; i < rows; ++i) table.writeCell(writer, i, j);
    writer.endArray();
  }
  writer.endArray();
  writer.endObject();
}

// The table as a bare value: the cell of a 1×1 table, the cells of a single
// column as an array, else one array per row of its non-index cells.
template <class Table>
void writeCompactTable(JsonTextWriter& writer, const Table& table) {
  const std::size_t rows = table.rows();
  const std::size_t cols = table.cols();
  if (rows == 1 && cols == 1) return table.writeCell(writer, 0, 0);
  writer.beginArray();
  if (cols == 1) {
    for (std::size_t r = 0; r < rows; ++r) table.writeCell(writer, r, 0);
    return writer.endArray();
  }
  const Vexaro::StringVector index = table.indexCols();
  std::vector<std::size_t> valueColumns;
  for (std::size_t c = 0; c < cols; ++c)
    if (std::find(index.begin(), index.end(), table.colName(c)) == index.end())
      valueColumns.push_back(c);
  if (!valueColumns.empty()) {
    for (std::size_t r = 0; r < rows; ++r) {
      writer.beginArray();
      for (const std::size_t c : valueColumns) table.writeCell(writer, r, c);
      writer.endArray();
    }
  }
  writer.endArray();
}

}  // namespace DAG::Kelvo
