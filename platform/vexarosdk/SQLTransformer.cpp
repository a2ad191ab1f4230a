/*
 * Runs one SELECT over data frames in a private in-memory SQLite database that lives for a single
 * transform call. The frames are loaded as tables first, then an authorizer is set, the query is
 * prepared once as a test, and it is prepared again to be run. Result rows are gathered in full
 * before column types are chosen, since one value can change the type of its whole column.
 */
#include "platform/vexarosdk/SQLTransformer.h"

#include "platform/pellum/SQLiteStatement.h"
#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>

namespace Vexaro {
namespace {

struct SqlConnectionClose {
  void operator()(sqlite3* connection) const { sqlite3_close(connection); }
};
using SqlConnection = std::unique_ptr<sqlite3, SqlConnectionClose>;

// While the query is prepared, only reading tables and calling functions is
// allowed.
int selectOnlyAuthorizer(void*, int action, const char*, const char*, const char*, const char*) {
  switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE: return SQLITE_OK;
    // A denied action makes preparing fail with SQLITE_AUTH, which transform reports with its own
    // message.
    default: return SQLITE_DENY;
  }
}

void loadFrameTable(sqlite3* connection, const DataFrame& frame) {
  const WString& table = frame.getName();
  if (frame.getNumCols() == 0)
    throwBadModelInput("The frame " + quoted(table) + " has no columns.");
  // Both texts are built in one pass over the columns. Quoting aside, a frame t with an integer a
  // and a text b gives CREATE TABLE t (a INTEGER, b TEXT) and INSERT INTO t VALUES (?, ?).
  std::string create = "CREATE TABLE " + Database::quotedIdentifier(table) + " (";
  std::string insert = "INSERT INTO " + Database::quotedIdentifier(table) + " VALUES (";
  for (std::size_t col = 0; col < frame.getNumCols(); ++col) {
    const char* type = frame.getTypeCode(col) == IntegerType  ? " INTEGER"
                       : frame.getTypeCode(col) == NumberType ? " REAL"
                                                              : " TEXT";
    create += (col ? ", " : "") + Database::quotedIdentifier(frame.getColName(col)) + type;
    insert += col ? ", ?" : "?";
  }
  Database::execute(connection, create + ")", "making table " + quoted(table));
  Database::SQLiteStatement statement(connection, insert + ")", "filling table " + quoted(table));
  for (std::size_t row = 0; row < frame.getNumRows(); ++row) {
    for (std::size_t col = 0; col < frame.getNumCols(); ++col) {
      const DataFrameElement element = frame(row, col);
      // SQLite numbers parameters from 1, so column 0 binds to parameter 1.
      const int index = static_cast<int>(col) + 1;
      // The cell's own type decides, not the column's, so a cell of no listed type becomes NULL in
      // a typed column.
      switch (element.getTypeCode()) {
        case IntegerType: statement.bindInteger(index, element.toInt()); break;
        case NumberType:
          if (std::isnan(element.toDouble())) statement.bindNull(index);
          else statement.bindReal(index, element.toDouble());
          break;
        case TextType: statement.bindText(index, toUtf8(element.toString())); break;
        default: statement.bindNull(index);
      }
    }
    statement.step();
    // Readies the statement for the next row. Each parameter is bound anew in every row, so no
    // value carries over.
    statement.reset();
  }
}

// The result rows as columns: integers when every value is a 32-bit integer,
// numbers when every value is a number, else texts; NULL is empty.
DataFrame resultFrame(Database::SQLiteStatement& query) {
  sqlite3_stmt* statement = query.get();
  const int cols = sqlite3_column_count(statement);
  std::vector<std::vector<sqlite3_value*>> cells(static_cast<std::size_t>(cols));
  struct ValueFree {
    void operator()(sqlite3_value* value) const { sqlite3_value_free(value); }
  };
  // SQLite's column values last just until the next step, so each is duplicated. This vector owns
  // the duplicates, while cells holds plain pointers to them by column.
  std::vector<std::unique_ptr<sqlite3_value, ValueFree>> owned;
  while (query.step()) {
    for (int col = 0; col < cols; ++col) {
      owned.emplace_back(sqlite3_value_dup(sqlite3_column_value(statement, col)));
      cells[static_cast<std::size_t>(col)].push_back(owned.back().get());
    }
  }
  DataFrame frame;
  for (int col = 0; col < cols; ++col) {
    const std::vector<sqlite3_value*>& column = cells[static_cast<std::size_t>(col)];
    const WString name = [&] {
      std::wstring text;
      decodeUtf8(sqlite3_column_name(statement, col), text);
      return WString(std::move(text));
    }();
    bool integers = true, numbers = true;
    std::vector<bool> empty;
    for (sqlite3_value* value : column) {
      // The type is read before any conversion, because SQLite leaves it undefined afterwards.
      const int type = sqlite3_value_type(value);
      empty.push_back(type == SQLITE_NULL);
      const sqlite3_int64 integer = sqlite3_value_int64(value);
      // Values 1 and 2 keep the column integer, 3000000000 or 2.5 makes it a number column, and a
      // text makes it a text column. A column of NULLs, or one without rows, stays integer.
      integers = integers &&
                 (type == SQLITE_NULL ||
                  (type == SQLITE_INTEGER && integer >= std::numeric_limits<std::int32_t>::min() &&
                   integer <= std::numeric_limits<std::int32_t>::max()));
      numbers = numbers && (type == SQLITE_NULL || type == SQLITE_INTEGER || type == SQLITE_FLOAT);
    }
    if (integers) {
      IntVector values;
      // A NULL reads as 0 here; its flag in empty is what marks the cell as missing.
      for (sqlite3_value* value : column) values.push_back(sqlite3_value_int(value));
      frame.append(DataFrameColumn(name, std::move(values), std::move(empty)));
    } else if (numbers) {
      Vector values;
      for (sqlite3_value* value : column) values.push_back(sqlite3_value_double(value));
      frame.append(DataFrameColumn(name, std::move(values), std::move(empty)));
    } else {
      StringVector values;
      for (sqlite3_value* value : column) {
        const unsigned char* text = sqlite3_value_text(value);
        std::wstring wide;
        // The text pointer is null for a NULL cell, which leaves an empty string beside its empty
        // flag.
        if (text) decodeUtf8(reinterpret_cast<const char*>(text), wide);
        values.push_back(WString(std::move(wide)));
      }
      frame.append(DataFrameColumn(name, std::move(values), std::move(empty)));
    }
  }
  return frame;
}

// A query that SQLite cannot read: an unknown table is named with the tables
// there are; any other fault in SQLite's words.
[[noreturn]] void refuseQuery(const std::string& refusal, const DataFrameVector& frames) {
  const std::string unknownTable = "no such table: ";
  // Searching back from position 0 tests whether the message starts with the prefix; what follows
  // the prefix is the table's name.
  if (refusal.rfind(unknownTable, 0) != 0)
    throwBadModelInput("SQLite refuses the query: " + refusal + ".");
  std::string names;
  for (const DataFrame& frame : frames)
    names += (names.empty() ? "" : ", ") + quoted(frame.getName());
  throwBadModelInput("The query reads the unknown table '" + refusal.substr(unknownTable.size()) +
                     "'; the tables are " + names + ".");
}

}  // namespace

