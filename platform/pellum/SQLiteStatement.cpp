/*
 * Wraps a prepared statement so that SQLite's failure codes become exceptions with its message and
 * the doing text. The constructor prepares, the bind calls fill the parameters, step runs the
 * statement, and reset must come before it is bound again. The connection is only borrowed and
 * must outlive the statement.
 */
#include "platform/pellum/SQLiteStatement.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/Utf8.h"

#include <sqlite3.h>

namespace Vexaro::Database {

std::string quotedIdentifier(const WString& name) {
  if (name.empty() || name.find(L'\0') != WString::npos)
    throw Exception("Table and column names must be non-empty texts without NUL characters.",
                    InvalidData);
  std::string quoted = "\"";
  // Doubling byte by byte works on UTF-8, whose multi-byte characters never contain the byte of a
  // double quote.
  for (char c : toUtf8(name)) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

void throwDatabaseFailure(sqlite3* connection, const std::string& doing) {
  throw Exception("The database failed " + doing + ": " + sqlite3_errmsg(connection) + ".",
                  DatabaseFailure);
}

SQLiteStatement::SQLiteStatement(sqlite3* connection, std::string_view sql, std::string doing)
    : connection_(connection), doing_(std::move(doing)) {
  // If this throws, the destructor does not run, but nothing leaks: SQLite leaves statement_ null
  // when preparing fails.
  check(sqlite3_prepare_v2(connection, sql.data(), static_cast<int>(sql.size()), &statement_,
                           nullptr));
}

SQLiteStatement::~SQLiteStatement() { sqlite3_finalize(statement_); }

void SQLiteStatement::bindNull(int index) { check(sqlite3_bind_null(statement_, index)); }
void SQLiteStatement::bindInteger(int index, std::int64_t value) {
  check(sqlite3_bind_int64(statement_, index, value));
}
void SQLiteStatement::bindReal(int index, double value) {
  check(sqlite3_bind_double(statement_, index, value));
}
// SQLITE_TRANSIENT makes SQLite copy the bytes at once, so utf8 may be a temporary.
void SQLiteStatement::bindText(int index, const std::string& utf8) {
  check(sqlite3_bind_text(statement_, index, utf8.data(), static_cast<int>(utf8.size()),
                          SQLITE_TRANSIENT));
}

bool SQLiteStatement::step() {
  const int result = sqlite3_step(statement_);
  if (result == SQLITE_ROW) return true;
  if (result == SQLITE_DONE) return false;
  throwDatabaseFailure(connection_, doing_);
}

void SQLiteStatement::reset() {
  // The result is not checked because it repeats the error of the last step, which step has
  // already thrown. Bindings survive a reset, hence the separate clearing.
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

void SQLiteStatement::check(int result) {
  if (result != SQLITE_OK) throwDatabaseFailure(connection_, doing_);
}

void execute(sqlite3* connection, std::string_view sql, const std::string& doing) {
  SQLiteStatement statement(connection, sql, doing);
  while (statement.step()) {
  }
}

}  // namespace Vexaro::Database
