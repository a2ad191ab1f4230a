/*
 * Writes frames to SQLite tables, reads tables back as frames and copies tables from one
 * connection to another. Index columns travel inside the declared column types: sqlType writes a
 * column's place there, and indexPlace recovers it on reading. writeTable does its work inside a
 * Transaction, which rolls back on destruction unless commit has succeeded. copyTable moves
 * SQLite's values directly, without building a frame, and starts no transaction of its own.
 */
#include "platform/pellum/SQLiteTables.h"

#include "platform/pellum/CellColumn.h"
#include "platform/pellum/Exception.h"
#include "platform/pellum/SQLiteStatement.h"
#include "platform/pellum/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <map>
#include <sqlite3.h>
#include <string_view>
#include <vector>

namespace Vexaro::Database {
namespace {

// A column's declared type: its values' type, and for an index column the
// word INDEXCOLUMN with the column's place among the index columns, which
// SQLite keeps with the table ("INTEGER INDEXCOLUMN(1)") without its
// affinity changing.
std::string sqlType(int typeCode, std::size_t indexPlace) {
  std::string type = typeCode == IntegerType ? "INTEGER" : typeCode == NumberType ? "REAL" : "TEXT";
  if (indexPlace > 0) type += " " + std::string(kIndexColumnWord) + "(" + std::to_string(indexPlace) + ")";
  return type;
}

// The element's own type picks the binding, not the column's, and an element of no listed type
// becomes NULL. index counts from 1, as SQLite numbers parameters.
void bindElement(SQLiteStatement& insert, int index, const DataFrameElement& element) {
  switch (element.getTypeCode()) {
    case IntegerType:
      insert.bindInteger(index, element.toInt());
      break;
    case NumberType:
      insert.bindReal(index, element.toDouble());
      break;  // SQLite keeps NaN as NULL
    case TextType:
      insert.bindText(index, toUtf8(element.toString()));
      break;
    default:
      insert.bindNull(index);
      break;
  }
}

// The type an all-NULL column takes from its declared type.
TypeCode declaredType(const char* declared) {
  // SQLite reports null for a column declared without a type; it ends as text here.
  const std::string_view type = declared ? declared : "";
  // Cuts off the index marker. Without a space find gives npos and the whole type is kept; the
  // comparison is exact, so a column declared INT counts as text.
  const std::string_view values = type.substr(0, type.find(' '));
  if (values == "INTEGER") return IntegerType;
  if (values == "REAL") return NumberType;
  return TextType;
}

// The place among the index columns that a declared type records; 0 for a
// column that is none.
std::size_t indexPlace(const char* declared) {
  const std::string_view type = declared ? declared : "";
  const std::string marker = " " + std::string(kIndexColumnWord) + "(";
  const std::size_t at = type.find(marker);
  if (at == std::string_view::npos || type.back() != ')') return 0;
  std::size_t place = 0;
  // The marker ends in "(" and the type in ")", so the length cannot go below zero. In "REAL
  // INDEXCOLUMN(12)", 20 characters long, the marker starts at 4 and takes 13, leaving 20 - 4 - 13
  // - 1 = 2 digits.
  const std::string_view digits = type.substr(at + marker.size(), type.size() - at - marker.size() - 1);
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), place);
  // The digits must fill the parentheses: none at all, a stray character or a number too large
  // gives 0, no index column.
  return error == std::errc() && end == digits.data() + digits.size() ? place : 0;
}

// The statement that made the table.
std::string creatingStatement(sqlite3* connection, const WString& name, const std::string& doing) {
  SQLiteStatement query(connection,
                        "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = ?1", doing);
  query.bindText(1, toUtf8(name));
  if (!query.step()) throw Exception("Table " + quoted(name) + " does not exist.", DatabaseFailure);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 0));
  // The bytes belong to the statement, so they are copied into the result before query is
  // finalised.
  return text ? text : "";
}

}  // namespace

// The caller owns the returned connection and must close it.
sqlite3* openConnection(const std::string& name, int flags, const std::string& doing) {
  sqlite3* connection = nullptr;
  if (sqlite3_open_v2(name.c_str(), &connection, flags, nullptr) != SQLITE_OK) {
    // SQLite usually gives a handle even when opening fails. The message is copied first, because
    // closing the handle frees it; a null handle means there was no memory for one.
    const std::string reason = connection ? sqlite3_errmsg(connection) : "out of memory";
    sqlite3_close_v2(connection);
    throw Exception("The database failed " + doing + ": " + reason + ".", DatabaseFailure);
  }
  // Later failures then report the more specific codes; SQLITE_OK, SQLITE_ROW and SQLITE_DONE keep
  // their values, so comparisons with them still hold.
  sqlite3_extended_result_codes(connection, 1);
  return connection;
}

