/*
 * Reads and writes a small SQLite database through the ODBC readers and writers. The fixture makes
 * the file with SQLite's own API, then keeps only the connection text, so the tests reach the data
 * through the driver. Results are compared as text: cellsText flattens a frame, and a failure is
 * represented by its message. The tests cover what a selection may be and how parameters are
 * bound, which statements are refused, whether written frames read back equal, and how the server
 * readers name a missing driver without showing the password.
 */
#include "platform/pellum/Exception.h"
#include "platform/pellum/Reader.h"
#include "platform/pellum/Utf8.h"
#include "platform/pellum/Writer.h"
#include "support/SourceResults.h"
#include "support/SqliteOdbc.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cmath>
#include <string>

namespace {

using namespace Vexaro;
using kelvo::test::cellsText;
using kelvo::test::failureOf;

class OdbcDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    // Kept and checked only after the close, because a failing ASSERT returns from SetUp at once
    // and would leave the database open.
    const int result = sqlite3_exec(
        db,
        "CREATE TABLE people(id INTEGER, name TEXT, score REAL);"
        "INSERT INTO people VALUES (1, 'Ann', 2.5), (2, 'Bob', NULL), (3, 'Zoë', 4.25);"
        "CREATE TABLE mixed(n INTEGER); INSERT INTO mixed VALUES (1), (2.5), (5000000000);",
        nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_EQ(result, SQLITE_OK);
    connection_ = kelvo::test::sqliteOdbcConnection(file());
  }
  std::filesystem::path file() const { return directory_.path() / "people.db"; }
  WString connection() const { return WString(connection_); }
  // Gives a failure's message in place of the cells, so a query that throws an Exception shows up
  // as a mismatch in its own row and the rows after it still run.
  std::string frameOrFailure(const wchar_t* selection, const wchar_t* parameters) const {
    try {
      return cellsText(Reader::odbcDatabase(connection(), selection, parameters));
    } catch (const Exception& e) {
      return e.what();
    }
  }
  // Counts the rows through a fresh read, to show after refused statements that the table still
  // has its three.
  std::size_t peopleRows() const {
    return Reader::odbcDatabase(connection(), L"people", L"").getNumRows();
  }

 private:
  kelvo::test::TempDirectory directory_;
  std::wstring connection_;
};

TEST_F(OdbcDatabase, ReadsTablesAndQueriesWithBoundParameters) {
  const struct {
    const wchar_t* selection;
    // Values go to the markers in the order written, one name=value; for each: low=1;high=3;
    // leaves only id 2, Bob. The names need not occur in the query, and a table read by name
    // accepts a parameter it has no use for.
    const wchar_t* parameters;
    // Each column is shown as name:type, where 1 is integer, 2 floating point and 3 text, then the
    // rows follow, each after a "|". Bob's NULL score is an empty cell, and the single 2.5 in
    // mixed makes its whole column type 2.
    const char* expected;
  } cases[] = {
      {L"people", L"", "id:1,name:3,score:2|1,Ann,2.5|2,Bob,|3,Zoë,4.25"},
      {L"main.people", L"unused=1;", "id:1,name:3,score:2|1,Ann,2.5|2,Bob,|3,Zoë,4.25"},
      // SQLite keeps what it is given in a column declared INTEGER.
      {L"mixed", L"", "n:2|1|2.5|5e+09"},
      {L"SELECT name FROM people WHERE id > ? AND id < ? ORDER BY id", L"low=1;high=3;",
       "name:3|Bob"},
      {L"  select id from people where name = ? ;  ", L"n=Zoë;", "id:1|3"},
      {L"WITH t AS (SELECT id FROM people) SELECT count(*) AS n FROM t", L"", "n:1|3"},
      // Expressions, which SQLite declares no type for, are typed by their
      // first values.
      {L"SELECT score * 2 AS s, name || '!' AS t, id + 0 AS i FROM people WHERE id <> 2", L"",
       "s:2,t:3,i:1|5,Ann!,1|8.5,Zoë!,3"},
      // Quotes and comments hide what would otherwise end or change the statement.
      {L"SELECT id FROM people WHERE name = 'x; DELETE' -- ; DROP TABLE people", L"", "id:1"},
      {L"SELECT \"update\" FROM (SELECT 7 AS \"update\") /* INSERT */", L"", "update:1|7"},
      // A value is bound, never spliced: this one matches no name.
      {L"SELECT id FROM people WHERE name = ?", L"n=Ann' OR '1'='1;", "id:1"},
  };
  for (const auto& [selection, parameters, expected] : cases)
    EXPECT_EQ(frameOrFailure(selection, parameters), expected) << toUtf8(selection);
}

