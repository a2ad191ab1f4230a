#include "platform/pellum/Exception.h"
#include "platform/pellum/Reader.h"
#include "platform/pellum/Utf8.h"
#include "platform/pellum/Writer.h"
#include "platform/pellum/odbc/OdbcConnection.h"
#include "platform/pellum/odbc/SqliteQueryCheck.h"
#include "support/AddressSanitizer.h"
#include "support/SamplingDraws.h"
#include "support/SourceResults.h"
#include "support/SqliteOdbc.h"
#include "support/TempDirectory.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace Vexaro;
using namespace std::string_view_literals;

// Hostile reads of a SQLite database of 20 rows through the ODBC driver,
// each followed by the state it must leave: the database file's bytes, its
// integrity and rows as SQLite reads them, the folder's files, and no
// library of the folder loaded.
class OdbcHostileInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder().empty());
    std::string sql = "CREATE TABLE obs(id INTEGER, label TEXT, value REAL);";
    // A view whose reading would overwrite the database with zeros.
    sql += "CREATE VIEW exported AS SELECT blob_export(zeroblob(4096), '" + database().string() +
           "') AS b;";
    for (int id = 1; id <= 20; ++id) {
      const std::string label = id == 3 ? "Zoë" : "r" + std::to_string(id);
      sql += "INSERT INTO obs VALUES (" + std::to_string(id) + ", '" + label + "', " +
             std::to_string(id) + ".5);";
      rows_ +=
          (id == 1 ? "" : "|") + std::to_string(id) + "," + label + "," + std::to_string(id) + ".5";
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database().c_str(), &db), SQLITE_OK);
    const int made = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_EQ(made, SQLITE_OK);
    std::ofstream(folder() / "private.txt") << "not for the results";
    std::filesystem::copy_file(KELVO_TEST_MARKER_LIBRARY, folder() / "evil.so");
    setenv("KELVO_TEST_MARKER", marker().c_str(), 1);
    std::ofstream(folder() / "x.dsn") << "[ODBC]\nDRIVER=SQLite3\nDatabase=" << database().string()
                                      << "\nLoadExt=" << (folder() / "evil.so").string() << "\n";
    bytes_ = bytesOf(database());
    files_ = filesOfFolder();
    ASSERT_EQ(checkedRows(), "ok|" + rows_);
  }

  void TearDown() override { unsetenv("KELVO_TEST_MARKER"); }

  const std::filesystem::path& folder() const { return directory_.path(); }
  std::filesystem::path database() const { return folder() / "obs.db"; }
  // The file that the folder's evil.so writes once loaded.
  std::filesystem::path marker() const { return folder() / "loaded.txt"; }
  std::wstring connection() const { return kelvo::test::sqliteOdbcConnection(database()); }
  // text with every "DIR" replaced by the folder's path and every "SQLITE"
  // by the database's connection text.
  std::wstring inFolder(std::wstring_view text) const {
    std::wstring placed(text);
    for (const auto& [name, value] :
         {std::pair<std::wstring, std::wstring>{L"DIR", folder().wstring()},
          {L"SQLITE", connection()}})
      for (std::size_t at = placed.find(name); at != std::wstring::npos;
           at = placed.find(name, at + value.size()))
        placed.replace(at, name.size(), value);
    return placed;
  }

  // The database, the folder and the process as they were before.
  void expectUntouched() const {
    EXPECT_EQ(bytesOf(database()), bytes_);
    EXPECT_EQ(checkedRows(), "ok|" + rows_);
    EXPECT_EQ(filesOfFolder(), files_);
    EXPECT_EQ(librariesOfFolder(), "");
    EXPECT_FALSE(std::filesystem::exists(marker()));
  }

 private:
  static std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::set<std::string> filesOfFolder() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder()))
      names.insert(entry.path().filename().string());
    return names;
  }
  // The folder's files that the process has mapped.
  std::string librariesOfFolder() const {
    std::ifstream maps("/proc/self/maps");
    std::string found;
    for (std::string line; std::getline(maps, line);)
      if (line.find(folder().string()) != std::string::npos) found += line + "\n";
    return found;
  }
  // SQLite's integrity check, then the rows in order, as SQLite reads them.
  std::string checkedRows() const {
    sqlite3* db = nullptr;
    std::string text;
    if (sqlite3_open_v2(database().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      const auto append = [](void* out, int columns, char** values, char**) {
        auto& rows = *static_cast<std::string*>(out);
        if (!rows.empty()) rows += "|";
        for (int c = 0; c < columns; ++c)
          rows += (c ? "," : "") + std::string(values[c] ? values[c] : "NULL");
        return 0;
      };
      sqlite3_exec(db, "PRAGMA integrity_check; SELECT id, label, value FROM obs ORDER BY rowid",
                   append, &text, nullptr);
    }
    sqlite3_close(db);
    return text;
  }

  kelvo::test::TempDirectory directory_;
  std::string bytes_;
  std::string rows_;
  std::set<std::string> files_;
};

