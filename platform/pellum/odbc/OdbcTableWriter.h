#pragma once
// Writes a frame as a table through an ODBC connection: the table is made
// with one column per frame column (INTEGER, DOUBLE PRECISION, or NATIONAL
// CHARACTER VARYING as long as the column's longest text, the standard
// names that SQL Server, Oracle and SQLite all take), replacing a table of the
// same name, and filled row by row with bound values (empty elements and
// NaN as NULL), all in one transaction where the database offers them: on
// failure the former table stays.

#include "platform/pellum/DataFrame.h"
#include "platform/pellum/odbc/OdbcConnection.h"

#include <string>

namespace Vexaro::Odbc {

void writeTable(const DataFrame& frame, const std::wstring& connection, const std::wstring& table,
                Author author);

// The table the writers without a table name write: the frame's name, or
// "dataFrame" for a frame without one.
std::wstring defaultTableName(const DataFrame& frame);

}  // namespace Vexaro::Odbc
