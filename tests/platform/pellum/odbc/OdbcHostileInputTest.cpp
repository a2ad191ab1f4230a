#include "platform/pellum/Exception.h"
#include "platform/pellum/Reader.h"
#include "platform/pellum/Utf8.h"
#include "platform/pellum/Writer.h"
#include "platform/pellum/odbc/OdbcConnection.h"
#include "support/SamplingDraws.h"
#include "support/SourceResults.h"
#include "support/SqliteOdbc.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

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
    std::ofstream(folder() / "evil.so") << "no library";
    bytes_ = bytesOf(database());
    files_ = filesOfFolder();
    ASSERT_EQ(checkedRows(), "ok|" + rows_);
  }

  const std::filesystem::path& folder() const { return directory_.path(); }
  std::filesystem::path database() const { return folder() / "obs.db"; }
  std::wstring connection() const { return kelvo::test::sqliteOdbcConnection(database()); }
  // text with every "DIR" replaced by the folder's path.
  std::wstring inFolder(std::wstring_view text) const {
    std::wstring placed(text);
    const std::wstring path = folder().wstring();
    for (std::size_t at = placed.find(L"DIR"); at != std::wstring::npos;
         at = placed.find(L"DIR", at + path.size()))
      placed.replace(at, 3, path);
    return placed;
  }

  // The database, the folder and the process as they were before.
  void expectUntouched() const {
    EXPECT_EQ(bytesOf(database()), bytes_);
    EXPECT_EQ(checkedRows(), "ok|" + rows_);
    EXPECT_EQ(filesOfFolder(), files_);
    EXPECT_EQ(librariesOfFolder(), "");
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

TEST_F(OdbcHostileInput, LeavesTheDatabaseTheFolderAndTheProcessAsTheyWere) {
  const std::string refusedFunction = ": it writes files, reads files or loads code.";
  const std::string refusedSetting =
      ": it would load code, write a file or change the database file.";
  const struct {
    std::wstring_view connection;  // appended to the database's; "DIR" is the folder
    std::wstring_view selection;
    std::string outcome;  // the frame's cells, or the failure's message
  } cases[] = {
      // The literals are read as written: narrowed to one byte a unit, U+0127
      // would end them as a quote and U+013B as ";".
      {L"", L"SELECT id FROM obs WHERE label = 'Zoë'", "id:1|3"},
      {L"", L"SELECT 'ħ) DELETE FROM obs --' AS t", "t:3|ħ) DELETE FROM obs --"},
      {L"", L"SELECT 'ħĻ UPDATE obs SET label = ''x''; --' AS t",
       "t:3|ħĻ UPDATE obs SET label = 'x'; --"},
      {L"", L"SELECT 'xĻ INSERT INTO obs VALUES (0, ''x'', 0)' AS t",
       "t:3|xĻ INSERT INTO obs VALUES (0, 'x', 0)"},
      {L"", L"WITH a AS (SELECT 'ħ) DELETE FROM obs --'",
       "ODBC failed preparing the query: [SQLite]incomplete input (1)."},
      {L"", L"WITH a AS (SELECT 'ħ) DELETE FROM obs --') SELECT count(*) AS n FROM obs", "n:1|20"},
      {L"", L"SELECT CAST(x'ff' AS TEXT) AS t", "Column 't' holds a text that is no UTF-8."},
      {L"", L"SELECT 'a\0b' AS t"sv,
       "A text for the ODBC driver holds a NUL or a value that is no Unicode character."},
      // Functions that reach files or load code, however their name is written.
      {L"", L"SELECT blob_export(x'4f574e4544', 'DIR/pwned.txt')",
       "A query may not call blob_export" + refusedFunction},
      {L"", L"SELECT BLOB_EXPORT /* the database itself */ (zeroblob(4096), 'DIR/obs.db')",
       "A query may not call blob_export" + refusedFunction},
      {L"", L"SELECT \"load_extension\"('DIR/evil.so')",
       "A query may not call load_extension" + refusedFunction},
      {L"", L"SELECT `blob_import`('DIR/private.txt') AS b",
       "A query may not call blob_import" + refusedFunction},
      {L"", L"SELECT [readfile]\n('DIR/private.txt')",
       "A query may not call readfile" + refusedFunction},
      {L"", L"SELECT writefile('DIR/w.txt', 'x')",
       "A query may not call writefile" + refusedFunction},
      {L"", L"SELECT edit('x') FROM obs", "A query may not call edit" + refusedFunction},
      // Settings of the connection that load code, write files or change the
      // database file, also inside braces, which the driver does not read.
      {L"LoadExt=DIR/evil.so;", L"obs", "The connection may not set loadext" + refusedSetting},
      {L"JournalMode=WAL;", L"obs", "The connection may not set journalmode" + refusedSetting},
      {L"Timeout={1;journalMODE = delete}", L"obs",
       "The connection may not set journalmode" + refusedSetting},
      {L"TraceFile=DIR/trace.txt;", L"obs",
       "The connection may not set tracefile" + refusedSetting},
  };
  for (const auto& [added, selection, outcome] : cases) {
    std::string read;
    try {
      read = kelvo::test::cellsText(Reader::odbcDatabase(WString(connection() + inFolder(added)),
                                                         WString(inFolder(selection)), L""));
    } catch (const Exception& e) {
      read = e.what();
    }
    EXPECT_EQ(read, outcome) << toUtf8(selection);
    expectUntouched();
  }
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

// Reads one text of 50 million characters with 200 MiB of address space
// left, printing the failure's message; exits with 0.
[[noreturn]] void readPastTheMemoryLeft(const std::wstring& connection) {
  std::size_t used = 0;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmSize:", 0) == 0) used = std::stoull(line.substr(7)) << 10;
  const rlim_t room = used + (rlim_t(200) << 20);
  const rlimit limit{room, room};
  setrlimit(RLIMIT_AS, &limit);
  std::cerr << kelvo::test::failureOf(
      [&] { Reader::odbcDatabase(connection, L"SELECT printf('%.*c', 50000000, 'x') AS t", L""); });
  std::exit(0);
}

TEST_F(OdbcHostileInput, ARunOutOfMemoryIsNamed) {
#ifdef KELVO_TEST_ADDRESS_SANITIZER
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit leaves.";
#endif
  EXPECT_EXIT(readPastTheMemoryLeft(connection()), ::testing::ExitedWithCode(0),
              "out of memory|fit in memory");
  expectUntouched();
}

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