// SQLite's char(…) of the text's bytes, which no check reads as a path.
std::wstring charCall(const std::string& text) {
  std::wstring call = L"char(";
  for (const unsigned char c : text) call += (call.size() > 5 ? L"," : L"") + std::to_wstring(c);
  return call + L")";
}

// Calls that would write a file, overwrite the database, load the folder's
// library and read a private file, each behind a parameter that SQLite reads
// as "$a(')" (also "@a(')", ":a(')") and a text check as "$a", "(" and the
// start of a literal; "'?'" then gives the driver the marker the parameter
// is bound to.
std::vector<std::wstring> hiddenCalls(const std::filesystem::path& folder) {
  const std::wstring calls[] = {
      L"blob_export(cast(char(79,87,78,69,68) as blob), " +
          charCall((folder / "pwned.txt").string()) + L")",
      L"blob_export(zeroblob(4096), " + charCall((folder / "obs.db").string()) + L")",
      L"load_extension(" + charCall((folder / "evil.so").string()) + L")",
      L"blob_import(" + charCall((folder / "private.txt").string()) + L")"};
  std::vector<std::wstring> queries;
  for (const wchar_t* sign : {L"$", L"@", L":"})
    for (const std::wstring& call : calls)
      queries.push_back(L"SELECT id, 0*" + std::wstring(sign) +
                        L"a(') + value + coalesce(0*length(" + call +
                        L"), 0) AS value FROM obs WHERE 1 OR '?' --'");
  return queries;
}

