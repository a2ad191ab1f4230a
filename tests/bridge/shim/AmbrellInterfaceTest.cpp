/*
 * Exercises the shim's C functions against a small SQLite database: ids, error text, buffer rules,
 * column data, table updates and the log file. The functions share one last-error text, which each
 * test reads through the fixture's error(). A database id must come from CreateDatabase before
 * CreateQuery can use it, and a query id gives access to columns and rows. Unknown query ids
 * return -2 and failing reads on a known query -1, so the tests check both the code and the text.
 */
#include "bridge/shim/AmbrellInterface.h"

#include "support/SqliteFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Gives each test an open database and a query on its people table, which has two rows and four
// columns. Tests that need other tables write them through root.
class ShimFunctions : public ::testing::Test {
 protected:
  void SetUp() override {
    root.create("data.db",
                "CREATE TABLE people(id INTEGER PRIMARY KEY, name TEXT, score REAL, big INTEGER);"
                "INSERT INTO people VALUES (1, 'Ann', 1.5, 3000000000), (2, 'Bo\u00e9', 2.0, 4);"
                "CREATE TABLE empty(a TEXT);");
    // Ids are positive on success. The ASSERT stops the setup here, because the query below would
    // be meaningless without a database.
    database = CreateDatabase(L"data.db");
    ASSERT_GT(database, 0);
    query = CreateQuery(database, L"people");
    ASSERT_GT(query, 0);
  }
  // Runs after a failed test too, so the log is switched off here even when a test stopped before
  // doing so itself. The query goes before the database it was made from.
  void TearDown() override {
    DeleteQuery(query);
    CloseDatabase(database);
    SetLogFile(nullptr);
  }
  std::wstring error() const { return GetError(); }

  kelvo::test::SqliteDataRoot root;
  int database = 0;
  int query = 0;
};

}  // namespace

TEST_F(ShimFunctions, ReportsIdsThatNameNothing) {
  EXPECT_EQ(Query_GetRowsCount(query), 2);
  EXPECT_EQ(error(), L"");
  EXPECT_EQ(CreateDatabase(L"missing.db"), -1);
  EXPECT_EQ(error(), L"Database missing.db does not exist.");
  // A connection text is echoed in the error, but the value after Pwd= is replaced by ***.
  EXPECT_EQ(CreateDatabase(L"Data Source=missing.db;Pwd=hunter2"), -1);
  EXPECT_EQ(error(), L"Database Data Source=missing.db;Pwd=*** does not exist.");
  EXPECT_EQ(CreateDatabase(nullptr), -1);
  EXPECT_EQ(error(), L"Database  does not exist.");

  int type = 0;
  // An unknown id is answered with -2 whatever the other arguments are, including null buffers and
  // a length of -1.
  for (int result : {Query_GetRowsCount(999), Query_GetColumnsCount(999),
                     Query_GetColumnType(999, 0, &type), Query_GetColumnName(999, 0, nullptr, 0),
                     GetTableName(999, nullptr, -1), Query_GetColDataAsInts(999, 0, nullptr, 0)}) {
    EXPECT_EQ(result, -2);
    EXPECT_EQ(error(), L"Query does not exist.");
  }
  const int closed = CreateDatabase(L"data.db");
  EXPECT_EQ(CloseDatabase(closed), 1);
  // Closing an id a second time returns 0 but counts as no error, so the error text stays empty.
  EXPECT_EQ(CloseDatabase(closed), 0);
  EXPECT_EQ(error(), L"");
  EXPECT_EQ(CreateQuery(closed, L"select 1"), -2);
  EXPECT_EQ(error(), L"Dataset 'select 1'does not exist.");
  EXPECT_EQ(UpdateTable(closed, L"people", 0, 0, nullptr, nullptr, 0, nullptr, nullptr), -2);
  EXPECT_EQ(error(), L"Database does not exist.");

  const int doomed = CreateQuery(database, L"select 1");
  // DeleteQuery reports the other way round from CloseDatabase: 0 when the query was deleted, 1
  // when the id no longer names one.
  EXPECT_EQ(DeleteQuery(doomed), 0);
  EXPECT_EQ(DeleteQuery(doomed), 1);
}

TEST_F(ShimFunctions, LastErrorKeepsAtMost2047Characters) {
  SetError(std::wstring(3000, L'x').c_str());
  EXPECT_EQ(error(), std::wstring(2047, L'x'));
  EXPECT_EQ(CreateDatabase(std::wstring(3000, L'y').c_str()), -1);
  // The limit covers the whole message: "Database " takes 9 characters, which leaves 2047 - 9 =
  // 2038 for the name, and the end of the sentence is cut off.
  EXPECT_EQ(error(), L"Database " + std::wstring(2038, L'y'));
  SetError(nullptr);
  EXPECT_EQ(error(), L"");
  SetError(L"kept");
  ClearError();
  EXPECT_EQ(error(), L"");
}

