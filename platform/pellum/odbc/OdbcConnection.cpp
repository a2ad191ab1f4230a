#include "platform/pellum/odbc/OdbcConnection.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/Utf16.h"
#include "platform/pellum/Utf8.h"
#include "platform/pellum/odbc/ConnectionText.h"
#include "platform/pellum/odbc/DriverManagerSettings.h"
#include "platform/pellum/odbc/SqliteConnectionCapture.h"
#include "platform/pellum/odbc/SqliteDriver.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace Vexaro::Odbc {
namespace {

// That what the connection text names to be reached is missing: its
// driver, else its data source, else the default data source.
std::string missingName(const std::wstring& text) {
  const std::vector<std::wstring> drivers = attributeValues(text, L"DRIVER");
  if (!drivers.empty()) return "The ODBC driver " + quoted(drivers.back()) + " is not installed";
  const std::vector<std::wstring> sources = attributeValues(text, L"DSN");
  if (!sources.empty()) return "The ODBC data source " + quoted(sources.back()) + " is not defined";
  return "No default ODBC data source is defined";
}

[[noreturn]] void throwConnectFailure(const Handle& connection, const std::wstring& text,
                                      const std::vector<std::wstring>& secrets) {
  const Diagnostics diagnostics = diagnosticsOf(connection, secrets);
  const auto stateIs = [&](const char* state) {
    return std::find(diagnostics.states.begin(), diagnostics.states.end(), state) !=
           diagnostics.states.end();
  };
  // IM002: no such data source; IM003: the driver's library does not load.
  // unixODBC takes a driver name it does not know for a library's file name
  // and reports that it "Can't open lib".
  if (stateIs("IM002") || stateIs("IM003") ||
      diagnostics.messages.find("Can't open lib") != std::string::npos)
    throw Exception(missingName(text) + ": " + diagnostics.messages + ".", DatabaseFailure);
  throwWhenFileMissing(text, diagnostics);
  throw Exception("ODBC failed connecting: " + diagnostics.messages + ".", DatabaseFailure);
}

SQLCHAR* narrowText(const std::string& text) {
  return const_cast<SQLCHAR*>(reinterpret_cast<const SQLCHAR*>(text.c_str()));
}

// Whether a text given to the wide entry points reaches the driver as it
// is: the driver echoes it back (SQLNativeSql) unchanged. For a driver
// without wide entry points the driver manager narrows each unit to a byte
// on the way in, which the echo shows. A driver that does not echo is
// handed narrow texts too: no byte of UTF-8 stands for an ASCII character
// that the text does not hold.
bool wideTextsArriveUnchanged(const Handle& connection) {
  const std::u16string probe = u"SELECT '\u0127\u013B\u00EB'";
  SQLWCHAR echo[32] = {};
  SQLINTEGER length = 0;
  return SQL_SUCCEEDED(SQLNativeSqlW(connection.get(), odbcText(probe), SQL_NTS, echo,
                                     SQLINTEGER(std::size(echo)), &length)) &&
         probe == reinterpret_cast<const char16_t*>(echo);
}

// The one libsqlite3 connection that the SQLite driver opened connecting.
sqlite3* theDriversConnection(const std::vector<sqlite3*>& opened) {
  if (opened.size() != 1)
    throw Exception("The SQLite driver opened " + std::to_string(opened.size()) +
                        " database connections where one was expected.",
                    DatabaseFailure);
  return opened.front();
}

}  // namespace

