#pragma once
// What a database reader runs for a selection. A selection of one word (no
// blank, quote, bracket, parenthesis, ";" or comment) names a table, read
// whole through its quoted name. Any other selection is a query that must
// only read: one statement that begins with SELECT or WITH, holds none of
// the words that write (INSERT, UPDATE, DELETE, MERGE, INTO, CREATE, DROP,
// ALTER, TRUNCATE, GRANT, REVOKE, EXEC, EXECUTE, CALL, ATTACH, DETACH,
// PRAGMA) outside quotes and comments, calls none of the functions that
// write files, read files or load code (blob_export, blob_import,
// load_extension, writefile, readfile, edit; also by a quoted name, which
// SQLite takes for a function's), and is followed by nothing but an
// optional ";". Parameters are never spliced into it: they fill its "?"
// markers (see OdbcFrameReader.cpp); a name that SQL dialects read as a
// parameter ($a, @a, :a, #a, $1) is refused, since the database could read
// it, and what follows it, otherwise than this check does. "@@name" (a
// system value, as @@VERSION) is a word and "::" (a cast, as x::int) a mark:
// both go to the driver. The check reads the text as the driver receives it
// (see OdbcConnection.h). It trails each database's own reading of SQL: a
// query for SQLite is also prepared by SQLite (see SqliteQueryCheck.h); for
// other databases a read-only login is the database's own guard.

#include <string>

namespace Vexaro::Odbc {

// The table name of a one-word selection, else empty.
std::wstring selectedTable(const std::wstring& selection);

// The query without its final ";" and trailing comments; throws InvalidData "A query may only
// read.", "A query may not call <function>: it writes files, reads files or
// loads code.", "A query may not name a parameter (<name>): mark each with ?."
// or "A query is one statement; nothing may follow it." (or one
// that names an unclosed quote or comment, or an empty selection).
std::wstring readOnlyQuery(const std::wstring& selection);

}  // namespace Vexaro::Odbc