// Autocommit is off while a transaction is open, and SQLite refuses a BEGIN inside one, so a
// savepoint is used then. BEGIN IMMEDIATE takes the write lock at once, so a busy database fails
// here and not halfway through the work.
Transaction::Transaction(sqlite3* connection, const std::string& doing)
    : connection_(connection), doing_(doing), nested_(sqlite3_get_autocommit(connection) == 0) {
  execute(connection_, nested_ ? "SAVEPOINT nested" : "BEGIN IMMEDIATE", doing_);
}

Transaction::~Transaction() {
  if (committed_) return;
  // ROLLBACK TO undoes the changes but keeps the savepoint, so RELEASE must follow. Nested levels
  // can share one name because SQLite takes the most recent savepoint of that name. The result is
  // ignored, since a destructor running during an exception must not throw another.
  sqlite3_exec(connection_, nested_ ? "ROLLBACK TO nested; RELEASE nested" : "ROLLBACK", nullptr,
               nullptr, nullptr);
}

void Transaction::commit() {
  execute(connection_, nested_ ? "RELEASE nested" : "COMMIT", doing_);
  // Set only after the statement succeeds: if it throws, the destructor still rolls back.
  committed_ = true;
}

StringVector tableNames(sqlite3* connection) {
  // The underscore is escaped because LIKE takes a bare one as any character, which would also
  // hide a table named sqliteXdata. Names starting with sqlite_ are SQLite's own.
  SQLiteStatement query(connection,
                        "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE "
                        "'sqlite\\_%' ESCAPE '\\'",
                        "listing its tables");
  StringVector names;
  while (query.step()) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 0));
    WString name;
    if (!decodeUtf8(text ? text : "", name))
      throw Exception("A table name in the database is not valid UTF-8.", InvalidData);
    names.push_back(std::move(name));
  }
  return names;
}