DataFrame SQLTransformer::transform(const DataFrame& frame) const {
  DataFrameVector frames;
  frames.push_back(frame);
  // The default name goes on the copy in the vector, because the caller's frame is const.
  if (frame.getName().empty()) frames[0].setName(L"data");
  return transform(frames);
}

DataFrame SQLTransformer::transform(const DataFrameVector& frames) const {
  std::set<WString> tables;
  for (const DataFrame& frame : frames) {
    if (frame.getName().empty())
      throwBadModelInput("Every frame of a SQL transformation needs a name.");
    if (!tables.insert(frame.getName()).second)
      throwBadModelInput("Two frames of the SQL transformation are named " +
                         quoted(frame.getName()) + ".");
  }
  sqlite3* opened = nullptr;
  if (sqlite3_open_v2(":memory:", &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    // SQLite can hand back a connection even when opening fails, and it must still be closed.
    sqlite3_close(opened);
    throw Exception("The SQL transformation cannot open its database.", DatabaseFailure);
  }
  // Declared before the query so that it is destroyed after it: sqlite3_close refuses a connection
  // that has unfinished statements.
  const SqlConnection connection(opened);
  sqlite3_db_config(opened, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  for (const DataFrame& frame : frames) loadFrameTable(opened, frame);

  const std::string sql = toUtf8(query_);
  // Set after the frames are loaded, since it would deny their CREATE TABLE and INSERT.
  sqlite3_set_authorizer(opened, selectOnlyAuthorizer, nullptr);
  sqlite3_stmt* prepared = nullptr;
  const char* tail = nullptr;
  const int status =
      sqlite3_prepare_v2(opened, sql.c_str(), static_cast<int>(sql.size()), &prepared, &tail);
  // Copied at once, because later SQLite calls may overwrite the message.
  const std::string refusal = status == SQLITE_OK ? std::string() : sqlite3_errmsg(opened);
  // The tail is what follows the first statement: "SELECT 1; " passes, "SELECT 1; SELECT 2" does
  // not. Blank text prepares to a null statement and fails too. The status test comes first, so
  // the rest runs just for a query that could be prepared.
  const bool oneReadingStatement =
      status == SQLITE_OK && prepared && sqlite3_stmt_readonly(prepared) &&
      std::string_view(tail).find_first_not_of(" \t\r\n;") == std::string_view::npos;
  sqlite3_finalize(prepared);
  // SQLITE_AUTH is left to the next check, which it fails because the status is not SQLITE_OK.
  if (status != SQLITE_OK && status != SQLITE_AUTH) refuseQuery(refusal, frames);
  if (!oneReadingStatement) throwBadModelInput("The query must be one read-only SELECT statement.");
  Database::SQLiteStatement query(opened, sql, "running the SQL transformation");
  DataFrame result = resultFrame(query);
  // The result takes the transformer's name, not that of a source frame.
  result.setName(getName());
  return result;
}

WString SQLTransformer::toKelvo() const {
  web::json::value settings = web::json::value::object(true);
  settings["query"] = web::json::value::string(toUtf8(query_));
  return serializedDocument(settings);
}

void SQLTransformer::fromKelvoString(const WString& text) {
  // Reads back the member that toKelvo writes.
  KelvoSettings(text).read(L"query", query_);
}

}  // namespace Vexaro
