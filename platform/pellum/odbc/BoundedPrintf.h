#pragma once
// SQLite's printf (also named format) on a read's connection, held to the
// longest text the connection makes. SQLite's own (3.40) writes a "%c" as
// many times as its precision says, one character at a time and without
// looking for an interruption (printf('%.*c', 2000000000, 'a') runs for
// seconds past any deadline), and gives NULL, without an error, where its
// text would be longer than the connection allows. The function that
// stands in for it on the connection counts the least its text can be (the
// format's own characters, each conversion's width, a "%c"'s precision, the
// texts that "%s", "%z", "%q", "%Q" and "%w" write, one for a number) and
// fails a call whose text would be longer than maxBytes with SQLITE_TOOBIG
// at once; every other call is handed to SQLite's own printf on a
// connection of its own, and NULL where that count is more than nothing
// fails with SQLITE_TOOBIG too.

struct sqlite3;

namespace Vexaro::Odbc {

// Puts the bounded printf and format on connection. Throws DatabaseFailure
// when SQLite cannot.
void boundPrintf(sqlite3* connection, int maxBytes);

}  // namespace Vexaro::Odbc
