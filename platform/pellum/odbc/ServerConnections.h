#pragma once
// The ODBC connection texts of the SQL Server and Oracle readers and
// writers, composed from their settings. The driver is a setting of the
// machine: the environment variable PELLUM_MSSQL_ODBC_DRIVER names the SQL
// Server driver ("FreeTDS", as Debian's tdsodbc registers it, when unset),
// PELLUM_ORACLE_ODBC_DRIVER the Oracle driver ("Oracle 21 ODBC driver", as
// Oracle's Instant Client registers it, when unset). Values are written as
// ConnectionText.h's attribute writes them, so no setting can add an
// attribute of its own.

#include <string>

namespace Vexaro::Odbc {

// SERVER, DATABASE, then Trusted_Connection=Yes when trusted, else UID and PWD.
std::wstring sqlServerConnection(const std::wstring& server, const std::wstring& database,
                                 bool trusted, const std::wstring& userId,
                                 const std::wstring& password);

// DBQ server/database (server alone when database is empty), UID and PWD.
std::wstring oracleConnection(const std::wstring& server, const std::wstring& database,
                              const std::wstring& userId, const std::wstring& password);

}  // namespace Vexaro::Odbc