TEST_F(ShimFunctions, ColumnNamesAndTableNameFollowTheBufferRules) {
  EXPECT_EQ(Query_GetColumnsCount(query), 4);
  // A null buffer asks for the length, 4 for "name", without the terminator.
  EXPECT_EQ(Query_GetColumnName(query, 1, nullptr, 0), 4);
  wchar_t name[8] = L"zzzzzzz";
  // Here the length counts the terminator: 1 has room for the terminator alone, and 5 is the
  // smallest that holds "name" whole.
  EXPECT_EQ(Query_GetColumnName(query, 1, name, 1), 0);
  EXPECT_EQ(name[0], L'\0');
  EXPECT_EQ(Query_GetColumnName(query, 1, name, 5), 0);
  EXPECT_STREQ(name, L"name");
  name[0] = L'q';
  for (int length : {0, -3}) {
    EXPECT_EQ(Query_GetColumnName(query, 1, name, length), 0);
    EXPECT_EQ(name[0], L'q');  // nothing stored
  }
  EXPECT_EQ(Query_GetColumnName(query, 4, name, 8), -1);
  EXPECT_NE(error(), L"");

  // GetTableName follows other rules: it returns the number of characters, -1 stands for the whole
  // name, and a positive length leaves out the terminator. So 3 stores "peo" plus a terminator,
  // four wide characters in all.
  EXPECT_EQ(GetTableName(query, nullptr, -1), 6);
  EXPECT_EQ(GetTableName(query, name, -1), 6);
  EXPECT_STREQ(name, L"people");
  EXPECT_EQ(GetTableName(query, name, 3), 3);
  EXPECT_STREQ(name, L"peo");
}

TEST_F(ShimFunctions, ColumnDataIsCheckedByType) {
  int type = 0;
  // In column order id, name, score, big: 8 for the integer columns, 14 for text and 11 for real.
  const int expectedTypes[] = {8, 14, 11, 8};
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(Query_GetColumnType(query, c, &type), 0);
    EXPECT_EQ(type, expectedTypes[c]);
  }
  // Three slots for two rows: the call returns the rows it stored, and the -7 in the third slot
  // shows that it wrote no further. 3000000000 also needs more than 32 bits.
  long long ints[3] = {-7, -7, -7};
  EXPECT_EQ(Query_GetColDataAsInts(query, 3, ints, 3), 2);
  EXPECT_EQ(ints[0], 3000000000LL);
  EXPECT_EQ(ints[2], -7);
  EXPECT_EQ(Query_GetColDataAsInts(query, 3, ints, -5), 0);
  EXPECT_EQ(Query_GetColDataAsInts(query, 99, ints, 0), 0);  // the column is never looked at
  EXPECT_EQ(Query_GetColDataAsInts(query, 99, ints, 1), -1);

  double doubles[2] = {};
  EXPECT_EQ(Query_GetColDataAsDouble(query, 2, doubles, 2), 2);
  EXPECT_EQ(doubles[1], 2.0);
  EXPECT_EQ(Query_GetColDataAsDouble(query, 0, doubles, 2), -1);  // integers are no doubles
  EXPECT_EQ(error(), L"Specified cast is not valid.");
  EXPECT_EQ(Query_GetColDataAsDouble(query, 2, nullptr, 2), -1);

  int lengths[2] = {};
  EXPECT_EQ(Query_GetColDataAsStringLength(query, 1, lengths, 2), 2);
  // "Boé" is 3 code points although it takes 4 bytes in UTF-8.
  EXPECT_EQ(lengths[1], 3);  // code points
  // Each slot gets 4 characters, the longest text of 3 plus its terminator, so the second slot
  // starts at offset 4.
  std::vector<wchar_t> buffer(8);
  wchar_t* slots[2] = {buffer.data(), buffer.data() + 4};
  EXPECT_EQ(Query_GetColDataAsString(query, 1, slots, 2), 2);
  EXPECT_STREQ(slots[0], L"Ann");
  EXPECT_STREQ(slots[1], L"Bo\u00e9");
  EXPECT_EQ(Query_GetColDataAsStringLength(query, 2, lengths, 1), 1);
  EXPECT_EQ(lengths[0], 3);  // "1.5"
}

