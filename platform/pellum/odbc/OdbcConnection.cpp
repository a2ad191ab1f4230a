#include "platform/pellum/odbc/OdbcConnection.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/Utf16.h"
#include "platform/pellum/Utf8.h"
#include "platform/pellum/odbc/ConnectionText.h"

#include <algorithm>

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
  throw Exception("ODBC failed connecting: " + diagnostics.messages + ".", DatabaseFailure);
}

}  // namespace

Connection::Connection(const std::wstring& text, Access access)
    : environment_(std::make_unique<Handle>(SQL_HANDLE_ENV, nullptr)), secrets_(secretsOf(text)) {
  check(SQLSetEnvAttr(environment_->get(), SQL_ATTR_ODBC_VERSION,
                      reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
        *environment_, "choosing ODBC 3");
  connection_ = std::make_unique<Handle>(SQL_HANDLE_DBC, environment_->get());
  const std::u16string wide = toUtf16(text);
  const SQLRETURN connected = SQLDriverConnectW(connection_->get(), nullptr, odbcText(wide),
                                                SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
  if (!SQL_SUCCEEDED(connected)) throwConnectFailure(*connection_, text, secrets_);
  connected_ = true;
  if (access == Access::ReadOnly) {
    // Not every driver offers the mode; the statement check of the readers
    // is what keeps a read from writing.
    SQLSetConnectAttrW(connection_->get(), SQL_ATTR_ACCESS_MODE,
                       reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
  }
  SQLWCHAR quote[8] = {};
  SQLSMALLINT length = 0;
  if (SQL_SUCCEEDED(
          SQLGetInfoW(connection_->get(), SQL_IDENTIFIER_QUOTE_CHAR, quote, sizeof quote, &length)))
    quote_ = fromUtf16(reinterpret_cast<const char16_t*>(quote));
  if (quote_ == L" ") quote_.clear();  // the driver quotes no identifiers
}

Connection::~Connection() {
  if (connected_) SQLDisconnect(connection_->get());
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

void Connection::execute(const std::wstring& sql, const std::string& doing) const {
  const Handle statement(SQL_HANDLE_STMT, connection_->get());
  const std::u16string wide = toUtf16(sql);
  const SQLRETURN result = SQLExecDirectW(statement.get(), odbcText(wide), SQL_NTS);
  if (result != SQL_NO_DATA) check(result, statement, doing, secrets_);
}

}  // namespace Vexaro::Odbc
