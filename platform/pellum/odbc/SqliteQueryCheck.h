#pragma once
// A query for a SQLite database, checked by SQLite's own parser before the
// ODBC driver is handed it: prepared (never run) on the database file, opened
// read-only with extension loading off, under an authorizer that allows
// reading only (SELECT, reading columns, recursive common table
// expressions) and calls of SQLite's own functions (those its
// pragma_function_list names on a connection of this library) less those
// that reach past the data read: load_extension loads code, fts3_tokenizer
// and fts5 hand out memory addresses (fts3_tokenizer also takes one to
// call), optimize writes to full-text tables, sqlite_log writes to the log.
// The driver's own functions (blob_export, blob_import) do not exist there,
// in the query or in a view it reads, so they are never reached. The query
// must be one statement with nothing but blanks after it, and its
// parameters plain "?" markers: SQLite reads "$a(…)", "@a(…)", ":a" and
// "?1" as named parameters where the driver and the text check read other
// things. The driver is handed the same text, byte for byte.
//
// The SQLite ODBC driver rewrites ODBC escapes ({fn …}, {d …} …) wherever
// it reads one, inside what SQLite reads as a comment or a quoted name too,
// and cannot be told not to (it refuses SQL_ATTR_NOSCAN), so what SQLite
// compiled would not be what was checked: a query for it may not hold "{".

#include <cstddef>
#include <string>

namespace Vexaro::Odbc {

// The number of "?" markers of the query; throws InvalidData "A query may
// only read.", "A query may not call <function>: …", "A query is one
// statement; nothing may follow it.", "A query marks its parameters with
// \"?\" alone: …", "A query for the SQLite driver may not hold \"{\": …" or
// "SQLite refuses the query: <SQLite's message>." (DatabaseFailure when the
// file cannot be opened). file is the main database file (empty for a
// database in memory, checked against an empty one).
std::size_t sqliteCheckedMarkers(const std::string& file, const std::wstring& query);

}  // namespace Vexaro::Odbc
