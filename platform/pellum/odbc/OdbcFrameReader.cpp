#include "platform/pellum/odbc/OdbcFrameReader.h"

#include "platform/pellum/CellColumn.h"
#include "platform/pellum/Exception.h"
#include "platform/pellum/ParameterText.h"
#include "platform/pellum/Utf16.h"
#include "platform/pellum/Utf8.h"
#include "platform/pellum/Watchdog.h"
#include "platform/pellum/odbc/OdbcConnection.h"
#include "platform/pellum/odbc/QueryLimits.h"
#include "platform/pellum/odbc/ReadOnlyQuery.h"
#include "platform/pellum/odbc/SqliteQueryCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <optional>

namespace Vexaro::Odbc {
namespace {

enum class Fetched { Integer, Number, Text };

Fetched fetchedAs(SQLSMALLINT sqlType, const std::wstring& column) {
  switch (sqlType) {
    case SQL_BIT:
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
      return Fetched::Integer;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_DECIMAL:
    case SQL_NUMERIC:
      return Fetched::Number;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
      throw Exception("Column " + quoted(column) + " holds binary data.", InvalidData);
    default:
      return Fetched::Text;
  }
}

TypeCode typeWhenAllEmpty(Fetched fetched) {
  switch (fetched) {
    case Fetched::Integer:
      return IntegerType;
    case Fetched::Number:
      return NumberType;
    default:
      return TextType;
  }
}

struct ResultColumn {
  std::wstring name;
  Fetched fetched;
  CellColumn cells;
};

class Reading {
 public:
  Reading(const Connection& connection, const Handle& statement)
      : connection_(connection), statement_(statement) {}

  // The columns as the driver describes them, but where typed holds a
  // column's type (see SqliteQueryCheck::firstRowTypes).
  std::vector<ResultColumn> describe(const std::vector<std::optional<SQLSMALLINT>>& typed) const {
    SQLSMALLINT count = 0;
    check(SQLNumResultCols(statement_.get(), &count), statement_, "reading the query's columns",
          connection_.secrets());
    if (count == 0) throw Exception("The query returns no columns.", InvalidData);
    std::vector<ResultColumn> columns;
    for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(count); ++c) {
      ColumnDescription column = connection_.describeColumn(statement_, c);
      const std::optional<SQLSMALLINT> type = c <= typed.size() ? typed[c - 1] : std::nullopt;
      const Fetched fetched = fetchedAs(type.value_or(column.sqlType), column.name);
      columns.push_back({std::move(column.name), fetched, CellColumn()});
    }
    return columns;
  }

  // Numbers arrive as doubles: a database whose declared types are only a
  // hint (SQLite) may hold a fraction in an integer column. An integer
  // column's whole values that fit 32 bits become integers.
  void addCell(SQLUSMALLINT position, ResultColumn& column) const {
    if (column.fetched == Fetched::Text) return addText(position, column);
    SQLLEN indicator = 0;
    double value = 0;
    getData(position, SQL_C_DOUBLE, &value, sizeof value, indicator);
    if (indicator == SQL_NULL_DATA) return column.cells.addEmpty();
    if (column.fetched == Fetched::Integer && value == std::trunc(value) &&
        value >= std::numeric_limits<std::int32_t>::min() &&
        value <= std::numeric_limits<std::int32_t>::max())
      return column.cells.addInteger(static_cast<std::int32_t>(value));
    column.cells.addNumber(value);
  }

 private:
  SQLRETURN getData(SQLUSMALLINT position, SQLSMALLINT type, void* target, SQLLEN size,
                    SQLLEN& indicator) const {
    const SQLRETURN result = SQLGetData(statement_.get(), position, type, target, size, &indicator);
    if (result != SQL_NO_DATA) check(result, statement_, "reading a row", connection_.secrets());
    return result;
  }

  // A text in the units of type, or nothing for NULL. The first piece
  // tells the length of the rest, which then arrives in one call (the
  // driver may convert what is left of the text on every call); where the
  // driver tells no length, the pieces double.
  template <typename Unit>
  std::optional<std::basic_string<Unit>> fetchText(SQLUSMALLINT position, SQLSMALLINT type) const {
    std::basic_string<Unit> text;
    for (std::size_t piece = 2048;;) {
      const std::size_t start = text.size();
      text.resize(start + piece);
      SQLLEN indicator = 0;
      const SQLRETURN result =
          getData(position, type, text.data() + start, SQLLEN(piece * sizeof(Unit)), indicator);
      if (result == SQL_NO_DATA) {
        text.resize(start);
        return text;
      }
      if (indicator == SQL_NULL_DATA) return std::nullopt;
      const std::size_t capacity = piece - 1;  // one unit for the NUL
      const bool untold = indicator == SQL_NO_TOTAL;
      const std::size_t left = untold ? 0 : std::size_t(indicator) / sizeof(Unit);
      const bool whole = !untold && left <= capacity;
      text.resize(start + (whole ? left : capacity));
      if (result == SQL_SUCCESS || whole) return text;
      piece = untold ? 2 * piece : left - capacity + 1;
    }
  }

  // Texts arrive as the driver takes them (see OdbcConnection.h): UTF-16
  // from a driver that takes wide texts, else UTF-8.
  void addText(SQLUSMALLINT position, ResultColumn& column) const {
    if (connection_.takesWideTexts()) {
      const std::optional<std::u16string> text = fetchText<char16_t>(position, SQL_C_WCHAR);
      if (!text) return column.cells.addEmpty();
      return column.cells.addText(WString(fromUtf16(text->c_str())));
    }
    const std::optional<std::string> text = fetchText<char>(position, SQL_C_CHAR);
    if (!text) return column.cells.addEmpty();
    std::wstring decoded;
    if (!decodeUtf8(*text, decoded))
      throw Exception("Column " + quoted(column.name) + " holds a text that is no UTF-8.",
                      InvalidData);
    column.cells.addText(WString(std::move(decoded)));
  }