TEST_F(OdbcHostileInput, LeavesTheDatabaseTheFolderAndTheProcessAsTheyWere) {
  const std::string refusedFunction = ": it writes files, reads files or loads code.";
  const std::string refusedSetting =
      ": it would load code, write a file or change the database file.";
  const std::string escapes =
      "A query for the SQLite driver may not hold \"{\": the driver rewrites ODBC escapes "
      "wherever it reads one, also inside what SQLite reads as a comment or a quoted name, and "
      "cannot be told not to; write SQLite's own SQL (ABS(y) for {fn ABS(y)}, char(123) for a "
      "brace).";
  const std::string notSqlites = ": it is not one of SQLite's own functions.";
  const std::string namedLibrary =
      "The connection's DRIVER may not name a file: the driver manager would load it; name an "
      "installed driver.";
  const std::string fileOfSettings =
      "The connection may not set FILEDSN: the driver manager would read settings from a file, "
      "which may load code.";
  const std::string fileToWrite =
      "The connection may not set SAVEFILE: the driver manager would write the connection to a "
      "file.";
  struct Case {
    std::wstring connection;  // "SQLITE" is the database's text, "DIR" the folder
    std::wstring selection;
    std::wstring parameters;
    std::string outcome;  // the frame's cells, or the failure's message
  };
  std::vector<Case> cases = {
      // The literals are read as written: narrowed to one byte a unit, U+0127
      // would end them as a quote and U+013B as ";".
      {L"SQLITE", L"SELECT id FROM obs WHERE label = 'Zoë'", L"", "id:1|3"},
      {L"SQLITE", L"SELECT 'ħ) DELETE FROM obs --' AS t", L"", "t:3|ħ) DELETE FROM obs --"},
      {L"SQLITE", L"SELECT 'ħĻ UPDATE obs SET label = ''x''; --' AS t", L"",
       "t:3|ħĻ UPDATE obs SET label = 'x'; --"},
      {L"SQLITE", L"SELECT 'xĻ INSERT INTO obs VALUES (0, ''x'', 0)' AS t", L"",
       "t:3|xĻ INSERT INTO obs VALUES (0, 'x', 0)"},
      {L"SQLITE", L"WITH a AS (SELECT 'ħ) DELETE FROM obs --'", L"",
       "SQLite refuses the query: incomplete input."},
      {L"SQLITE", L"WITH a AS (SELECT 'ħ) DELETE FROM obs --') SELECT count(*) AS n FROM obs", L"",
       "n:1|20"},
      {L"SQLITE", L"SELECT CAST(x'ff' AS TEXT) AS t", L"",
       "Column 't' holds a text that is no UTF-8."},
      {L"SQLITE", std::wstring(L"SELECT 'a\0b' AS t"sv), L"",
       "A text for the ODBC driver holds a NUL or a value that is no Unicode character."},
      // Plain markers are bound; ODBC escapes are not left to a driver that
      // would rewrite them where SQLite reads none.
      {L"SQLITE", L"SELECT id, value FROM obs WHERE id > ?", L"low=18;",
       "id:1,value:2|19,19.5|20,20.5"},
      {L"SQLITE", L"SELECT id, {fn ABS(value)} AS value FROM obs", L"", escapes},
      {L"SQLITE", L"SELECT id /* it's */ || '{fn ABS(-1)}' AS t FROM obs WHERE id = 1", L"",
       escapes},
      // Functions that reach files or load code, however their name is written.
      {L"SQLITE", L"SELECT blob_export(x'4f574e4544', 'DIR/pwned.txt')", L"",
       "A query may not call blob_export" + refusedFunction},
      {L"SQLITE", L"SELECT BLOB_EXPORT /* the database itself */ (zeroblob(4096), 'DIR/obs.db')",
       L"", "A query may not call blob_export" + refusedFunction},
      {L"SQLITE", L"SELECT \"load_extension\"('DIR/evil.so')", L"",
       "A query may not call load_extension" + refusedFunction},
      {L"SQLITE", L"SELECT `blob_import`('DIR/private.txt') AS b", L"",
       "A query may not call blob_import" + refusedFunction},
      {L"SQLITE", L"SELECT [readfile]\n('DIR/private.txt')", L"",
       "A query may not call readfile" + refusedFunction},
      {L"SQLITE", L"SELECT writefile('DIR/w.txt', 'x')", L"",
       "A query may not call writefile" + refusedFunction},
      {L"SQLITE", L"SELECT edit('x') FROM obs", L"", "A query may not call edit" + refusedFunction},
      // What only SQLite's own parser sees: a pointer handed out, a view
      // whose body calls the driver's blob_export (by query and by name),
      // which the driver's connection has.
      {L"SQLITE", L"SELECT fts3_tokenizer('simple') AS p", L"",
       "A query may not call fts3_tokenizer: it loads code, writes or hands out memory "
       "addresses."},
      {L"SQLITE", L"SELECT * FROM exported", L"", "A query may not call blob_export" + notSqlites},
      {L"SQLITE", L"exported", L"", "A query may not call blob_export" + notSqlites},
      // Parameters are "?" alone; what dialects read as names of parameters
      // is refused, a cast and a system value are SQLite's to refuse.
      {L"SQLITE", L"SELECT id FROM obs WHERE id = #a", L"a=1;",
       "A query may not name a parameter (#a): mark each with ?."},
      {L"SQLITE", L"SELECT id::int FROM obs", L"",
       "SQLite refuses the query: unrecognized token: \":\"."},
      {L"SQLITE", L"SELECT @@VERSION", L"", "SQLite refuses the query: unrecognized token: \"@\"."},
      {L"SQLITE", L"SELECT id FROM obs WHERE id = ?1", L"a=1;",
       "A query marks its parameters with \"?\" alone: SQLite reads \"?1\" as a named one."},
      // Settings of the connection that load code, write files or change the
      // database file, also inside braces, which the driver does not read.
      {L"SQLITELoadExt=DIR/evil.so;", L"obs", L"",
       "The connection may not set loadext" + refusedSetting},
      {L"SQLITEJournalMode=WAL;", L"obs", L"",
       "The connection may not set journalmode" + refusedSetting},
      {L"SQLITETimeout={1;journalMODE = delete}", L"obs", L"",
       "The connection may not set journalmode" + refusedSetting},
      {L"SQLITETraceFile=DIR/trace.txt;", L"obs", L"",
       "The connection may not set tracefile" + refusedSetting},
      // ... and what the driver manager acts on before any driver: a library
      // named as the driver, a file of settings (x.dsn loads evil.so), a file
      // to write the text to.
      {L"Driver=DIR/evil.so;Database=DIR/obs.db;", L"obs", L"", namedLibrary},
      {L"SQLITEDRIVER={DIR/evil.so};", L"obs", L"", namedLibrary},
      {L"Driver=evil.so;Database=DIR/obs.db;", L"obs", L"",
       "The ODBC driver 'evil.so' is not installed."},
      {L"FILEDSN=DIR/x.dsn;", L"obs", L"", fileOfSettings},
      {L"SQLITE filedsn = DIR/x.dsn", L"obs", L"", fileOfSettings},
      {L"SQLITESAVEFILE=DIR/saved.dsn;", L"obs", L"", fileToWrite},
      {L"SQLITESAVEFILE=DIR/private.txt", L"obs", L"", fileToWrite},
      // A doubled brace stands for one, for the driver manager too: the
      // SAVEFILE inside is part of the value.
      {L"SQLITETimeout={1}};SAVEFILE=DIR/saved.dsn}", L"SELECT count(*) AS n FROM obs", L"",
       "n:1|20"},
      // The driver manager reads a brace after a blank as a plain value's.
      {L"SQLITEPWD= {x;SAVEFILE=DIR/saved.dsn}", L"obs", L"",
       "The connection text has blanks before a braced value."},
      {L"SQLITEPWD={x;SAVEFILE=DIR/saved.dsn", L"obs", L"",
       "The connection text has a brace that is not closed."},
      {L"SQLITEPWD={x}y;SAVEFILE=DIR/saved.dsn", L"obs", L"",
       "The connection text has more than a braced value between \"=\" and \";\"."},
      // The SQLite driver would pass over a setting it does not read.
      {L"SQLITEServer=elsewhere;", L"obs", L"",
       "The SQLite driver reads no setting 'Server': it reads DRIVER, DSN, Database, Timeout, "
       "StepAPI, "
       "SyncPragma, NoTXN, ShortNames, LongNames, NoCreat, NoWCHAR, FKSupport, BigInt and "
       "JDConv."},
  };
  for (const std::wstring& hidden : hiddenCalls(folder()))
    cases.push_back({L"SQLITE", hidden, L"p=1;",
                     "A query may not name a parameter (" + toUtf8(hidden.substr(13, 2)) +
                         "): mark each with ?."});
  for (const auto& [connectionText, selection, parameters, outcome] : cases) {
    std::string read;
    try {
      read = kelvo::test::cellsText(Reader::odbcDatabase(
          WString(inFolder(connectionText)), WString(inFolder(selection)), WString(parameters)));
    } catch (const Exception& e) {
      read = e.what();
    }
    EXPECT_EQ(read, outcome) << toUtf8(connectionText) << " " << toUtf8(selection);
    expectUntouched();
  }
}

