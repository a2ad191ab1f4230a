// Query_GetColumnNames, Query_GetColumnTypes and Query_GetData: whole
// column lists and tables in one reply, values separated by 0x02.

#include "bridge/server/ColumnNarrowing.h"
#include "bridge/server/NumberText.h"
#include "bridge/server/Server.h"
#include "bridge/server/TextConversion.h"

namespace Ambrell {
namespace {

// The name of one column (length call, then buffer call); false when
// either call fails.
bool readColumnName(Server& server, int queryId, int column, std::wstring& name) {
  const int length = server.shim.Query_GetColumnName(queryId, column, nullptr, -1);
  if (length < 0) return false;
  std::wstring buffer(static_cast<std::size_t>(length) + 1, L'\0');
  if (server.shim.Query_GetColumnName(queryId, column, buffer.data(), length + 1) < 0) return false;
  name = buffer.c_str();
  return true;
}

void appendField(std::string& row, bool first, const std::string& value) {
  if (!first) row += kValueSeparator;
  row += value;
}

// Fetches one column and appends its values to the row texts; returns the
// narrowed type, or the negative result of a failed fetch.
int appendColumn(Server& server, int queryId, int column, int type, std::vector<std::string>& rows) {
  const int rowCount = static_cast<int>(rows.size());
  const bool first = column == 0;
  if (type == TextColumn) {
    ColumnTexts texts;
    const int result = fetchStringColumn(server, queryId, column, rowCount, texts);
    if (result < 0) return result;
    for (std::size_t r = 0; r < rows.size(); ++r) appendField(rows[r], first, toUtf8(texts.rows[r]));
    return narrowedTextType(texts.rows);
  }
  if (type == DoubleColumn) {
    std::vector<double> values(rows.size(), 0.0);
    const int result = server.shim.Query_GetColDataAsDouble(queryId, column, values);
    if (result < 0) return result;
    const int narrowed = narrowedDoubleType(values);
    for (std::size_t r = 0; r < rows.size(); ++r)
      appendField(rows[r], first,
                  narrowed == DoubleColumn ? gcvtText(values[r]) : std::to_string(static_cast<long long>(values[r])));
    return narrowed;
  }
  if (type == Int64Column) {
    std::vector<long long> values(rows.size(), 0);
    const int result = server.shim.Query_GetColDataAsInts(queryId, column, values);
    if (result < 0) return result;
    for (std::size_t r = 0; r < rows.size(); ++r) appendField(rows[r], first, std::to_string(values[r]));
    return narrowedIntegerType(values);
  }
  server.shim.SetError(L"Unknown column type.");
  return -1;
}

}  // namespace

void queryGetColumnNames(Server& server, int queryId, std::string& reply) {
  const int count = server.shim.Query_GetColumnsCount(queryId);
  writeInt(reply, count);
  std::wstring name;
  for (int j = 0; j < count && readColumnName(server, queryId, j, name); ++j) {
    reply += kValueSeparator;
    writeWideText(reply, name);
  }
}

void queryGetColumnTypes(Server& server, int queryId, std::string& reply) {
  const int count = server.shim.Query_GetColumnsCount(queryId);
  if (count < 0) return writeInt(reply, count);
  std::string types;
  for (int j = 0; j < count; ++j) {
    int type = 0;
    const int result = server.shim.Query_GetColumnType(queryId, j, type);
    if (result < 0) return writeInt(reply, result);
    types += kValueSeparator + std::to_string(type);
  }
  writeInt(reply, count);
  reply += types;
}

void queryGetData(Server& server, int queryId, std::string& reply) {
  const int rowCount = server.shim.Query_GetRowsCount(queryId);
  if (rowCount < 0) return writeInt(reply, rowCount);
  const int columnCount = server.shim.Query_GetColumnsCount(queryId);
  if (columnCount < 0) return writeInt(reply, columnCount);

  // Only columns whose name could be read are sent, so that the header, the
  // type list and the rows always hold the same columns.
  std::vector<int> types;
  std::string header;
  for (int j = 0; j < columnCount; ++j) {
    int type = 0;
    const int result = server.shim.Query_GetColumnType(queryId, j, type);
    if (result < 0) return writeInt(reply, result);
    std::wstring name;
    if (!readColumnName(server, queryId, j, name)) break;
    types.push_back(type);
    appendField(header, j == 0, toUtf8(name));
  }

  std::vector<std::string> rows(static_cast<std::size_t>(rowCount));
  for (std::size_t k = 0; k < types.size(); ++k) {
    const int narrowed = appendColumn(server, queryId, static_cast<int>(k), types[k], rows);
    if (narrowed < 0) return writeInt(reply, narrowed);
    types[k] = narrowed;
  }

  reply += "0\n" + header + "\n" + std::to_string(rowCount);
  for (int type : types) reply += kValueSeparator + std::to_string(type);
  if (rowCount > 0) {
    std::size_t size = reply.size() + 1;
    for (const std::string& row : rows) size += row.size() + 1;
    reply.reserve(size + 1);
    reply += '\n';
    for (const std::string& row : rows) {
      reply += row;
      reply += '\n';
    }
  }
}

}  // namespace Ambrell