// A column's values arrive all of them or none; in a real column a null is
// a missing value, NaN.
TEST_F(ShimFunctions, AColumnArrivesWholeOrNotAtAll) {
  // data.db is written again while the database is open, and the same id then finds table m.
  root.create("data.db",
              "CREATE TABLE m(x REAL, n INTEGER);"
              "INSERT INTO m VALUES (1.5, 1), (NULL, NULL), (3.5, 3);");
  const int missing = CreateQuery(database, L"m");
  ASSERT_GT(missing, 0);
  double doubles[3] = {};
  EXPECT_EQ(Query_GetColDataAsDouble(missing, 0, doubles, 3), 3);
  EXPECT_EQ(doubles[0], 1.5);
  EXPECT_TRUE(std::isnan(doubles[1]));
  EXPECT_EQ(doubles[2], 3.5);
  long long ints[3] = {-7, -7, -7};
  EXPECT_EQ(Query_GetColDataAsInts(missing, 1, ints, 3), -1);
  EXPECT_EQ(error(), L"The value is null.");
  EXPECT_EQ(ints[0], -7);  // nothing stored, the first value neither
  double asDoubles[3] = {-7, -7, -7};
  EXPECT_EQ(Query_GetColDataAsDouble(missing, 1, asDoubles, 3), -1);  // no real column
  EXPECT_EQ(asDoubles[0], -7);
  std::vector<wchar_t> buffer(8, L'?');
  // The null slot is the second one, so an untouched first buffer shows that the slots are checked
  // before any text is stored.
  wchar_t* slots[3] = {buffer.data(), nullptr, buffer.data() + 4};
  EXPECT_EQ(Query_GetColDataAsString(missing, 0, slots, 3), -1);
  EXPECT_EQ(error(), L"A text buffer is null.");
  EXPECT_EQ(buffer[0], L'?');
  DeleteQuery(missing);
}

TEST_F(ShimFunctions, UpdateTableReadsCellsByColumnType) {
  const wchar_t* columns[] = {L"id", L"big", L"name"};
  // 6 marks a 32-bit integer cell and 14 a text cell.
  const int types[] = {6, 8, 14};  // 8 is no cell type: that column stays empty
  const std::int32_t ids[] = {2, 5};
  const wchar_t* names[] = {L"Bea", nullptr};
  // The middle pointers are never read.
  const void* cells[] = {&ids[0], reinterpret_cast<const void*>(0x1), names[0],
                         &ids[1], reinterpret_cast<const void*>(0x1), names[1]};
  const wchar_t* keys[] = {L"id"};
  // Cells lie row by row, three to a row, and rows are matched on the key id: row 2 exists and is
  // updated, row 5 is new and is inserted, which makes the count 2. The untyped column big is
  // written as null, replacing the 4 it held, and a null text pointer becomes a null name.
  EXPECT_EQ(UpdateTable(database, L"people", 2, 3, columns, types, 1, keys, cells), 2);
  EXPECT_EQ(error(), L"");
  EXPECT_EQ(
      root.scalar("data.db", "select name || '/' || ifnull(big, 'null') from people where id = 2"),
      "Bea/null");
  EXPECT_EQ(root.scalar("data.db", "select ifnull(name, 'null') from people where id = 5"), "null");

  // A negative row count, a null column list and an unknown table each fail with -1.
  EXPECT_EQ(UpdateTable(database, L"people", -1, 3, columns, types, 1, keys, cells), -1);
  EXPECT_EQ(UpdateTable(database, L"people", 1, 3, nullptr, types, 1, keys, cells), -1);
  EXPECT_EQ(UpdateTable(database, L"nosuch", 1, 3, columns, types, 1, keys, cells), -1);
  EXPECT_NE(error(), L"");
}

TEST_F(ShimFunctions, LogsOnlyDatabaseOpeningAndClosing) {
  const std::string log = root.path("shim.log");
  SetLogFile(std::wstring(log.begin(), log.end()).c_str());
  const int opened = CreateDatabase(L"data.db");
  CloseDatabase(opened);
  CreateDatabase(L"Data Source=gone.db;Password=secret");
  Query_GetRowsCount(query);
  SetLogFile(nullptr);
  // Logging is off by now, so this failing call must not add to the entries counted below.
  CreateDatabase(L"gone.db");

  std::ifstream file(log);
  std::stringstream text;
  text << file.rdbuf();
  const std::string content = text.str();
  EXPECT_NE(content.find("AmbrellInterface::CreateDatabase() B\n"), std::string::npos);
  // The success entry has no line end, so the next entry follows on its line.
  EXPECT_NE(content.find("AmbrellInterface::CreateDatabase() ETime:"), std::string::npos);
  EXPECT_NE(content.find("AmbrellInterface::CloseDatabase() E\n"), std::string::npos);
  EXPECT_NE(content.find("AmbrellInterface::CreateDatabase() Database does not exist. \n"),
            std::string::npos);
  EXPECT_EQ(content.find("secret"), std::string::npos);
  EXPECT_EQ(content.find("gone"), std::string::npos);
  std::size_t entries = 0;
  for (std::size_t at = content.find("Time:"); at != std::string::npos;
       at = content.find("Time:", at + 1))
    ++entries;
  // Three logged calls, two that open and one that closes, at two entries each; reading the row
  // count adds none.
  EXPECT_EQ(entries, 6u);
}
