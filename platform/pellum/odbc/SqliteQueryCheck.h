#pragma once
// A query for a SQLite database, checked by SQLite's own parser on the
// driver's own connection (see SqliteConnectionCapture.h), the one that then
// runs it, so that what is checked is the file that is read: prepared there
// (and run, if at all, only to its first row: see firstRowTypes) under an
// authorizer that stays on the connection while the check lives, so that the
// driver's own preparing of the query is held to it too. It allows reading
// only (SELECT, reading columns, recursive common table expressions) and
// calls of SQLite's own functions (those its pragma_function_list names on a
// connection of this library) less those that reach past the data read:
// load_extension loads code, fts3_tokenizer and fts5 hand out memory
// addresses (fts3_tokenizer also takes one to call), optimize writes to
// full-text tables, sqlite_log writes to the log. The driver's own functions
// (blob_export, blob_import) are not SQLite's, so they are refused in the
// query and in a view it reads. Extension loading is turned off on the
// connection, and no text or blob it makes or reads may be longer than
// maxValueBytes (SQLite's printf is bounded so too: see BoundedPrintf.h). The query must be one
// statement with nothing but blanks after it, and its parameters plain "?" markers: SQLite reads
// "$a(…)",
// "@a(…)", ":a" and "?1" as named parameters where the driver and the text
// check read other things. The driver is handed the same text, byte for byte.
//
// The SQLite ODBC driver rewrites ODBC escapes ({fn …}, {d …} …) wherever
// it reads one, inside what SQLite reads as a comment or a quoted name too,
// and cannot be told not to (it refuses SQL_ATTR_NOSCAN), so what SQLite
// compiled would not be what was checked: a query for it may not hold "{".

#include "platform/pellum/odbc/Odbc.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Vexaro::Odbc {

// The longest text or blob a read's query may make or read: 64 MiB.
constexpr int maxValueBytes = 64 << 20;

class SqliteQueryCheck {
 public:
  // Prepares the query on connection, which the check does not own and
  // which must outlive it. Throws InvalidData "A query may only read.", "A
  // query may not call <function>: …", "A query is one statement; nothing
  // may follow it.", "A query marks its parameters with \"?\" alone: …", "A
  // query for the SQLite driver may not hold \"{\": …" or "SQLite refuses
  // the query: <SQLite's message>.".
  SqliteQueryCheck(sqlite3* connection, const std::wstring& query);
  ~SqliteQueryCheck();
  SqliteQueryCheck(const SqliteQueryCheck&) = delete;
  SqliteQueryCheck& operator=(const SqliteQueryCheck&) = delete;

  // The number of "?" markers.
  std::size_t markers() const;

  // For each result column that SQLite declares no type for (an
  // expression's), the SQL type of its value in the first row (SQL_BIGINT,
  // SQL_DOUBLE, SQL_VARBINARY, else SQL_VARCHAR, also when there is no
  // row); nothing for a column with a declared type. The driver, stepping
  // rows, describes such a column as text; gathering them, it took the
  // first row's type, which is what this run of the query to its first row
  // gives. The values fill the markers in order; a run still going at
  // deadline is interrupted (DatabaseFailure "The query ran past its time
  // limit of <timeLimit> s."), and a failed one throws as
  // throwCheckedFailure does, else DatabaseFailure "SQLite failed running
  // the query: …".
  std::vector<std::optional<SQLSMALLINT>> firstRowTypes(
      const std::vector<std::u16string>& values, std::chrono::steady_clock::time_point deadline,
      std::chrono::seconds timeLimit);

  // Throws a failure of the connection that the check caused, in its own
  // words: a refusal of its authorizer (as the constructor's), or
  // DatabaseFailure "The query makes or reads a text or blob longer than
  // 67108864 bytes, the most a read takes."; else returns.
  void throwCheckedFailure() const;

  // What the connection's authorizer allows and refused.
  struct Authorization;

 private:
  std::unique_ptr<Authorization> authorization_;
  sqlite3* connection_ = nullptr;
  sqlite3_stmt* statement_ = nullptr;
};

}  // namespace Vexaro::Odbc
