#pragma once
// One prepared SQLite statement. Values are always bound as parameters;
// identifiers that must be spliced are quoted with quotedIdentifier. Failures
// throw Vexaro::Exception (DatabaseFailure) naming what was being done.

#include "platform/pellum/WString.h"

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace Vexaro::Database {

// name between double quotes, inner double quotes doubled. Throws for a name
// that is empty or holds a NUL character.
std::string quotedIdentifier(const WString& name);

// Throws the DatabaseFailure for the connection's last error.
[[noreturn]] void throwDatabaseFailure(sqlite3* connection, const std::string& doing);

class SQLiteStatement {
 public:
  // doing tells what the statement is for, as in "reading table 'x'".
  SQLiteStatement(sqlite3* connection, std::string_view sql, std::string doing);
  ~SQLiteStatement();
  SQLiteStatement(const SQLiteStatement&) = delete;
  SQLiteStatement& operator=(const SQLiteStatement&) = delete;

  void bindNull(int index);
  void bindInteger(int index, std::int64_t value);
  void bindReal(int index, double value);
  void bindText(int index, const std::string& utf8);

  // True when a result row is ready, false when the statement is done.
  bool step();
  // Makes the statement ready to run again with new bindings.
  void reset();

  sqlite3_stmt* get() const { return statement_; }

 private:
  void check(int result);

  sqlite3* connection_;
  sqlite3_stmt* statement_ = nullptr;
  std::string doing_;
};

// Runs a statement that returns no rows.
void execute(sqlite3* connection, std::string_view sql, const std::string& doing);

}  // namespace Vexaro::Database
