/*
 * Stores a matrix of cells in a table, row by row, inside a single transaction. The arguments are
 * checked first; then the column names and key positions are built into up to three statements
 * (lookup, update and insert), which are prepared once and bound anew for the rows. The lookup by
 * key decides between update and insert. An exception after the start leaves through the
 * transaction object, which rolls everything back.
 */
#include "platform/falwick/TableUpdate.h"

#include "platform/pellum/SQLiteStatement.h"
#include "platform/pellum/Utf8.h"

#include <sqlite3.h>

#include <algorithm>
#include <cwctype>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace Falwick {
namespace {

using Vexaro::Database::quotedIdentifier;
using Vexaro::Database::SQLiteStatement;

// Rolls back unless committed.
class UpdateTransaction {
 public:
  explicit UpdateTransaction(sqlite3* connection) : connection_(connection) {
    // IMMEDIATE takes the write lock at once, so no other connection can add or change a row
    // between the key lookup and the write that relies on it. If this throws, the destructor does
    // not run and nothing is rolled back.
    Vexaro::Database::execute(connection_, "BEGIN IMMEDIATE", "starting the update");
  }
  ~UpdateTransaction() {
    if (!committed_) sqlite3_exec(connection_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  void commit() {
    Vexaro::Database::execute(connection_, "COMMIT", "finishing the update");
    // Reached only after COMMIT succeeded; a failed one still ends in the destructor's ROLLBACK.
    committed_ = true;
  }

 private:
  sqlite3* connection_;
  bool committed_ = false;
};

// The type held by the value picks the binding; an empty cell is bound as NULL.
void bindCell(SQLiteStatement& statement, int index, const Value& value) {
  if (const auto* n = std::get_if<std::int32_t>(&value)) statement.bindInteger(index, *n);
  else if (const auto* n64 = std::get_if<std::int64_t>(&value)) statement.bindInteger(index, *n64);
  else if (const auto* d = std::get_if<double>(&value)) statement.bindReal(index, *d);
  else if (const auto* text = std::get_if<std::wstring>(&value))
    statement.bindText(index, Vexaro::toUtf8(*text));
  else statement.bindNull(index);
}

std::string joined(const std::vector<std::string>& parts, const std::string& separator) {
  std::string text;
  // The separator precedes every part but the first: "a" and "b" with ", " give "a, b", and no
  // parts give an empty text.
  for (std::size_t i = 0; i < parts.size(); ++i) text += (i ? separator : "") + parts[i];
  return text;
}

// SQLite's own tables ("sqlite_schema", "sqlite_sequence", ...) are kept
// by the database itself.
bool isInternalTable(const std::wstring& table) {
  static constexpr std::wstring_view kPrefix = L"sqlite_";
  if (table.size() < kPrefix.size()) return false;
  // Compared without regard to case, so "SQLite_Sequence" is refused as well.
  for (std::size_t i = 0; i < kPrefix.size(); ++i)
    if (std::towlower(table[i]) != static_cast<wint_t>(kPrefix[i])) return false;
  return true;
}

}  // namespace

int updateTable(sqlite3* connection, const std::wstring& table,
                const std::vector<std::wstring>& columns, const ObjectMatrix& cells,
                const std::vector<std::wstring>& keyColumns) {
  if (cells.columns != static_cast<int>(columns.size()) || cells.rows < 0)
    throw std::invalid_argument("The cells do not match the columns.");
  if (isInternalTable(table))
    throw std::invalid_argument("Table " + Vexaro::quoted(table) +
                                " belongs to the database itself; it is never updated.");
  std::vector<int> keyIndexes, otherIndexes;
  for (const std::wstring& key : keyColumns) {
    // Key names must match a column name exactly, case included. What is kept is the position,
    // which serves both the SQL text and the cells of a row.
    const auto found = std::find(columns.begin(), columns.end(), key);
    if (found == columns.end())
      throw std::invalid_argument("Key column " + Vexaro::quoted(key) +
                                  " is not among the columns.");
    keyIndexes.push_back(static_cast<int>(found - columns.begin()));
  }
  for (int c = 0; c < cells.columns; ++c)
    if (std::find(keyIndexes.begin(), keyIndexes.end(), c) == keyIndexes.end())
      otherIndexes.push_back(c);

  const std::string quotedTable = quotedIdentifier(table);
  std::vector<std::string> names, placeholders, keyTests, assignments;
  for (const std::wstring& column : columns) {
    names.push_back(quotedIdentifier(column));
    placeholders.push_back("?");
  }
  // IS instead of =, because = is never true for NULL: a row with an empty key cell would
  // otherwise be inserted anew each time.
  for (int k : keyIndexes) keyTests.push_back(names[static_cast<std::size_t>(k)] + " IS ?");
  for (int c : otherIndexes) assignments.push_back(names[static_cast<std::size_t>(c)] + " = ?");

  // Declared before the statements and so destroyed after them: a rollback finds them already
  // gone.
  UpdateTransaction transaction(connection);
  const std::string doing = "updating table " + Vexaro::quoted(table);
  SQLiteStatement insert(connection,
                         "INSERT INTO " + quotedTable + " (" + joined(names, ", ") + ") VALUES (" +
                             joined(placeholders, ", ") + ")",
                         doing);
  // With no key columns this is a bare WHERE, but then neither statement that uses it is built,
  // and every row is inserted.
  const std::string where = " WHERE " + joined(keyTests, " AND ");
  std::unique_ptr<SQLiteStatement> exists, update;
  if (!keyIndexes.empty()) {
    exists = std::make_unique<SQLiteStatement>(
        connection, "SELECT 1 FROM " + quotedTable + where + " LIMIT 1", doing);
    // When every column is a key there is nothing to set, so a row already stored is left alone
    // and not counted.
    if (!otherIndexes.empty())
      update = std::make_unique<SQLiteStatement>(
          connection, "UPDATE " + quotedTable + " SET " + joined(assignments, ", ") + where, doing);
  }

  int written = 0;
  for (int r = 0; r < cells.rows; ++r) {
    bool stored = false;
    if (exists) {
      for (std::size_t k = 0; k < keyIndexes.size(); ++k)
        bindCell(*exists, int(k) + 1, cells.at(r, keyIndexes[k]));
      // Rows written earlier in this call are seen too: of two matrix rows with the same key, the
      // second updates the first. The reset ends the read and lets the statement be bound again
      // for the next row.
      stored = exists->step();
      exists->reset();
    }
    if (!stored) {
      for (int c = 0; c < cells.columns; ++c) bindCell(insert, c + 1, cells.at(r, c));
      insert.step();
      insert.reset();
      ++written;
    } else if (update) {
      // Parameters are numbered from 1 in the order of the SQL text, the SET list before the
      // WHERE. With columns id, name, qty and key id, parameters 1 and 2 take cells 1 and 2, and
      // parameter 3 takes cell 0.
      int index = 1;
      for (int c : otherIndexes) bindCell(*update, index++, cells.at(r, c));
      for (int k : keyIndexes) bindCell(*update, index++, cells.at(r, k));
      update->step();
      update->reset();
      // Counts rows of the matrix: an update that matches several stored rows changes them all and
      // adds one.
      ++written;
    }
  }
  transaction.commit();
  return written;
}

}  // namespace Falwick