TEST_F(OdbcDatabase, RefusesWhatIsNotOneReadingStatement) {
  const struct {
    const wchar_t* selection;
    const wchar_t* parameters;
    const char* message;
  } cases[] = {
      {L"DELETE FROM people", L"", "A query may only read."},
      {L"WITH t AS (SELECT 1) DELETE FROM people", L"", "A query may only read."},
      {L"SELECT * INTO copy FROM people", L"", "A query may only read."},
      {L"SELECT 1; DELETE FROM people", L"", "A query is one statement; nothing may follow it."},
      {L"SELECT 1;;", L"", "A query is one statement; nothing may follow it."},
      {L"SELECT 'open", L"", "The query has a quote that is not closed."},
      {L"SELECT 1 /* open", L"", "The query has a comment that is not closed."},
      {L"", L"", "The selection names no table and holds no query."},
      {L"SELECT id FROM people WHERE id = ? OR id = ?", L"a=1;",
       "The query has 2 parameter markers but 1 parameters are given."},
      {L"SELECT id FROM people WHERE id = ?", L"a", "The parameter 'a' is not written name=value."},
  };
  for (const auto& refused : cases)
    EXPECT_EQ(failureOf([&] {
                Reader::odbcDatabase(connection(), refused.selection, refused.parameters);
              }),
              refused.message)
        << toUtf8(refused.selection);
  // Only SQLite's part of this message is compared; the words around it are left open.
  EXPECT_NE(
      failureOf([&] { Reader::odbcDatabase(connection(), L"nosuch", L""); }).find("no such table"),
      std::string::npos);
  // The refused texts include deletions, so the count shows that none of them was run.
  EXPECT_EQ(peopleRows(), 3u);
}

TEST_F(OdbcDatabase, WrittenFramesReadBackEqual) {
  // The columns hold what is easily lost on the way: a negative number, NaN, a very large
  // magnitude, both kinds of quotes, an empty text and characters outside ASCII. Two of the names
  // need quoting as well.
  DataFrame frame(L"scores");
  frame.append(IntVector{4, -7, 0});
  frame.append(Vector{1.5, std::nan(""), -2e300});
  frame.append(StringVector{L"it's \"quoted\"", L"", L"日本"});
  frame.setColNames({L"n", L"x y", L"te\"xt"});
  // The table's name holds quotes itself, so the query below has to double them: odd "table"
  // becomes "odd ""table""".
  Writer::odbcDatabase(frame, connection(), L"odd \"table\"");
  // cellsText shows the NULL and the empty text alike, which is why the second row ends in two
  // bare commas.
  const DataFrame read =
      Reader::odbcDatabase(connection(), L"SELECT * FROM \"odd \"\"table\"\"\"", L"");
  // NaN is written as NULL, which reads back as an empty element.
  EXPECT_EQ(cellsText(read), "n:1,x y:2,te\"xt:3|4,1.5,it's \"quoted\"|-7,,|0,-2e+300,日本");

  // A table of the same name is replaced; the two-text form writes the
  // frame's name, else dataFrame.
  Writer::odbcDatabase(frame(Util::all, StringVector{L"n"}), connection(), L"people");
  // One column is left of the former three, so the old table was dropped rather than added to.
  EXPECT_EQ(cellsText(Reader::odbcDatabase(connection(), L"people", L"")), "n:1|4|-7|0");
  Writer::odbcDatabase(frame, connection());
  EXPECT_EQ(Reader::odbcDatabase(connection(), L"scores", L"").getNumRows(), 3u);
  DataFrame unnamed;
  unnamed.append(IntVector{1});
  Writer::odbcDatabase(unnamed, connection());
  // A column without a name is read back as Col1.
  EXPECT_EQ(cellsText(Reader::odbcDatabase(connection(), L"dataFrame", L"")), "Col1:1|1");
  EXPECT_EQ(failureOf([&] { Writer::odbcDatabase(DataFrame(), connection(), L"t"); }),
            "Table 't' cannot be made from a frame without columns.");
}

TEST_F(OdbcDatabase, ServerReadersComposeTheirDriversConnection) {
  // The SQL Server reader with the SQLite driver as its setting reaches the
  // database file named as its database.
  setenv("PELLUM_MSSQL_ODBC_DRIVER", "SQLite3", 1);
  EXPECT_EQ(cellsText(Reader::msSQLDatabase(L"host", WString(file().wstring()), false, L"sa",
                                            L"secret", L"SELECT 1 AS one", L"")),
            "one:1|1");
  // Has to come before the calls below, which expect the default driver name 'FreeTDS' in their
  // messages.
  unsetenv("PELLUM_MSSQL_ODBC_DRIVER");
  // The calls are stored as functions so that each one throws inside failureOf and not while the
  // table is built. They rely on none of these drivers and data sources being installed on the
  // machine.
  const std::pair<const char*, std::function<void()>> missing[] = {
      {"'FreeTDS'",
       [] { Reader::msSQLDatabase(L"srv", L"db", false, L"sa", L"secret", L"t", L""); }},
      {"'FreeTDS'",
       [] {
         Writer::msSQLDatabase(DataFrame().append(IntVector{1}), L"srv", L"db", true, L"",
                               L"secret");
       }},
      {"'Oracle 21 ODBC driver'",
       [] { Reader::oracleDatabase(L"srv", L"db", L"scott", L"secret", L"t", L""); }},
      {"'NoSuchDriver'",
       [] { Reader::odbcDatabase(L"DRIVER={NoSuchDriver};PWD=secret;", L"t", L""); }},
      {"'nosuch'", [] { Reader::odbcDatabase(L"DSN=nosuch;PWD={secret};", L"t", L""); }},
  };
  for (const auto& [named, call] : missing) {
    const std::string message = failureOf(call);
    // The quoted name and " is not " are looked for together, so the message has to say which
    // driver or data source is missing.
    EXPECT_NE(message.find(std::string(named) + " is not "), std::string::npos) << message;
    // Every call passes "secret" as its password, whether as an argument or inside the connection
    // text, plain or braced, so the word must not turn up in any message.
    EXPECT_EQ(message.find("secret"), std::string::npos) << message;
  }
}

}  // namespace