void refuseUnfaithful(const std::wstring& text) {
  for (const wchar_t c : text) {
    const auto value = std::uint32_t(c);
    if (value == 0 || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
      throw Exception(
          "A text for the ODBC driver holds a NUL or a value that is no Unicode character.",
          InvalidData);
  }
}

Connection::Connection(const std::wstring& text, Access access, Author author)
    : environment_(std::make_unique<Handle>(SQL_HANDLE_ENV, nullptr)), secrets_(secretsOf(text)) {
  refuseFileSettings(text);
  check(SQLSetEnvAttr(environment_->get(), SQL_ATTR_ODBC_VERSION,
                      reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
        *environment_, "choosing ODBC 3");
  const std::vector<std::wstring> libraries = reachedDriverLibraries(*environment_, text);
  if (author == Author::Model) refuseSettingsTheDriverDoesNotRead(libraries, text);
  connection_ = std::make_unique<Handle>(SQL_HANDLE_DBC, environment_->get());
  // A connection handle is freed only once disconnected.
  try {
    if (access == Access::ReadOnly) {
      std::vector<sqlite3*> opened = connectKeepingSqlite(forReading(text), text);
      const std::optional<std::string> file = sqliteDatabaseFile(*connection_, secrets_);
      if (file && !file->empty()) {
        disconnect();
        opened = connectKeepingSqlite(readOnlyFileConnection(text, *file), text);
      }
      if (file) sqlite_ = theDriversConnection(opened);
      // Not every driver offers the mode (SQLite's ignores it, whence the
      // read-only file); where none holds, the statement check of the
      // readers is what keeps a read from writing.
      SQLSetConnectAttrW(connection_->get(), SQL_ATTR_ACCESS_MODE,
                         reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
    } else {
      connect(text, text);
    }
    wideTexts_ = wideTextsArriveUnchanged(*connection_);
    SQLWCHAR quote[8] = {};
    SQLSMALLINT length = 0;
    if (SQL_SUCCEEDED(SQLGetInfoW(connection_->get(), SQL_IDENTIFIER_QUOTE_CHAR, quote,
                                  sizeof quote, &length)))
      quote_ = fromUtf16(reinterpret_cast<const char16_t*>(quote));
    if (quote_ == L" ") quote_.clear();  // the driver quotes no identifiers
  } catch (...) {
    disconnect();
    throw;
  }
}

Connection::~Connection() { disconnect(); }

void Connection::connect(const std::wstring& text, const std::wstring& given) {
  refuseUnfaithful(text);
  const std::string narrow = toUtf8(text);
  const SQLRETURN connected = SQLDriverConnect(connection_->get(), nullptr, narrowText(narrow),
                                               SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
  if (!SQL_SUCCEEDED(connected)) throwConnectFailure(*connection_, given, secrets_);
  connected_ = true;
}

std::vector<sqlite3*> Connection::connectKeepingSqlite(const std::wstring& text,
                                                       const std::wstring& given) {
  const SqliteConnectionCapture capture;
  connect(text, given);
  return capture.opened();
}

void Connection::disconnect() {
  if (connected_) SQLDisconnect(connection_->get());
  connected_ = false;
}

std::wstring Connection::quotedIdentifier(const std::wstring& name) const {
  if (name.empty() || name.find(L'\0') != std::wstring::npos)
    throw Exception("Table and column names must be non-empty texts without NUL characters.",
                    InvalidData);
  if (quote_.empty()) throw Exception("The ODBC driver does not quote names.", Unsupported);
  std::wstring quotedText = quote_;
  for (wchar_t c : name) {
    quotedText += c;
    if (quote_.size() == 1 && c == quote_[0]) quotedText += c;
  }
  return quotedText + quote_;
}

std::wstring Connection::quotedTableName(const std::wstring& name) const {
  std::wstring quotedText;
  std::size_t start = 0;
  for (std::size_t dot = name.find(L'.'); dot != std::wstring::npos; dot = name.find(L'.', start)) {
    quotedText += quotedIdentifier(name.substr(start, dot - start)) + L".";
    start = dot + 1;
  }
  return quotedText + quotedIdentifier(name.substr(start));
}

SQLRETURN Connection::prepare(const Handle& statement, const std::wstring& sql) const {
  refuseUnfaithful(sql);
  if (wideTexts_) return SQLPrepareW(statement.get(), odbcText(toUtf16(sql)), SQL_NTS);
  return SQLPrepare(statement.get(), narrowText(toUtf8(sql)), SQL_NTS);
}

SQLRETURN Connection::executeDirect(const Handle& statement, const std::wstring& sql) const {
  refuseUnfaithful(sql);
  if (wideTexts_) return SQLExecDirectW(statement.get(), odbcText(toUtf16(sql)), SQL_NTS);
  return SQLExecDirect(statement.get(), narrowText(toUtf8(sql)), SQL_NTS);
}

ColumnDescription Connection::describeColumn(const Handle& statement, SQLUSMALLINT column) const {
  SQLSMALLINT length = 0, sqlType = 0, decimals = 0, nullable = 0;
  SQLULEN size = 0;
  const std::string doing = "reading the query's columns";
  std::wstring name;
  if (wideTexts_) {
    SQLWCHAR wide[512] = {};
    check(SQLDescribeColW(statement.get(), column, wide, SQLSMALLINT(std::size(wide)), &length,
                          &sqlType, &size, &decimals, &nullable),
          statement, doing, secrets_);
    name = fromUtf16(reinterpret_cast<const char16_t*>(wide));
  } else {
    SQLCHAR narrow[2048] = {};
    check(SQLDescribeCol(statement.get(), column, narrow, SQLSMALLINT(std::size(narrow)), &length,
                         &sqlType, &size, &decimals, &nullable),
          statement, doing, secrets_);
    if (!decodeUtf8(reinterpret_cast<const char*>(narrow), name))
      throw Exception("A column name of the query is no UTF-8 text.", InvalidData);
  }
  return {std::move(name), sqlType};
}

void Connection::execute(const std::wstring& sql, const std::string& doing) const {
  const Handle statement(SQL_HANDLE_STMT, connection_->get());
  const SQLRETURN result = executeDirect(statement, sql);
  if (result != SQL_NO_DATA) check(result, statement, doing, secrets_);
}

}  // namespace Vexaro::Odbc
