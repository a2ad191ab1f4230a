#include "platform/falwick/QuerySnapshot.h"

#include "platform/pellum/SQLiteStatement.h"
#include "platform/pellum/Utf8.h"

#include <sqlite3.h>

#include <climits>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace Falwick {
namespace {

// The stored name of the table or view the text names, or empty.
std::wstring existingTableName(sqlite3* connection, const std::wstring& text) {
  Vexaro::Database::SQLiteStatement lookup(
      connection, "SELECT name FROM sqlite_schema WHERE type IN ('table', 'view') AND name = ?1 COLLATE NOCASE",
      "looking up a table");
  lookup.bindText(1, Vexaro::toUtf8(text));
  if (!lookup.step()) return std::wstring();
  std::wstring name;
  Vexaro::decodeUtf8(reinterpret_cast<const char*>(sqlite3_column_text(lookup.get(), 0)), name);
  return name;
}

bool isBlankSql(const char* text) {
  for (; *text; ++text)
    if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n' && *text != '\f' && *text != '\v') return false;
  return true;
}

void appendCell(sqlite3_stmt* statement, int column, CellStore& cells) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: return cells.appendInteger(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT: return cells.appendReal(sqlite3_column_double(statement, column));
    case SQLITE_NULL: return cells.appendNull();
    default: {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
      const int size = sqlite3_column_bytes(statement, column);
      return cells.appendText(std::string_view(bytes ? bytes : "", static_cast<std::size_t>(size)));
    }
  }
}

}  // namespace

ASQuery snapshotQuery(sqlite3* connection, const std::wstring& queryText) {
  const std::wstring tableName = existingTableName(connection, queryText);
  const std::string sql = tableName.empty() ? Vexaro::toUtf8(queryText)
                                            : "SELECT * FROM " + Vexaro::Database::quotedIdentifier(tableName);
  sqlite3_stmt* raw = nullptr;
  const char* tail = nullptr;
  if (sqlite3_prepare_v2(connection, sql.c_str(), -1, &raw, &tail) != SQLITE_OK) {
    sqlite3_finalize(raw);
    throw std::runtime_error(std::string("The query cannot be prepared: ") + sqlite3_errmsg(connection) + ".");
  }
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
  if (!raw) throw std::runtime_error("The query text holds no statement.");
  if (!isBlankSql(tail)) throw std::runtime_error("A query is one statement; nothing may follow it.");
  if (!sqlite3_stmt_readonly(raw)) throw std::runtime_error("A query may only read.");

  const int columnCount = sqlite3_column_count(raw);
  std::vector<CellStore> values(static_cast<std::size_t>(columnCount));
  int rows = 0;
  for (;;) {
    const int step = sqlite3_step(raw);
    if (step == SQLITE_DONE) break;
    if (step != SQLITE_ROW)
      throw std::runtime_error(std::string("The query failed: ") + sqlite3_errmsg(connection) + ".");
    if (rows == INT_MAX) throw std::runtime_error("The query returns too many rows.");
    for (int c = 0; c < columnCount; ++c) appendCell(raw, c, values[static_cast<std::size_t>(c)]);
    ++rows;
  }
  std::vector<ASColumn> columns;
  columns.reserve(values.size());
  for (int c = 0; c < columnCount; ++c) {
    std::wstring name;
    const char* utf8 = sqlite3_column_name(raw, c);
    if (!Vexaro::decodeUtf8(utf8 ? utf8 : "", name)) name.clear();
    columns.emplace_back(std::move(name), std::move(values[static_cast<std::size_t>(c)]));
  }
  return ASQuery(tableName, std::move(columns), rows);
}

}  // namespace Falwick
