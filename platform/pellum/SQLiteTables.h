#pragma once
// The table operations of the result database on one SQLite connection:
// making, replacing, listing and reading tables, and copying one table with
// its declared columns and stored values into another connection. Names are
// only ever bound as values or quoted as identifiers; failures throw
// Vexaro::Exception naming the table.

#include "platform/pellum/DataFrame.h"
#include "platform/pellum/StringVector.h"
#include "platform/pellum/WString.h"

#include <string>

struct sqlite3;

namespace Vexaro::Database {

// Opens a connection with extended result codes; throws naming what it was
// for when SQLite refuses.
sqlite3* openConnection(const std::string& name, int flags, const std::string& doing);

// Rolls back an open transaction unless it was committed. Inside a
// transaction already open on the connection it is a savepoint of that
// transaction: committing it keeps its changes for the outer one to
// commit, and without a commit only its own changes are undone.
class Transaction {
 public:
  Transaction(sqlite3* connection, const std::string& doing);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();

 private:
  sqlite3* connection_;
  std::string doing_;
  bool nested_;
  bool committed_ = false;
};

// The names of the tables, in the order they were made.
StringVector tableNames(sqlite3* connection);
// True when the main database holds a table of that name (ASCII letters
// matched without regard to case).
bool hasTable(sqlite3* connection, const WString& name);
// The word of a declared column type that marks an index column.
inline constexpr const char* kIndexColumnWord = "INDEXCOLUMN";

// Makes table name from the frame's columns (integer, real and text
// columns; empty elements and NaN are stored as NULL), replacing a table of
// the same name in one transaction: on failure the former table stays. The
// frame's index columns are marked in their declared types, in their order.
void writeTable(sqlite3* connection, const WString& name, const DataFrame& table);
// The whole of an existing table as a frame named name. A column holds
// integers when all its values are 32-bit integers, numbers when all are
// numbers, else texts; NULL is an empty element. The marked index columns
// are the frame's, in their order.
DataFrame readTable(sqlite3* connection, const WString& name);
// Makes table name in target as it was made in source (the same statement)
// and copies its rows value for value, inside the caller's transaction.
void copyTable(sqlite3* source, sqlite3* target, const WString& name);

}  // namespace Vexaro::Database
