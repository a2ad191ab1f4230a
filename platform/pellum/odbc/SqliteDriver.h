#pragma once
// What the SQLite ODBC driver is asked, and what it is never asked. Its
// connection texts may name settings that reach past the database being
// read (LoadExt loads a library, TraceFile writes a file, JournalMode
// changes the database file's form); it reads the first value given for a
// setting, reads no braces, and makes a missing database file unless
// NoCreat is set.

#include "platform/pellum/odbc/OdbcHandle.h"

#include <optional>
#include <string>
#include <vector>

namespace Vexaro::Odbc {

// Throws InvalidData when the connection text names LoadExt, TraceFile or
// JournalMode anywhere, inside braces too (the driver does not read them),
// for any driver: no other driver gives these names another meaning.
void refuseFileSettings(const std::wstring& connection);

// When one of the libraries is the SQLite driver's (libsqlite3odbc), throws
// InvalidData "The SQLite driver reads no setting '<key>': …" for a key of
// the connection text that the driver does not read (it would pass it over
// in silence): it reads DRIVER and DSN (the driver manager's), Database,
// Timeout, StepAPI, SyncPragma, NoTXN, ShortNames, LongNames, NoCreat,
// NoWCHAR, FKSupport, BigInt and JDConv (and the file settings above,
// refused first).
void refuseSettingsTheDriverDoesNotRead(const std::vector<std::wstring>& libraries,
                                        const std::wstring& connection);

// The connection text for reading: StepAPI=1 and NoCreat=1 first, so that
// the rows of a result are stepped one by one as they are fetched (else
// the driver gathers the whole result before the first fetch, past any
// row limit) and a missing database file fails the connection instead of
// being made.
std::wstring forReading(const std::wstring& connection);

// The main database file of a connection to SQLite, as the bytes of its
// path (empty for a database in memory); nothing for another database system.
std::optional<std::string> sqliteDatabaseFile(const Handle& connection,
                                              const std::vector<std::wstring>& secrets);

// The connection text for reading that opens that file read-only (a file
// URI with mode=ro, ahead of whatever database the text names).
std::wstring readOnlyFileConnection(const std::wstring& connection, const std::string& file);

// Throws FileAccess "The database file '…' does not exist." when the failed
// connection was the SQLite driver's and the file its text names is missing.
void throwWhenFileMissing(const std::wstring& connection, const Diagnostics& failure);

}  // namespace Vexaro::Odbc
