// Query_GetColumnNames, Query_GetColumnTypes and Query_GetData: whole
// column lists and tables in one reply, values separated by 0x02.

#include "bridge/server/ColumnNarrowing.h"
#include "bridge/server/NumberText.h"
#include "bridge/server/Server.h"
#include "bridge/server/TextConversion.h"

#include <algorithm>
#include <cmath>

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

// One column of Query_GetData as fetched: the values in the form its listed
// type asks for, and the narrowed type that decides how they are written.
struct FetchedColumn {
  int listedType = 0;
  int narrowedType = 0;
  std::vector<long long> integers;  // listed 8
  std::vector<double> reals;        // listed 11
  std::string texts;                // listed 14: the rows' texts in UTF-8, one after another
  std::vector<std::size_t> textEnds;
};

// Fetches one column of a listed type and narrows its type; the negative
// result of a failed fetch, else 0. Wide texts pass through the scratch
// buffers, which serve one column after another.
int fetchColumn(Server& server, int queryId, int column, int type, int rowCount,
                ColumnTexts& scratch, FetchedColumn& fetched) {
  const std::size_t rows = static_cast<std::size_t>(rowCount);
  fetched.listedType = type;
  int result = 0;
  if (type == TextColumn) {
    result = fetchStringColumn(server, queryId, column, rowCount, scratch);
    if (result < 0) return result;
    fetched.narrowedType = narrowedTextType(scratch.rows);
    fetched.texts.reserve(scratch.buffer.size());
    fetched.textEnds.reserve(rows);
    for (std::wstring_view text : scratch.rows) {
      writeWideText(fetched.texts, text);
      fetched.textEnds.push_back(fetched.texts.size());
    }
  } else if (type == DoubleColumn) {
    fetched.reals.assign(rows, 0.0);
    result = server.shim.Query_GetColDataAsDouble(queryId, column, fetched.reals);
    if (result >= 0) fetched.narrowedType = narrowedDoubleType(fetched.reals);
  } else if (type == Int64Column) {
    fetched.integers.assign(rows, 0);
    result = server.shim.Query_GetColDataAsInts(queryId, column, fetched.integers);
    if (result >= 0) fetched.narrowedType = narrowedIntegerType(fetched.integers);
  } else {
    server.shim.SetError(L"Unknown column type.");
    return -1;
  }
  return std::min(result, 0);
}

// A row's cell: texts unchanged whatever the narrowed type, numbers as
// whole numbers or in the 12-digit form, a missing number (NaN) as nothing,
// as a missing text is.
void writeCell(std::string& reply, const FetchedColumn& column, std::size_t row) {
  if (column.listedType == TextColumn) {
    const std::size_t start = row == 0 ? 0 : column.textEnds[row - 1];
    reply.append(column.texts, start, column.textEnds[row] - start);
  } else if (column.listedType == Int64Column) {
    writeInt(reply, column.integers[row]);
  } else if (std::isnan(column.reals[row])) {
    return;
  } else if (column.narrowedType == DoubleColumn) {
    appendGcvtText(reply, column.reals[row]);
  } else {
    writeInt(reply, static_cast<long long>(column.reals[row]));
  }
}

// The rows are sent in pieces of about this size, so that a large table
// is never held whole.
constexpr std::size_t kRowPieceBytes = 1 << 18;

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
    if (j > 0) header += kValueSeparator;
    writeWideText(header, name);
  }

  std::vector<FetchedColumn> columns(types.size());
  ColumnTexts scratch;
  for (std::size_t k = 0; k < types.size(); ++k) {
    const int result =
        fetchColumn(server, queryId, static_cast<int>(k), types[k], rowCount, scratch, columns[k]);
    if (result < 0) return writeInt(reply, result);
  }
  scratch = ColumnTexts();

  reply += "0\n" + header + "\n";
  writeInt(reply, rowCount);
  for (const FetchedColumn& column : columns) {
    reply += kValueSeparator;
    writeInt(reply, column.narrowedType);
  }
  if (rowCount > 0) reply += '\n';
  reply.reserve(2 * kRowPieceBytes);
  for (std::size_t r = 0; r < static_cast<std::size_t>(rowCount); ++r) {
    for (std::size_t k = 0; k < columns.size(); ++k) {
      if (k > 0) reply += kValueSeparator;
      writeCell(reply, columns[k], r);
    }
    reply += '\n';
    if (reply.size() >= kRowPieceBytes) sendReplyPiece(server, reply);
  }
}

}  // namespace Ambrell
