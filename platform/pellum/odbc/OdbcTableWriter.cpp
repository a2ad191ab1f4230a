/*
 * Writes a frame to a database table through ODBC, replacing a table of that name. The column
 * definitions come from the frame's types; dropping, creating and filling the table then run in
 * one transaction, through a single prepared INSERT that is bound anew and executed for each row.
 * A failure on the way leaves by exception, and the transaction's destructor rolls back.
 */
#include "platform/pellum/odbc/OdbcTableWriter.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/Utf16.h"
#include "platform/pellum/Utf8.h"
#include "platform/pellum/odbc/OdbcConnection.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Vexaro::Odbc {
namespace {

std::wstring columnType(const DataFrame& frame, std::size_t column) {
  switch (frame.getTypeCode(column)) {
    case IntegerType:
      return L"INTEGER";
    case NumberType:
      return L"DOUBLE PRECISION";
    default: {
      // The length counts UTF-16 units, as the values are bound: texts "ab" and "abcd" give 4, and
      // a character beyond U+FFFF counts as two. Starting at 1 keeps a column of empty texts, or a
      // frame without rows, from asking for length 0.
      std::size_t longest = 1;
      for (std::size_t r = 0; r < frame.getNumRows(); ++r)
        longest = std::max(longest, toUtf16(frame(r, column).toString()).size());
      return L"NATIONAL CHARACTER VARYING(" + std::to_wstring(longest) + L")";
    }
  }
}

// Turns automatic commits off for its life; rolls back unless committed.
class Transaction {
 public:
  explicit Transaction(const Connection& connection) : connection_(connection) {
    check(SQLSetConnectAttrW(connection_.handle().get(), SQL_ATTR_AUTOCOMMIT,
                             reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0),
          connection_.handle(), "starting a transaction", connection_.secrets());
  }
  ~Transaction() {
    // The rollback must come before automatic commits return, because ODBC commits an open
    // transaction when they are switched on. Results are ignored, as a destructor should not
    // throw, least of all while another exception is under way.
    if (!committed_) SQLEndTran(SQL_HANDLE_DBC, connection_.handle().get(), SQL_ROLLBACK);
    SQLSetConnectAttrW(connection_.handle().get(), SQL_ATTR_AUTOCOMMIT,
                       reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit() {
    check(SQLEndTran(SQL_HANDLE_DBC, connection_.handle().get(), SQL_COMMIT), connection_.handle(),
          "committing the table", connection_.secrets());
    // Set only after the commit succeeded; a failed commit still rolls back.
    committed_ = true;
  }

 private:
  const Connection& connection_;
  bool committed_ = false;
};

// Probes with a query that can match no row. Any failure answers false, whatever its cause. The
// statement handle is freed on return, so no open cursor stands in the way of a later DROP TABLE.
bool tableExists(const Connection& connection, const std::wstring& quotedTable) {
  const Handle statement(SQL_HANDLE_STMT, connection.handle().get());
  return SQL_SUCCEEDED(
      connection.executeDirect(statement, L"SELECT * FROM " + quotedTable + L" WHERE 1 = 0"));
}

// One row's values, bound to the insert's markers by position.
class RowBinding {
 public:
  // ODBC keeps the addresses of bound values and lengths and reads them at SQLExecute. The vectors
  // therefore get their full size here and are never resized, and the object must outlive each run
  // of the insert.
  RowBinding(const Connection& connection, const Handle& insert, std::size_t columns)
      : connection_(connection),
        insert_(insert),
        integers_(columns),
        numbers_(columns),
        texts_(columns),
        lengths_(columns) {}

  void bind(const DataFrame& frame, std::size_t row) {
    for (std::size_t c = 0; c < frame.getNumCols(); ++c) {
      const DataFrameElement element = frame(row, c);
      const auto marker = SQLUSMALLINT(c + 1);
      switch (frame.getTypeCode(c)) {
        case IntegerType:
          // For fixed-size C types ODBC ignores the length unless it is SQL_NULL_DATA, so 0 just
          // means "not null".
          lengths_[c] = element.getTypeCode() == EmptyType ? SQL_NULL_DATA : 0;
          integers_[c] = element.getTypeCode() == EmptyType ? 0 : element.toInt();
          bindOne(marker, SQL_C_SBIGINT, SQL_BIGINT, 0, &integers_[c]);
          break;
        case NumberType:
          numbers_[c] = element.toDouble();
          // NaN and the infinities are stored as NULL.
          lengths_[c] = std::isfinite(numbers_[c]) ? 0 : SQL_NULL_DATA;
          bindOne(marker, SQL_C_DOUBLE, SQL_DOUBLE, 0, &numbers_[c]);
          break;
        default:
          // A new text may move its buffer, so the marker has to be bound again for each row. The
          // column size is at least 1, since an empty text would otherwise bind with size 0, which
          // drivers may refuse.
          texts_[c] = toUtf16(element.toString());
          lengths_[c] = element.getTypeCode() == EmptyType ? SQL_NULL_DATA : SQL_NTS;
          bindOne(marker, SQL_C_WCHAR, SQL_WVARCHAR, std::max<SQLULEN>(texts_[c].size(), 1),
                  texts_[c].data());
          break;
      }
    }
  }

 private:
  void bindOne(SQLUSMALLINT marker, SQLSMALLINT cType, SQLSMALLINT sqlType, SQLULEN size,
               void* value) {
    check(SQLBindParameter(insert_.get(), marker, SQL_PARAM_INPUT, cType, sqlType, size, 0, value,
                           0, &lengths_[marker - 1]),
          insert_, "binding a value", connection_.secrets());
  }

  const Connection& connection_;
  const Handle& insert_;
  std::vector<std::int64_t> integers_;
  std::vector<double> numbers_;
  std::vector<std::u16string> texts_;
  std::vector<SQLLEN> lengths_;
};

}  // namespace

std::wstring defaultTableName(const DataFrame& frame) {
  return frame.getName().empty() ? std::wstring(L"dataFrame") : std::wstring(frame.getName());
}

void writeTable(const DataFrame& frame, const std::wstring& connectionText,
                const std::wstring& table, Author author) {
  if (frame.getNumCols() == 0)
    throw Exception("Table " + quoted(table) + " cannot be made from a frame without columns.",
                    InvalidData);
  const Connection connection(connectionText, Access::ReadWrite, author);
  const std::wstring target = connection.quotedTableName(table);
  std::wstring columns, markers;
  for (std::size_t c = 0; c < frame.getNumCols(); ++c) {
    columns += (c ? L", " : L"") + connection.quotedIdentifier(frame.getColName(c)) + L" " +
               columnType(frame, c);
    // Three columns give "?, ?, ?", one marker per column in frame order, matching RowBinding's
    // positions.
    markers += c ? L", ?" : L"?";
  }
  const std::string doing = "writing table " + quoted(table);
  // Asked before the transaction starts: the probe fails when the table is missing, and in some
  // databases a failed statement spoils the transaction it runs in.
  const bool exists = tableExists(connection, target);
  Transaction transaction(connection);
  if (exists) connection.execute(L"DROP TABLE " + target, doing);
  connection.execute(L"CREATE TABLE " + target + L" (" + columns + L")", doing);
  // Declared after the transaction, so the statement is freed before the transaction's destructor
  // ends it.
  const Handle insert(SQL_HANDLE_STMT, connection.handle().get());
  check(connection.prepare(insert, L"INSERT INTO " + target + L" VALUES (" + markers + L")"),
        insert, doing, connection.secrets());
  RowBinding row(connection, insert, frame.getNumCols());
  // A frame without rows skips the loop and still commits an empty table.
  for (std::size_t r = 0; r < frame.getNumRows(); ++r) {
    row.bind(frame, r);
    check(SQLExecute(insert.get()), insert, doing, connection.secrets());
  }
  transaction.commit();
}

}  // namespace Vexaro::Odbc
