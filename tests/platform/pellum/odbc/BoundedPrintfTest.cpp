/*
 * Runs the same queries on two connections in memory, one with SQLite's own printf and one on
 * which boundPrintf was called, both with the same length limit. LimitedConnection::value turns a
 * query's outcome into one string, so NULL, texts, integers and errors can be compared directly.
 * Within the limit the two connections have to agree; past it the bounded one has to give an error
 * where SQLite's own gives NULL.
 */
#include "platform/pellum/odbc/BoundedPrintf.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace {

// Small enough for short queries to reach: hex(zeroblob(300)) is 600 bytes, so two of them joined
// pass it although each alone fits.
constexpr int kLimit = 1000;

// A connection in memory whose texts may be kLimit bytes long at most.
class LimitedConnection {
 public:
  // The limit belongs to the connection, so it has to be set after the open and on both kinds,
  // else the two would not be comparable.
  explicit LimitedConnection(bool bounded) {
    sqlite3_open(":memory:", &connection_);
    sqlite3_limit(connection_, SQLITE_LIMIT_LENGTH, kLimit);
    if (bounded) Vexaro::Odbc::boundPrintf(connection_, kLimit);
  }
  ~LimitedConnection() { sqlite3_close(connection_); }
  // A copy would close the same connection a second time in its destructor.
  LimitedConnection(const LimitedConnection&) = delete;
  LimitedConnection& operator=(const LimitedConnection&) = delete;

  // The first column of the query's row: "NULL", its text between quotes
  // (each NUL as \0), "integer <n>" or "error <code>".
  std::string value(const std::string& query) const {
    // A failed prepare leaves this null, so the early return has nothing to finalize.
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection_, query.c_str(), -1, &statement, nullptr) != SQLITE_OK)
      return "not prepared: " + std::string(sqlite3_errmsg(connection_));
    std::string shown;
    if (const int stepped = sqlite3_step(statement); stepped != SQLITE_ROW) {
      shown = "error " + std::to_string(sqlite3_errcode(connection_));
    } else if (sqlite3_column_type(statement, 0) == SQLITE_NULL) {
      shown = "NULL";
    } else if (sqlite3_column_type(statement, 0) == SQLITE_INTEGER) {
      shown = "integer " + std::to_string(sqlite3_column_int64(statement, 0));
    } else {
      // Floating-point results come here too, converted to text by this call. It runs before
      // sqlite3_column_bytes, which then gives the length of that converted text.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      shown = "'";
      // Counting bytes rather than stopping at a NUL keeps a text of a, NUL and b apart from a
      // plain 'a'.
      for (int b = 0; b < sqlite3_column_bytes(statement, 0); ++b)
        shown += text[b] ? std::string(1, text[b]) : std::string("\\0");
      shown += "'";
    }
    sqlite3_finalize(statement);
    return shown;
  }

 private:
  sqlite3* connection_ = nullptr;
};

TEST(BoundedPrintf, GivesWhatSQLitesOwnPrintfGivesWithinTheLimit) {
  const LimitedConnection own(false);
  const LimitedConnection bounded(true);
  // The row with %.500c and %.499c makes 999 bytes, one below kLimit.
  const char* queries[] = {
      "SELECT printf('%d|%5d|%-5d|%05d|%+d|% d', 42, 42, 42, 42, 42, 42)",
      "SELECT printf('%.3f %e %g %x %X %o %,d %lld', 3.14159, 2.5, 0.1, 255, 255, 8, 1234567, "
      "5000000000)",
      "SELECT printf('%s|%.2s|%!.2s|%10s|%-10s|%!5s|', 'Zoë', 'Zoë', 'Zoë', 'Zoë', 'Zoë', 'ë')",
      "SELECT printf('%q %Q %Q %w %z', 'it''s', NULL, 'x', 'a\"b', 'z')",
      "SELECT printf('%c|%.3c|%5c|%-3c|%.0c|%c', 'Zoë', 'ë', 'x', 'y', 'w', NULL)",
      "SELECT printf('%*d|%-*d|%.*f|%*.*s|%.*c', 5, 42, 5, 42, 2, 3.14159, 6, 2, 'abcdef', -3, "
      "'a')",
      "SELECT printf('%*c|%.*c', -2147483648, 'a', -2147483648, 'b')",
      "SELECT printf('100%% %5%|%n|%5n|%s|', 'no argument left for the last')",
      "SELECT printf('%s %s', x'610062', 12.5)",
      "SELECT printf('ab%')",
      "SELECT printf('a%y%s', 'b')",
      "SELECT printf('%5-d', 1)",
      "SELECT printf('%lld %ld %l', 1, 2)",
      "SELECT printf('%.500c%.499c', 'a', 'b')",
      "SELECT printf(NULL, 1)",
      "SELECT printf()",
      "SELECT printf(12)",
      "SELECT format('%s-%d', 'f', 7)",
      "SELECT printf('%s', 'a' || char(0) || 'b')",
      "SELECT printf('')",
      "SELECT printf('%y')",
      "SELECT printf('%s', '')",
  };
  for (const char* query : queries) {
    EXPECT_EQ(bounded.value(query), own.value(query)) << query;
    // Two equal errors would satisfy the comparison above, so the result must also not begin with
    // "error". A text result begins with a quote and cannot be mistaken for one.
    EXPECT_NE(own.value(query).rfind("error", 0), 0u) << query;
  }
}

TEST(BoundedPrintf, FailsAtOnceWhereItsTextWouldPassTheLimit) {
  const LimitedConnection own(false);
  const LimitedConnection bounded(true);
  // SQLite's own printf gives NULL where it passes the limit (and runs for
  // seconds over a precision of two billion).
  EXPECT_EQ(own.value("SELECT printf('%.*c', 1001, 'a')"), "NULL");
  EXPECT_EQ(own.value("SELECT printf('%s%s', hex(zeroblob(300)), hex(zeroblob(300)))"), "NULL");
  const std::string tooBig = "error " + std::to_string(SQLITE_TOOBIG);
  // In the last row the hex text takes 900 bytes and 1.0 with 200 decimals takes 202, which makes
  // the 1102.
  const char* queries[] = {
      "SELECT printf('%.*c', 2000000000, 'a')",
      "SELECT printf('%.*c', 1001, 'a')",
      "SELECT printf('%2000000000d', 1)",
      "SELECT printf('%*d', 1001, 1)",
      "SELECT printf('%s%s', hex(zeroblob(300)), hex(zeroblob(300)))",
      "SELECT format('%.1001c', 'a')",
      // Counted at least 901 bytes, written 1102: SQLite's NULL is refused
      // too.
      "SELECT printf('%s%.*f', hex(zeroblob(450)), 200, 1.0)",
  };
  for (const char* query : queries) EXPECT_EQ(bounded.value(query), tooBig) << query;
}

}  // namespace
