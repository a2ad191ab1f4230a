/*
 * Turns a query text into a complete in-memory result. The text is first looked up as a table or
 * view name, which becomes a SELECT of everything in it; any other text is taken as SQL. Either
 * way the statement passes the same checks before its first step, its column names are copied, and
 * readAllRows then takes it over and fetches the cells.
 */
#include "platform/falwick/QuerySnapshot.h"

#include "platform/falwick/QueryGuard.h"
#include "platform/falwick/StatementRun.h"
#include "platform/pellum/SQLiteStatement.h"
#include "platform/pellum/Utf8.h"

#include <sqlite3.h>

#include <cctype>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Falwick {
namespace {

// The stored name of the table or view the text names, or empty.
std::wstring existingTableName(sqlite3* connection, const std::wstring& text) {
  // The whole text must equal the name apart from ASCII case: "sales" finds a table stored as
  // "Sales", while "sales " finds none and is later tried as SQL. The text is bound, so quotes in
  // it do no harm to the lookup.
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

// Prepares the one statement of a query text, held to what a query may do.
Statement preparedQuery(sqlite3* connection, const std::string& sql) {
  sqlite3_stmt* raw = nullptr;
  const char* tail = nullptr;
  int result;
  {
    // The inner block lifts the restriction right after compiling, so that later statements of
    // this thread are not held to it.
    PreparingQuery guarded;
    result = sqlite3_prepare_v2(connection, sql.c_str(), -1, &raw, &tail);
  }
  // Owned from here on, so each throw below finalizes the statement.
  Statement statement(raw, sqlite3_finalize);
  if (result == SQLITE_AUTH) throw std::runtime_error("A query may only read.");
  if (result != SQLITE_OK)
    throw std::runtime_error(std::string("The query cannot be prepared: ") +
                             sqlite3_errmsg(connection) + ".");
  // SQLite reports success with a null statement for a text that is empty or holds only comments.
  if (!raw) throw std::runtime_error("The query text holds no statement.");
  // The tail starts after the first statement's semicolon. "SELECT 1; " passes; "SELECT 1; SELECT
  // 2" does not, and neither does a comment after the semicolon.
  if (!isBlankSql(tail))
    throw std::runtime_error("A query is one statement; nothing may follow it.");
  // The authorizer lets an INSERT or DELETE compile; it is turned away here, before any step could
  // change the file.
  if (!sqlite3_stmt_readonly(raw) || changesDespiteReading(firstKeyword(sql.c_str())))
    throw std::runtime_error("A query may only read.");
  return statement;
}

}  // namespace

ASQuery snapshotQuery(const Connection& connection, const std::wstring& queryText) {
  const std::wstring tableName = existingTableName(connection.get(), queryText);
  const std::string sql = tableName.empty()
                              ? Vexaro::toUtf8(queryText)
                              : "SELECT * FROM " + Vexaro::Database::quotedIdentifier(tableName);
  Statement statement = preparedQuery(connection.get(), sql);
  std::vector<std::wstring> names;
  // The names are copied now because SQLite's pointers die with the statement, which readAllRows
  // consumes.
  for (int c = 0, count = sqlite3_column_count(statement.get()); c < count; ++c) {
    std::wstring name;
    const char* utf8 = sqlite3_column_name(statement.get(), c);
    // A name that cannot be decoded becomes empty instead of failing the query.
    if (!Vexaro::decodeUtf8(utf8 ? utf8 : "", name)) name.clear();
    names.push_back(std::move(name));
  }
  StatementRows read = readAllRows(connection, std::move(statement));
  std::vector<ASColumn> columns;
  columns.reserve(names.size());
  // Both lists have the length of sqlite3_column_count, so the index fits both.
  for (std::size_t c = 0; c < names.size(); ++c)
    columns.emplace_back(std::move(names[c]), std::move(read.columns[c]));
  return ASQuery(tableName, std::move(columns), read.rows);
}

}  // namespace Falwick