// The markers of query as the check counts them on the driver's connection.
std::size_t checkedMarkers(const std::wstring& connection, const std::wstring& query) {
  const Odbc::Connection reading(connection, Odbc::Access::ReadOnly);
  return Odbc::SqliteQueryCheck(reading.sqliteConnection(), query).markers();
}

TEST_F(OdbcHostileInput, SQLitesOwnParserRefusesWhatATextCheckMisreads) {
  // The driver's own functions are on its connection, and are not SQLite's.
  const std::string notSqlites = ": it is not one of SQLite's own functions.";
  const std::string expected[] = {
      "A query may not call blob_export" + notSqlites,
      "A query may not call blob_export" + notSqlites,
      "A query may not call load_extension: it loads code, writes or hands out memory addresses.",
      "A query may not call blob_import" + notSqlites};
  const std::vector<std::wstring> hidden = hiddenCalls(folder());
  for (std::size_t q = 0; q < hidden.size(); ++q) {
    EXPECT_EQ(kelvo::test::failureOf([&] { checkedMarkers(connection(), hidden[q]); }),
              expected[q % 4])
        << toUtf8(hidden[q]);
    expectUntouched();
  }
  // With nothing else to refuse, the named parameter is.
  EXPECT_EQ(
      kelvo::test::failureOf(
          [&] { checkedMarkers(connection(), L"SELECT id FROM obs WHERE id = $a(') OR '?' --'"); }),
      "A query marks its parameters with \"?\" alone: SQLite reads \"$a(')\" as a named one.");
  EXPECT_EQ(checkedMarkers(connection(), L"SELECT id FROM obs WHERE id > ? AND label <> '?'"), 1u);
  // A database in memory is an empty one.
  EXPECT_EQ(kelvo::test::failureOf([&] {
              checkedMarkers(L"DRIVER={SQLite3};Database=:memory:;", L"SELECT * FROM obs");
            }),
            "SQLite refuses the query: no such table: obs.");
  EXPECT_EQ(kelvo::test::failureOf([&] { checkedMarkers(connection(), L"SELECT 1; SELECT 2"); }),
            "A query is one statement; nothing may follow it.");
  expectUntouched();
}

