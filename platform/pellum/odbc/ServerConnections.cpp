/*
 * Composes connection texts for SQL Server and Oracle by joining attributes, each escaped by
 * attribute from ConnectionText.h. The driver name comes from the environment at every call, so a
 * changed variable counts from the next connection on.
 */
#include "platform/pellum/odbc/ServerConnections.h"

#include "platform/pellum/Utf8.h"
#include "platform/pellum/odbc/ConnectionText.h"

#include <cstdlib>

namespace Vexaro::Odbc {
namespace {

// Gives the fallback when the variable is unset, empty or not valid UTF-8, so a bad value is
// passed over without an error.
std::wstring driverSetting(const char* variable, const wchar_t* fallback) {
  const char* value = std::getenv(variable);
  std::wstring name;
  if (!value || !*value || !decodeUtf8(value, name)) return fallback;
  return name;
}

std::wstring login(const std::wstring& userId, const std::wstring& password) {
  return attribute(L"UID", userId) + attribute(L"PWD", password);
}

}  // namespace

std::wstring sqlServerConnection(const std::wstring& server, const std::wstring& database,
                                 bool trusted, const std::wstring& userId,
                                 const std::wstring& password) {
  return attribute(L"DRIVER", driverSetting("PELLUM_MSSQL_ODBC_DRIVER", L"FreeTDS")) +
         attribute(L"SERVER", server) + attribute(L"DATABASE", database) +
         (trusted ? L"Trusted_Connection=Yes;" : login(userId, password));
}

std::wstring oracleConnection(const std::wstring& server, const std::wstring& database,
                              const std::wstring& userId, const std::wstring& password) {
  // Server "db1" with database "sales" gives the DBQ value db1/sales; without a database it is
  // db1.
  return attribute(L"DRIVER",
                   driverSetting("PELLUM_ORACLE_ODBC_DRIVER", L"Oracle 21 ODBC driver")) +
         attribute(L"DBQ", database.empty() ? server : server + L"/" + database) +
         login(userId, password);
}

}  // namespace Vexaro::Odbc
