#pragma once
// One open ODBC connection over unixODBC. Messages never hold the
// connection text: a driver that is not installed is named, passwords are
// masked in the driver's diagnostics.
//
// Every text reaches the driver as it was written, so that what a check
// read of it is what the driver reads: the connection text, and statements
// for a driver that has only narrow entry points, go through the narrow
// entry points as UTF-8 (the driver manager would narrow wide texts unit by
// unit for such a driver, and U+0127 would arrive as a quote); statements
// for a driver that takes wide texts go as UTF-16. Texts that no entry
// point takes unchanged (a NUL, a value that is no Unicode character) are
// refused. Column names and texts come back the same way; bound values go
// as UTF-16 in the driver's own conversion.

#include "platform/pellum/odbc/OdbcHandle.h"

#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace Vexaro::Odbc {

enum class Access { ReadOnly, ReadWrite };

// Who wrote a connection text: a model, whose text is held to the settings
// its driver reads where those are known (see SqliteDriver.h), or the SQL
// Server and Oracle readers and writers, whose settings are fixed (see
// ServerConnections.h).
enum class Author { Model, ServerConnection };

struct ColumnDescription {
  std::wstring name;
  SQLSMALLINT sqlType;
};

// Refuses (InvalidData) a text that would not reach the driver as it is: a
// NUL would end it early, and a value that is no Unicode scalar value has no
// faithful UTF-8 or UTF-16 form.
void refuseUnfaithful(const std::wstring& text);

class Connection {
 public:
  // Connects with the connection text (a DSN or a DRIVER=... text), which
  // may not name the SQLite driver's settings that reach files (see
  // SqliteDriver.h) nor ask the driver manager for more than a driver (see
  // DriverManagerSettings.h): both are refused before the driver manager
  // connects. A read-only connection asks the driver for read-only access
  // mode, makes no database file and has the rows of a result stepped
  // (StepAPI=1, which other drivers pass over); to SQLite it opens the
  // database file read-only.
  Connection(const std::wstring& text, Access access, Author author = Author::Model);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  const Handle& handle() const { return *connection_; }
  const std::vector<std::wstring>& secrets() const { return secrets_; }
  // For a read-only connection to SQLite, the driver's own libsqlite3
  // connection, on which it runs every statement (see
  // SqliteConnectionCapture.h); else null.
  sqlite3* sqliteConnection() const { return sqlite_; }
  // Whether texts go to the driver, and come back, as UTF-16 (else UTF-8).
  bool takesWideTexts() const { return wideTexts_; }
  // name quoted as one identifier with the driver's quote character.
  std::wstring quotedIdentifier(const std::wstring& name) const;
  // A table name quoted so: each part of a dotted name (schema.table) on its own.
  std::wstring quotedTableName(const std::wstring& name) const;
  // Prepares sql on the statement (SQLPrepare).
  SQLRETURN prepare(const Handle& statement, const std::wstring& sql) const;
  // Runs sql on the statement at once (SQLExecDirect).
  SQLRETURN executeDirect(const Handle& statement, const std::wstring& sql) const;
  // The name and SQL type of a result column (SQLDescribeCol; 1 for the first).
  ColumnDescription describeColumn(const Handle& statement, SQLUSMALLINT column) const;
  // Runs one statement that returns no rows.
  void execute(const std::wstring& sql, const std::string& doing) const;

 private:
  void connect(const std::wstring& text, const std::wstring& given);
  // Connects as connect does; the libsqlite3 connections the driver opened meanwhile.
  std::vector<sqlite3*> connectKeepingSqlite(const std::wstring& text, const std::wstring& given);
  void disconnect();

  std::unique_ptr<Handle> environment_;
  std::unique_ptr<Handle> connection_;
  std::vector<std::wstring> secrets_;
  std::wstring quote_;
  sqlite3* sqlite_ = nullptr;
  bool connected_ = false;
  bool wideTexts_ = false;
};

}  // namespace Vexaro::Odbc
