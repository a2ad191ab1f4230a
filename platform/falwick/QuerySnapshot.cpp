#include "platform/falwick/QuerySnapshot.h"

#include "platform/falwick/QueryGuard.h"
#include "platform/pellum/SQLiteStatement.h"
#include "platform/pellum/Utf8.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Falwick {
namespace {

// The stored name of the table or view the text names, or empty.
std::wstring existingTableName(sqlite3* connection, const std::wstring& text) {
  Vexaro::Database::SQLiteStatement lookup(
      connection,
      "SELECT name FROM sqlite_schema WHERE type IN ('table', 'view') AND name = ?1 COLLATE NOCASE",
      "looking up a table");
  lookup.bindText(1, Vexaro::toUtf8(text));
  if (!lookup.step()) return std::wstring();
  std::wstring name;
  Vexaro::decodeUtf8(reinterpret_cast<const char*>(sqlite3_column_text(lookup.get(), 0)), name);
  return name;
}

bool isBlankSql(const char* text) {
  for (; *text; ++text)
    if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n' && *text != '\f' &&
        *text != '\v')
      return false;
  return true;
}

// The first word of a statement, upper-cased, after blanks and comments.
std::string firstKeyword(const char* text) {
  for (;;) {
    while (*text && std::isspace(static_cast<unsigned char>(*text))) ++text;
    if (text[0] == '-' && text[1] == '-') {
      while (*text && *text != '\n') ++text;
    } else if (text[0] == '/' && text[1] == '*') {
      const char* end = std::strstr(text + 2, "*/");
      text = end ? end + 2 : text + std::strlen(text);
    } else {
      break;
    }
  }
  std::string word;
  for (; std::isalpha(static_cast<unsigned char>(*text)); ++text)
    word += static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
  return word;
}

// Statements that SQLite counts as reading yet change the file or its locks.
bool changesDespiteReading(const std::string& keyword) {
  for (const char* word : {"BEGIN", "SAVEPOINT", "RELEASE", "COMMIT", "END", "ROLLBACK", "REINDEX"})
    if (keyword == word) return true;
  return false;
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

// Prepares the one statement of a query text, held to what a query may do.
std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> preparedQuery(sqlite3* connection,
                                                                    const std::string& sql) {
  sqlite3_stmt* raw = nullptr;
  const char* tail = nullptr;
  int result;
  {
    PreparingQuery guarded;
    result = sqlite3_prepare_v2(connection, sql.c_str(), -1, &raw, &tail);
  }
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
  if (result == SQLITE_AUTH) throw std::runtime_error("A query may only read.");
  if (result != SQLITE_OK)
    throw std::runtime_error(std::string("The query cannot be prepared: ") +
                             sqlite3_errmsg(connection) + ".");
  if (!raw) throw std::runtime_error("The query text holds no statement.");
  if (!isBlankSql(tail))
    throw std::runtime_error("A query is one statement; nothing may follow it.");
  if (!sqlite3_stmt_readonly(raw) || changesDespiteReading(firstKeyword(sql.c_str())))
    throw std::runtime_error("A query may only read.");
  return statement;
}

// Steps the statement to its end within the budget, keeping every cell.
int readRows(sqlite3* connection, sqlite3_stmt* statement, std::vector<CellStore>& values) {
  const QueryBudget budget = queryBudget();
  RunningQuery running(connection, budget.maxTime);
  const int columnCount = static_cast<int>(values.size());
  int rows = 0;
  for (;;) {
    const int step = sqlite3_step(statement);
    if (step == SQLITE_DONE) return rows;
    if (step == SQLITE_INTERRUPT && running.expired())
      throw std::runtime_error("The query ran past its time limit of " +
                               std::to_string(budget.maxTime.count() / 1000) + " s.");
    if (step != SQLITE_ROW)
      throw std::runtime_error(std::string("The query failed: ") + sqlite3_errmsg(connection) +
                               ".");
    if (rows == INT_MAX || rows >= budget.maxRows)
      throw std::runtime_error("The query returns more than " +
                               std::to_string(std::min<std::int64_t>(budget.maxRows, INT_MAX)) +
                               " rows.");
    for (int c = 0; c < columnCount; ++c)
      appendCell(statement, c, values[static_cast<std::size_t>(c)]);
    ++rows;
  }
}

}  // namespace

ASQuery snapshotQuery(sqlite3* connection, const std::wstring& queryText) {
  const std::wstring tableName = existingTableName(connection, queryText);
  const std::string sql = tableName.empty()
                              ? Vexaro::toUtf8(queryText)
                              : "SELECT * FROM " + Vexaro::Database::quotedIdentifier(tableName);
  // Whatever happens, the connection is left outside any transaction.
  struct TransactionEnd {
    sqlite3* connection;
    ~TransactionEnd() { endOpenTransaction(connection); }
  } transactionEnd{connection};
  const auto statement = preparedQuery(connection, sql);
  sqlite3_stmt* raw = statement.get();
  const int columnCount = sqlite3_column_count(raw);
  std::vector<CellStore> values(static_cast<std::size_t>(columnCount));
  const int rows = readRows(connection, raw, values);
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