bool hasTable(sqlite3* connection, const WString& name) {
  // SQLite's own look-up of the main schema's tables by name (ASCII letters
  // without regard to case; a view is no table): a query of sqlite_schema
  // would read every row of it, once per table looked up.
  return sqlite3_table_column_metadata(connection, "main", toUtf8(name).c_str(), nullptr, nullptr,
                                       nullptr, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void writeTable(sqlite3* connection, const WString& name, const DataFrame& table) {
  const std::string doing = "writing table " + quoted(name);
  const std::string target = quotedIdentifier(name);
  if (table.getNumCols() == 0)
    throw Exception("Table " + quoted(name) + " cannot be made from a frame without columns.",
                    InvalidData);
  const StringVector index = table.getIndexedColNames();
  std::string columns, parameters;
  for (std::size_t c = 0; c < table.getNumCols(); ++c) {
    // The place counts from 1, leaving 0 for a column outside the index. An integer column id,
    // first in the index, and a text column note give "id" INTEGER INDEXCOLUMN(1), "note" TEXT and
    // the parameters ?1, ?2.
    const auto place = std::find(index.begin(), index.end(), table.getColName(c));
    columns += (c ? ", " : "") + quotedIdentifier(table.getColName(c)) + " " +
               sqlType(table.getTypeCode(c),
                       place == index.end() ? 0 : static_cast<std::size_t>(place - index.begin()) + 1);
    parameters += (c ? ", ?" : "?") + std::to_string(c + 1);
  }
  // Covers the drop, the creation and the inserts, so a failure in any of them brings the former
  // table back.
  Transaction transaction(connection, doing);
  execute(connection, "DROP TABLE IF EXISTS " + target, doing);
  execute(connection, "CREATE TABLE " + target + " (" + columns + ")", doing);
  // Prepared only now because SQLite needs the table to exist. Declared after transaction, it is
  // also destroyed first, so on an exception it is finalised before the rollback.
  SQLiteStatement insert(connection, "INSERT INTO " + target + " VALUES (" + parameters + ")",
                         doing);
  for (std::size_t r = 0; r < table.getNumRows(); ++r) {
    for (std::size_t c = 0; c < table.getNumCols(); ++c)
      bindElement(insert, static_cast<int>(c + 1), table(r, c));
    insert.step();
    // Needed before the next row's bindings, and after the last row it leaves no insert in
    // progress when the commit runs.
    insert.reset();
  }
  transaction.commit();
}

DataFrame readTable(sqlite3* connection, const WString& name) {
  const std::string doing = "reading table " + quoted(name);
  SQLiteStatement query(connection, "SELECT * FROM " + quotedIdentifier(name), doing);
  const int count = sqlite3_column_count(query.get());
  // Cells are gathered by the type SQLite stored for each, which may vary within a column; the
  // columns themselves are made after the last row.
  std::vector<CellColumn> columns(static_cast<std::size_t>(count));
  std::wstring text;
  while (query.step()) {
    for (int c = 0; c < count; ++c) {
      CellColumn& column = columns[static_cast<std::size_t>(c)];
      switch (sqlite3_column_type(query.get(), c)) {
        case SQLITE_INTEGER: {
          const sqlite3_int64 value = sqlite3_column_int64(query.get(), c);
          // 3000000000 is past the largest 32-bit integer, 2147483647, and becomes a double;
          // beyond 2^53 the conversion may round.
          if (value >= INT32_MIN && value <= INT32_MAX) {
            column.addInteger(static_cast<std::int32_t>(value));
          } else {
            column.addNumber(static_cast<double>(value));
          }
          break;
        }
        case SQLITE_FLOAT:
          column.addNumber(sqlite3_column_double(query.get(), c));
          break;
        case SQLITE_TEXT: {
          // Fetched before the byte count, so that sqlite3_column_bytes measures the UTF-8 form.
          // Passing the length keeps text after a NUL character.
          const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(query.get(), c));
          if (!decodeUtf8(std::string_view(bytes, static_cast<std::size_t>(
                                                      sqlite3_column_bytes(query.get(), c))),
                          text))
            throw Exception("Table " + quoted(name) + " holds text that is not valid UTF-8.",
                            InvalidData);
          column.addText(WString(text));
          break;
        }
        case SQLITE_NULL:
          column.addEmpty();
          break;
        default:
          throw Exception("Table " + quoted(name) + " holds binary data.", InvalidData);
      }
    }
  }
  DataFrame frame;
  frame.setName(name);
  // Ordered by place, so the index comes back in its own order even when the table's columns stand
  // in another: places 2 and 1 on the first two columns put the second column first.
  std::map<std::size_t, WString> index;
  for (int c = 0; c < count; ++c) {
    WString columnName;
    // Names and declared types belong to the prepared statement, so a table without rows still
    // gives all its columns.
    if (!decodeUtf8(sqlite3_column_name(query.get(), c), columnName))
      throw Exception("A column name of table " + quoted(name) + " is not valid UTF-8.",
                      InvalidData);
    const char* declared = sqlite3_column_decltype(query.get(), c);
    if (const std::size_t place = indexPlace(declared)) index.emplace(place, columnName);
    frame.append(columns[static_cast<std::size_t>(c)].toColumn(columnName, declaredType(declared)));
  }
  if (!index.empty()) {
    StringVector names;
    for (const auto& [place, columnName] : index) names.push_back(columnName);
    frame.setIndexedColNames(names);
  }
  return frame;
}

void copyTable(sqlite3* source, sqlite3* target, const WString& name) {
  const std::string doing = "copying table " + quoted(name);
  // Running the source's own CREATE statement keeps the declared types, index places included. It
  // throws when target already has a table of this name.
  execute(target, creatingStatement(source, name, doing), doing);
  const std::string table = quotedIdentifier(name);
  SQLiteStatement rows(source, "SELECT * FROM " + table, doing);
  const int count = sqlite3_column_count(rows.get());
  std::string parameters;
  for (int c = 0; c < count; ++c) parameters += (c ? ", ?" : "?") + std::to_string(c + 1);
  SQLiteStatement insert(target, "INSERT INTO " + table + " VALUES (" + parameters + ")", doing);
  while (rows.step()) {
    // sqlite3_bind_value copies each value with its stored type, so binary data and large integers
    // pass unchanged. Columns count from 0 and parameters from 1.
    for (int c = 0; c < count; ++c)
      if (sqlite3_bind_value(insert.get(), c + 1, sqlite3_column_value(rows.get(), c)) != SQLITE_OK)
        throwDatabaseFailure(target, doing);
    insert.step();
    insert.reset();
  }
}

}  // namespace Vexaro::Database
