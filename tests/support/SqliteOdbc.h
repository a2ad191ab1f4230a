#pragma once
// Debian's SQLite ODBC driver, registered as "SQLite3" in an odbcinst.ini
// of the test program's own ($ODBCSYSINI, with an empty odbc.ini beside
// it), so that tests run real ODBC on every machine that has the package.

#include <filesystem>
#include <string>

namespace kelvo::test {

// The ODBC connection text of the SQLite database file at path (which the
// writers make when absent, the readers never).
std::wstring sqliteOdbcConnection(const std::filesystem::path& database);

}  // namespace kelvo::test