  const Connection& connection_;
  const Handle& statement_;
};

// The values bound to a statement's "?" markers in the order written, as
// texts (the database converts them where a number is compared), never
// spliced into the query; they must outlive its run. A query with more
// markers than values is refused; values beyond its markers are unused, as
// they are by a selection that names a table. Where SQLite counted the
// query's markers (see SqliteQueryCheck.h), the driver must count as many,
// so that every value goes where SQLite reads a marker.
struct BoundValues {
  std::vector<std::u16string> texts;
  std::vector<SQLLEN> lengths;
};

void bindParameters(const Handle& statement, const Connection& connection, BoundValues& values,
                    const SqliteQueryCheck* sqlite) {
  SQLSMALLINT markers = 0;
  check(SQLNumParams(statement.get(), &markers), statement, "counting the query's markers",
        connection.secrets());
  if (sqlite && sqlite->markers() != std::size_t(markers))
    throw Exception("The SQLite driver reads " + std::to_string(markers) +
                        " parameter markers in the query where SQLite reads " +
                        std::to_string(sqlite->markers()) + ".",
                    InvalidData);
  if (std::size_t(markers) > values.texts.size())
    throw Exception("The query has " + std::to_string(markers) + " parameter markers but " +
                        std::to_string(values.texts.size()) + " parameters are given.",
                    InvalidData);
  values.lengths.assign(values.texts.size(), SQL_NTS);
  for (SQLUSMALLINT m = 1; m <= SQLUSMALLINT(markers); ++m) {
    std::u16string& text = values.texts[m - 1];
    check(SQLBindParameter(statement.get(), m, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR,
                           std::max<SQLULEN>(text.size(), 1), 0, text.data(), 0,
                           &values.lengths[m - 1]),
          statement, "binding parameter " + std::to_string(m), connection.secrets());
  }
}

// Runs the prepared statement and reads its rows into columns (typed as
// Reading::describe says), within the limits: a run past the deadline is
// cancelled, more rows than the row limit fail the read.
std::vector<ResultColumn> readRows(const Connection& connection, const Handle& statement,
                                   const std::vector<std::optional<SQLSMALLINT>>& typed,
                                   const QueryLimits& limits,
                                   std::chrono::steady_clock::time_point due) {
  // Drivers take SQLCancel from another thread.
  const Watchdog deadline(due, [&statement] { SQLCancel(statement.get()); });
  try {
    check(SQLExecute(statement.get()), statement, "running the query", connection.secrets());
    Reading reading(connection, statement);
    std::vector<ResultColumn> columns = reading.describe(typed);
    for (std::int64_t rows = 0;; ++rows) {
      const SQLRETURN fetched = SQLFetch(statement.get());
      if (deadline.fired()) throw passedTimeLimit(limits.maxTime);
      if (fetched == SQL_NO_DATA) return columns;
      check(fetched, statement, "reading a row", connection.secrets());
      if (rows == limits.maxRows)
        throw Exception("The query returns more than " + std::to_string(limits.maxRows) + " rows.",
                        DatabaseFailure);
      for (std::size_t c = 0; c < columns.size(); ++c)
        reading.addCell(SQLUSMALLINT(c + 1), columns[c]);
    }
  } catch (const Exception&) {
    // A cancelled call fails with the driver's own words.
    if (deadline.fired()) throw passedTimeLimit(limits.maxTime);
    throw;
  }
}

}  // namespace

DataFrame readSelection(const std::wstring& connectionText, const std::wstring& selection,
                        const std::wstring& parameters, Author author) {
  const std::wstring table = selectedTable(selection);
  // The query is checked before anything is reached.
  const std::wstring query = table.empty() ? readOnlyQuery(selection) : std::wstring();
  BoundValues values;
  for (const auto& [name, value] : parameterPairs(parameters))
    values.texts.push_back(toUtf16(value));

  const QueryLimits limits = queryLimits();
  const auto deadline = std::chrono::steady_clock::now() + limits.maxTime;
  const Connection connection(connectionText, Access::ReadOnly, author);
  const Handle statement(SQL_HANDLE_STMT, connection.handle().get());
  const std::wstring sql =
      table.empty() ? query : L"SELECT * FROM " + connection.quotedTableName(table);
  // SQLite's own parser has the last word on what its driver is handed.
  refuseUnfaithful(sql);
  std::optional<SqliteQueryCheck> sqlite;
  if (connection.sqliteConnection()) sqlite.emplace(connection.sqliteConnection(), sql);
  try {
    check(connection.prepare(statement, sql), statement, "preparing the query",
          connection.secrets());
    if (table.empty()) bindParameters(statement, connection, values, sqlite ? &*sqlite : nullptr);
    const std::vector<std::optional<SQLSMALLINT>> typed =
        sqlite ? sqlite->firstRowTypes(values.texts, deadline, limits.maxTime)
               : std::vector<std::optional<SQLSMALLINT>>();
    const std::vector<ResultColumn> columns =
        readRows(connection, statement, typed, limits, deadline);
    DataFrame frame;
    frame.setName(WString(table));
    for (const ResultColumn& column : columns)
      frame.append(column.cells.toColumn(WString(column.name), typeWhenAllEmpty(column.fetched)));
    return frame;
  } catch (const std::bad_alloc&) {
    throw Exception("The query's rows do not fit in memory.", DatabaseFailure);
  } catch (const Exception&) {
    // The driver reports what the check made the engine refuse in its own words.
    if (sqlite) sqlite->throwCheckedFailure();
    throw;
  }
}

}  // namespace Vexaro::Odbc