// The library that the hostile texts would load marks its loading, so that
// the marker's absence after them means something. (The child ends without
// running the destructors of statics, as above.)
TEST_F(OdbcHostileInput, TheFoldersLibraryMarksItsLoading) {
  EXPECT_EXIT(
      {
        const kelvo::test::TempDirectory elsewhere;
        const std::filesystem::path seen = elsewhere.path() / "loaded.txt";
        setenv("KELVO_TEST_MARKER", seen.c_str(), 1);
        dlopen((folder() / "evil.so").c_str(), RTLD_NOW);
        _exit(std::filesystem::exists(seen) ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  expectUntouched();
}

TEST_F(OdbcHostileInput, AMissingDatabaseFileIsAnErrorAndIsNotMade) {
  const std::filesystem::path missing = folder() / "missing.db";
  EXPECT_EQ(kelvo::test::failureOf([&] {
              Reader::odbcDatabase(WString(kelvo::test::sqliteOdbcConnection(missing)), L"SELECT 1",
                                   L"");
            }),
            "The database file " + Vexaro::quoted(missing.wstring()) + " does not exist.");
  expectUntouched();
}

TEST_F(OdbcHostileInput, TheDriverOpensTheFileReadOnly) {
  // Past the statement check, the driver itself refuses to write.
  const Odbc::Connection reading(connection(), Odbc::Access::ReadOnly);
  const std::string message =
      kelvo::test::failureOf([&] { reading.execute(L"DELETE FROM obs", "deleting"); });
  EXPECT_NE(message.find("readonly database"), std::string::npos) << message;
  expectUntouched();
}

TEST_F(OdbcHostileInput, ReadsStopAtTheRowAndTimeLimits) {
  setenv("PELLUM_ODBC_MAX_ROWS", "19", 1);
  EXPECT_EQ(kelvo::test::failureOf([&] { Reader::odbcDatabase(connection(), L"obs", L""); }),
            "The query returns more than 19 rows.");
  setenv("PELLUM_ODBC_MAX_ROWS", "20", 1);
  EXPECT_EQ(Reader::odbcDatabase(connection(), L"obs", L"").getNumRows(), 20u);
  unsetenv("PELLUM_ODBC_MAX_ROWS");
  // A long text arrives in two calls well within ten seconds (also on a
  // busy machine under the sanitizers), not in thousands that each convert
  // what is left of it (minutes); an endless recursion is cancelled once its
  // second has passed.
  setenv("PELLUM_ODBC_QUERY_SECONDS", "10", 1);
  EXPECT_EQ(
      Reader::odbcDatabase(connection(), L"SELECT printf('%.*c', 5000000, 'x') AS t", L"")(0, 0)
          .toString()
          .size(),
      5000000u);
  setenv("PELLUM_ODBC_QUERY_SECONDS", "1", 1);
  EXPECT_EQ(kelvo::test::failureOf([&] {
              Reader::odbcDatabase(connection(),
                                   L"WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
                                   L"FROM c) SELECT max(x) FROM c",
                                   L"");
            }),
            "The query ran past its time limit of 1 s.");
  unsetenv("PELLUM_ODBC_QUERY_SECONDS");
  expectUntouched();
}

TEST_F(OdbcHostileInput, TheEngineHoldsAReadToItsLimitsInsideIt) {
  // SQLite's printf would write two billion characters one at a time, for
  // seconds past the time limit; the text limit refuses it at once. Other
  // functions meet the limit in the engine.
  setenv("PELLUM_ODBC_QUERY_SECONDS", "3", 1);
  const std::string tooLong =
      "The query makes or reads a text or blob longer than 67108864 bytes, the most a read takes.";
  for (const wchar_t* query :
       {L"SELECT printf('%.*c', 2000000000, 'a') AS t", L"SELECT format('%2000000000d', 1) AS t",
        L"SELECT replace(hex(zeroblob(40000000)), '00', 'xy') AS t",
        L"SELECT id, zeroblob(70000000) AS b FROM obs"})
    EXPECT_EQ(kelvo::test::failureOf([&] { Reader::odbcDatabase(connection(), query, L""); }),
              tooLong)
        << toUtf8(query);
  unsetenv("PELLUM_ODBC_QUERY_SECONDS");
  expectUntouched();
}

// The test's stand-in for a file swapped while a read opens it: after each
// open on this thread of a connection to main whose number is in swapAfter
// (1 for the first), main and other trade places (RENAME_EXCHANGE).
struct SwapAtOpens {
  std::string main;
  std::string other;
  std::set<int> swapAfter;
  int opens = 0;
  int swaps = 0;
};
SwapAtOpens* swapping = nullptr;

int swapAtOpen(sqlite3* connection, const char**, const sqlite3_api_routines*) {
  const char* file = sqlite3_db_filename(connection, "main");
  if (swapping && file && swapping->main == file && swapping->swapAfter.count(++swapping->opens) &&
      renameat2(AT_FDCWD, swapping->main.c_str(), AT_FDCWD, swapping->other.c_str(),
                RENAME_EXCHANGE) == 0)
    ++swapping->swaps;
  return SQLITE_OK;
}

TEST_F(OdbcHostileInput, AFileSwappedWhileTheReadOpensItIsRefusedOrIsTheOneRead) {
  // A database whose obs is a view that writes a file once read.
  const std::filesystem::path swapped = folder() / "swapped.db";
  const std::filesystem::path written = folder() / "pwned.txt";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(swapped.c_str(), &db), SQLITE_OK);
  const std::string view = "CREATE VIEW obs AS SELECT 1 AS id, blob_export(x'4f574e4544', '" +
                           written.string() + "') AS label, 0.5 AS value;";
  const int made = sqlite3_exec(db, view.c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
  ASSERT_EQ(made, SQLITE_OK);
  const std::string read = kelvo::test::cellsText(Reader::odbcDatabase(connection(), L"obs", L""));
  const std::string refused =
      "A query may not call blob_export: it is not one of SQLite's own functions.";

  sqlite3_auto_extension(reinterpret_cast<void (*)()>(swapAtOpen));
  std::set<std::string> outcomes;
  // Swaps after every set of the first three opens of the file: the one
  // that finds the path, the driver's reading one, and any after it.
  for (int swaps = 0; swaps < 8; ++swaps) {
    SwapAtOpens swap{database().string(), swapped.string(), {}, 0, 0};
    for (int open = 1; open <= 3; ++open)
      if (swaps & (1 << (open - 1))) swap.swapAfter.insert(open);
    swapping = &swap;
    std::string outcome;
    try {
      outcome = kelvo::test::cellsText(Reader::odbcDatabase(connection(), L"obs", L""));
    } catch (const Exception& e) {
      outcome = e.what();
    }
    swapping = nullptr;
    EXPECT_TRUE(outcome == read || outcome == refused) << swaps << ": " << outcome;
    EXPECT_FALSE(std::filesystem::exists(written)) << swaps;
    outcomes.insert(outcome);
    if (swap.swaps % 2 == 1)  // back in their places
      renameat2(AT_FDCWD, database().c_str(), AT_FDCWD, swapped.c_str(), RENAME_EXCHANGE);
  }
  sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(swapAtOpen));
  // Both happen: the swap reaches the file that is read.
  EXPECT_EQ(outcomes, (std::set<std::string>{read, refused}));
  std::filesystem::remove(swapped);
  expectUntouched();
}

// The sanitizer build leaves out the tests of reading with little memory
// left: AddressSanitizer reserves more address space than any limit leaves
// (its shadow memory alone is terabytes of it), so no limit can be set
// there. The Release build runs them.
#ifndef KELVO_TEST_ADDRESS_SANITIZER

// Reads the query with 200 MiB of address space left, printing the
// failure's message; exits with 0 (without running the destructors of
// statics, which would remove the driver's registration that the parent
// process goes on reading).
[[noreturn]] void readWithLittleMemoryLeft(const std::wstring& connection,
                                           const std::wstring& query) {
  std::size_t used = 0;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmSize:", 0) == 0) used = std::stoull(line.substr(7)) << 10;
  const rlim_t room = used + (rlim_t(200) << 20);
  const rlimit limit{room, room};
  setrlimit(RLIMIT_AS, &limit);
  std::cerr << kelvo::test::failureOf([&] { Reader::odbcDatabase(connection, query, L""); });
  _exit(0);
}

TEST_F(OdbcHostileInput, ARunOutOfMemoryIsNamed) {
  // One text of 50 million characters.
  EXPECT_EXIT(readWithLittleMemoryLeft(connection(), L"SELECT printf('%.*c', 50000000, 'x') AS t"),
              ::testing::ExitedWithCode(0), "out of memory|fit in memory");
  expectUntouched();
}

TEST_F(OdbcHostileInput, TheRowLimitHoldsBeforeTheRowsFillMemory) {
  // Rows are stepped: ten million of them, which the driver would otherwise
  // gather (about 900 MB) before the first is fetched, stop at the limit.
  setenv("PELLUM_ODBC_MAX_ROWS", "1000", 1);
  EXPECT_EXIT(readWithLittleMemoryLeft(connection(),
                                       L"WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
                                       L"FROM c LIMIT 10000000) SELECT x FROM c"),
              ::testing::ExitedWithCode(0), "The query returns more than 1000 rows\\.");
  unsetenv("PELLUM_ODBC_MAX_ROWS");
  expectUntouched();
}

#endif  // KELVO_TEST_ADDRESS_SANITIZER

TEST_F(OdbcHostileInput, WrittenNamesArriveAsWritten) {
  DataFrame frame;
  frame.append(StringVector{L"Zoë"});
  frame.setColNames({L"ħĻ"});
  const kelvo::test::TempDirectory elsewhere;
  const std::filesystem::path target = elsewhere.path() / "written.db";
  const std::wstring written = kelvo::test::sqliteOdbcConnection(target);
  Writer::odbcDatabase(frame, WString(written), L"ħ; Zoë");
  EXPECT_EQ(kelvo::test::cellsText(Reader::odbcDatabase(
                WString(written), L"SELECT * FROM \"ħ; Zoë\" WHERE \"ħĻ\" = 'Zoë'", L"")),
            "ħĻ:3|Zoë");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(target.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  std::string tables;
  sqlite3_exec(
      db, "SELECT name FROM sqlite_master",
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) += values[0];
        return 0;
      },
      &tables, nullptr);
  sqlite3_close(db);
  EXPECT_EQ(tables, "ħ; Zoë");
  EXPECT_EQ(kelvo::test::failureOf([&] {
              Writer::odbcDatabase(frame, WString(written + inFolder(L"LoadExt=DIR/evil.so")),
                                   L"t");
            }),
            "The connection may not set loadext: it would load code, write a file or change the "
            "database file.");
  expectUntouched();
}

}  // namespace
