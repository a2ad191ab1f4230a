/*
 * Tests for a table store on top of SQLite, in memory, in a file, and saved from one to the other.
 * Most of them create tables from small frames whose ids depend on a starting number, then read
 * them back, so that the number tells which write a table came from. Odd names, replacement,
 * batches and failed writes are all tried this way. Where the stored form matters, the test closes
 * and reopens the file or reads it with plain sqlite3 calls.
 */
#include "InputFiles.h"
#include "platform/pellum/IDatabase.h"
#include "platform/pellum/Utf8.h"
#include "support/BoundedChild.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace Vexaro;
using Database::IDatabase;
using pellum::test::InputFiles;

namespace {

// Builds three rows of values that are easily damaged on the way: a flagged gap, a NaN, a very
// large negative number, a quote in a column name, a non-ASCII letter and a text that looks like
// SQL. stageFrame(100) has the ids 100 and 101 and then a gap, whose 0 is only a placeholder.
DataFrame stageFrame(std::int32_t firstId) {
  DataFrame frame;
  frame.append(DataFrameColumn(L"id", IntVector{firstId, firstId + 1, 0}, {false, false, true}));
  frame.append(
      DataFrameColumn(L"score", Vector{0.25, std::numeric_limits<double>::quiet_NaN(), -1e300}));
  frame.append(
      DataFrameColumn(L"label \"q\"", StringVector{L"a", L"caf\u00e9", L"'; DROP TABLE x; --"}));
  return frame;
}

// Counterpart of stageFrame, called with the same starting number. The number is checked in row 1
// as firstId + 1, so 100 expects 101 there. The type codes used are 0 for an empty cell, 1 for
// integers and 2 for reals; 3 stands for text in later tests. A wrong row count ends only this
// helper, before cells are read that may not exist.
void expectStageFrame(const DataFrame& frame, std::int32_t firstId) {
  ASSERT_EQ(frame.getNumRows(), 3u);
  EXPECT_EQ(frame.getColNames(), (StringVector{L"id", L"score", L"label \"q\""}));
  EXPECT_EQ(frame.getTypeCode(0), 1);
  EXPECT_EQ(frame(1, 0).toInt(), firstId + 1);
  EXPECT_EQ(frame(2, 0).getTypeCode(), 0);
  EXPECT_EQ(frame.getTypeCode(1), 2);
  EXPECT_EQ(frame(0, 1).toDouble(), 0.25);
  EXPECT_TRUE(std::isnan(frame(1, 1).toDouble()));  // NaN is kept as NULL
  EXPECT_EQ(frame(2, 1).toDouble(), -1e300);
  EXPECT_EQ(frame(1, 2).toString(), L"caf\u00e9");
  EXPECT_EQ(frame(2, 2).toString(), L"'; DROP TABLE x; --");
}

// Joins a stem and a number: "kept" and 49 give "kept49".
std::wstring numbered(const wchar_t* stem, int i) { return stem + std::to_wstring(i); }

// Texts that read as numbers, whole numbers in a number column, a negative
// zero: what the database's column types could change.
DataFrame numberLikeFrame() {
  DataFrame frame;
  frame.append(DataFrameColumn(L"t", StringVector{L"7", L"2.50", L""}));
  // 1e-310 is smaller than the smallest normal double, about 2.2e-308, and so shows whether tiny
  // values survive storage.
  frame.append(DataFrameColumn(L"n", Vector{2, -0.0, 1e-310}));
  return frame;
}

// Every row of the schema and of every table of a database file, each value
// written with its SQLite type, and its application id.
std::vector<std::string> fileContents(const WString& path) {
  sqlite3* db = nullptr;
  std::vector<std::string> lines;
  // EXPECT is used throughout because the ASSERT macros return without a value and do not compile
  // in a function that returns one.
  EXPECT_EQ(sqlite3_open_v2(toUtf8(path).c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  // Runs one query and gives one string per row, made of type, colon, text and bar for each
  // column. A NULL has no text and is written as an empty one; its type keeps it apart from an
  // empty string.
  const auto rows = [&](const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
    std::vector<std::string> read;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      std::string line;
      for (int c = 0; c < sqlite3_column_count(statement); ++c) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
        line += std::to_string(sqlite3_column_type(statement, c)) + ":" + (text ? text : "") + "|";
      }
      read.push_back(line);
    }
    sqlite3_finalize(statement);
    return read;
  };
  // Ordering by rowid makes the order of the schema entries part of the comparison, so two files
  // with the same tables made in a different order do not match.
  const std::vector<std::string> schema =
      rows("SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY rowid");
  lines = rows("PRAGMA application_id");
  lines.insert(lines.end(), schema.begin(), schema.end());
  // Each schema entry is read as a table, so this works only for files without indexes: selecting
  // from an index fails to prepare.
  for (const std::string& name : rows("SELECT name FROM sqlite_schema ORDER BY rowid")) {
    // Cuts off the type, the colon and the closing bar: "3:Stage1|" has 9 characters, and 6 of
    // them from position 2 give "Stage1".
    const std::string table = name.substr(2, name.size() - 3);  // "3:name|"
    for (const std::string& row : rows("SELECT * FROM \"" + table + "\" ORDER BY rowid"))
      lines.push_back(table + ": " + row);
  }
  sqlite3_close(db);
  return lines;
}

}  // namespace

TEST(IDatabase, TablesWithDottedNamesAreKeptApart) {
  IDatabase database;
  EXPECT_FALSE(database.isOpen());
  database.openMixed();
  ASSERT_TRUE(database.isOpen());
  // One name is the beginning of the other, and the ids start at 1 and at 100, so reading the
  // wrong table would show at once.
  database.create(L"Stage1", stageFrame(1), false);
  database.create(L"Stage1.Predictions", stageFrame(100), false);
  EXPECT_EQ(database.getTables(), (StringVector{L"Stage1", L"Stage1.Predictions"}));
  EXPECT_TRUE(database.tableExists(L"Stage1"));
  EXPECT_TRUE(database.tableExists(L"Stage1.Predictions"));
  // A name has to match as a whole: neither a longer dotted name nor the shorter "Stage" finds a
  // table.
  EXPECT_FALSE(database.tableExists(L"Stage1.statistics"));
  EXPECT_FALSE(database.tableExists(L"Stage"));
  const DataFrame stage = database.readDataFrame(L"Stage1");
  EXPECT_EQ(stage.getName(), L"Stage1");
  expectStageFrame(stage, 1);
  expectStageFrame(database.readDataFrame(L"Stage1.Predictions"), 100);
  EXPECT_THROW(database.readDataFrame(L"Stage2"), Exception);
}

TEST(IDatabase, NamesNeverBecomeSql) {
  IDatabase database;
  database.openMixed();
  database.create(L"t", stageFrame(1), false);
  // Pasted into a statement, the first text would close the quoted name and drop t, and the second
  // would make a condition true for every table. Both have to be compared as plain names, and t
  // must still exist afterwards.
  EXPECT_FALSE(database.tableExists(L"x\"; DROP TABLE t; --"));
  EXPECT_FALSE(database.tableExists(L"t' OR '1'='1"));
  EXPECT_THROW(database.readDataFrame(L"t\"; DROP TABLE t; --"), Exception);
  EXPECT_TRUE(database.tableExists(L"t"));

  const WString odd = L"x\"; DROP TABLE t; --";
  database.create(odd, stageFrame(5), false);  // the whole text is the table's name
  EXPECT_TRUE(database.tableExists(odd));
  expectStageFrame(database.readDataFrame(odd), 5);
  // Both tables are listed, so creating the odd name did not run the DROP TABLE inside it.
  EXPECT_EQ(database.getTables(), (StringVector{L"t", odd}));
}

TEST(IDatabase, CreateReplacesATableAtomically) {
  IDatabase database;
  database.openMixed();
  database.create(L"Results", stageFrame(1), false);
  // Still one table afterwards, and the start number 7 shows that it holds the second frame.
  database.create(L"results", stageFrame(7), false);  // SQLite names ignore letter case
  EXPECT_EQ(database.getTables().size(), 1u);
  expectStageFrame(database.readDataFrame(L"Results"), 7);

  // "id" and "ID" are one column name to SQLite, so the new table cannot be made. The frame with 7
  // must survive, which means the former table may not be lost when its replacement fails.
  DataFrame clash = stageFrame(9);
  clash.setColNames({L"id", L"ID", L"other"});  // refused by the database
  EXPECT_THROW(database.create(L"Results", clash, false), Exception);
  expectStageFrame(database.readDataFrame(L"Results"), 7);  // the former table stays

  // A frame without columns and an empty table name are both refused, and the check at the end
  // makes sure that no table "Empty" was left by the attempt.
  EXPECT_THROW(database.create(L"Empty", DataFrame(), false), Exception);
  EXPECT_THROW(database.create(L"", stageFrame(1), false), Exception);
  // The error code matters here, which EXPECT_THROW cannot check. ADD_FAILURE reports a call that
  // returns without throwing.
  try {
    database.create(L"Results", stageFrame(1), true);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.code(), Unsupported);
  }
  EXPECT_FALSE(database.tableExists(L"Empty"));
}

TEST(IDatabase, ColumnsWithoutValuesKeepTheirType) {
  IDatabase database;
  database.openMixed();
  DataFrame frame;
  // With no value in either column there is nothing to infer a type from, so the real and the
  // integer type have to come back from what the table itself records.
  frame.append(DataFrameColumn(L"n", Vector{std::nan(""), std::nan("")}));
  frame.append(DataFrameColumn(L"i", IntVector{0, 0}, {true, true}));
  database.create(L"gaps", frame, false);
  const DataFrame back = database.readDataFrame(L"gaps");
  EXPECT_EQ(back.getTypeCode(0), 2);
  EXPECT_EQ(back.getTypeCode(1), 1);
  EXPECT_EQ(back(0, 1).getTypeCode(), 0);
}

TEST(IDatabase, SavesAndOpensFiles) {
  InputFiles files;
  const WString path = files.pathOf("results.db");
  {
    // The inner scope ends the memory database before the file is opened, so what is read
    // afterwards comes from the file alone.
    IDatabase memory;
    memory.openMixed();
    memory.create(L"Stage1", stageFrame(1), false);
    memory.save(path);
    memory.create(L"Stage2", stageFrame(2), false);
    memory.save(path);  // replaces the earlier file
  }
  IDatabase database;
  database.open(path);
  EXPECT_EQ(database.getTables(), (StringVector{L"Stage1", L"Stage2"}));
  expectStageFrame(database.readDataFrame(L"Stage2"), 2);
  database.create(L"Stage3", stageFrame(3), false);
  database.save(path);  // its own file: nothing to copy, the change is there
  database.close();
  EXPECT_FALSE(database.isOpen());
  EXPECT_THROW(database.getTables(), Exception);
  // Opening the file again shows that Stage3 was written to disk and did not live only in the
  // closed connection.
  database.open(path);
  EXPECT_TRUE(database.tableExists(L"Stage3"));
  // Counts the directory's entries up to the default end iterator. The database is still open, so
  // a journal or temporary file beside it would count as well.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(files.directory()), {}),
            1);  // no copy left over
}

// A database file finds its tables in any letter case, never a view; the
// tables made while a batch lives are committed by it together, or not at
// all without its commit, and a create that fails inside a batch undoes
// only its own table.
TEST(IDatabase, ADatabaseFileFindsItsTablesAndCommitsABatchOnce) {
  InputFiles files;
  const WString path = files.pathOf("results.db");
  IDatabase database;
  // The file does not exist yet, and the default mode refuses a missing file, so creation has to
  // be asked for.
  database.open(path, Database::OpenMode::CreateMissing);
  database.create(L"Stage1.x", stageFrame(1), false);
  EXPECT_TRUE(database.tableExists(L"STAGE1.X"));
  EXPECT_FALSE(database.tableExists(L"Stage1"));
  database.close();
  {
    // The view is added through a separate SQLite connection while the database is closed; the
    // next open therefore meets a file that someone else has changed.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(toUtf8(path).c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE VIEW seen AS SELECT 1", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  database.open(path);
  EXPECT_FALSE(database.tableExists(L"seen"));
  {
    // The new tables can be seen and read inside the batch before it is committed.
    IDatabase::TableBatch batch(database);
    for (int i = 0; i < 50; ++i) database.create(numbered(L"kept", i), stageFrame(i), false);
    EXPECT_TRUE(database.tableExists(L"kept49"));
    // Two columns of one name: the former table is dropped, the new one
    // refused, and the drop undone.
    DataFrame twice;
    twice.append(DataFrameColumn(L"a", Vector{1}));
    twice.append(DataFrameColumn(L"a", Vector{2}));
    // Only the failed create is undone: kept1 has its former rows again, and the commit still
    // keeps the other tables of the batch.
    EXPECT_THROW(database.create(L"kept1", twice, false), Exception);
    expectStageFrame(database.readDataFrame(L"kept1"), 1);
    batch.commit();
  }
  {
    // This batch goes out of scope without a commit, which has to undo both a new table and the
    // replacement of an existing one.
    IDatabase::TableBatch batch(database);
    database.create(L"dropped", stageFrame(9), false);
    database.create(L"kept0", stageFrame(90), false);
  }
  database.close();
  database.open(path, Database::OpenMode::ReadOnly);
  // Stage1.x and kept0 to kept49 make 51. The view is not counted, and the table from the
  // uncommitted batch is gone.
  EXPECT_EQ(database.getTables().size(), 51u);
  EXPECT_TRUE(database.tableExists(L"kept49"));
  EXPECT_FALSE(database.tableExists(L"dropped"));
  // The ids start at 0 and not at 90, so the replacement in the uncommitted batch was rolled back.
  expectStageFrame(database.readDataFrame(L"kept0"), 0);
  expectStageFrame(database.readDataFrame(L"kept49"), 49);
}

TEST(IDatabase, OpenRefusesWhatIsNoDatabaseFile) {
  InputFiles files;
  const WString json = files.write("result.json", "{\"Stage1\": {\"data\": [[1]]}}");
  IDatabase database;
  // The file exists but holds JSON, so being able to open it is not enough. The refusal has to
  // leave the object closed.
  EXPECT_THROW(database.open(json), Exception);
  EXPECT_FALSE(database.isOpen());
  EXPECT_THROW(database.open(files.pathOf("missing.db")), Exception);
  EXPECT_FALSE(std::filesystem::exists(files.directory() / "missing.db"));  // nothing is made
  EXPECT_THROW(database.open(WString(files.directory().wstring())), Exception);
  // Only the message is of interest here: the same call was already required to throw above, so
  // returning normally needs no failure of its own.
  try {
    database.open(json);
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("result.json"), std::string::npos) << e.what();
  }
  // The same object can still be opened after the refused attempts, and saving onto a directory
  // has to fail as opening one does.
  database.openMixed();
  EXPECT_THROW(database.save(WString(files.directory().wstring())), Exception);
}

TEST(IDatabase, ManyTablesInMemoryKeepTheirNamesAndOrder) {
  IDatabase database;
  database.openMixed();
  StringVector made;
  for (int i = 0; i < 150; ++i) {
    database.create(numbered(L"Stage", i) + L".x", stageFrame(i), false);
    // Stage3.x is left out because it is made again after the loop in other letter case, which
    // moves it to the end of the list under its new spelling.
    if (i != 3) made.push_back(numbered(L"Stage", i) + L".x");
  }
  database.create(L"STAGE3.X", stageFrame(1000),
                  false);  // the same table, made again: now the last
  made.push_back(L"STAGE3.X");
  EXPECT_EQ(database.getTables(), made);
  // The numbers cover both ends and both sides of 64. Stage3 is not among them, since its ids now
  // start at 1000.
  for (int i : {0, 63, 64, 65, 149}) {
    EXPECT_TRUE(database.tableExists(numbered(L"stage", i) + L".X"));
    const DataFrame frame = database.readDataFrame(numbered(L"sTage", i) + L".x");
    // The frame is named as the caller spelled it, "sTage0.x", and not as the table was created,
    // "Stage0.x".
    EXPECT_EQ(frame.getName(), numbered(L"sTage", i) + L".x");
    expectStageFrame(frame, i);
  }
  expectStageFrame(database.readDataFrame(L"Stage3.x"), 1000);
  EXPECT_FALSE(database.tableExists(L"Stage150.x"));
  EXPECT_FALSE(database.tableExists(L"St\u00c4ge1.x"));  // only ASCII letters match without case
}

TEST(IDatabase, ASavedMemoryDatabaseHoldsWhatADatabaseFileHolds) {
  InputFiles files;
  const WString saved = files.pathOf("saved.db");
  const WString direct = files.pathOf("direct.db");
  IDatabase memory, file;
  memory.openMixed();
  file.open(direct, Database::OpenMode::CreateMissing);
  // Both databases get exactly the same calls in the same order, so differences in the files can
  // only come from saving.
  for (IDatabase* database : {&memory, &file}) {
    database->setApplicationId(0x4b454c56);
    for (int i = 0; i < 66; ++i)
      database->create(numbered(L"Stage", i), i % 2 ? stageFrame(i) : numberLikeFrame(), false);
    // This replaces Stage1 under another spelling, and the next create replaces Stage2 with a
    // column that has no values. Both kinds of replacement must leave the same traces in the saved
    // file as in the direct one.
    database->create(L"stage1", numberLikeFrame(), false);
    DataFrame gaps;
    gaps.append(DataFrameColumn(L"n", Vector{std::nan(""), std::nan("")}));
    database->create(L"Stage2", gaps, false);
  }
  memory.save(saved);
  // The direct file is closed first, so that its contents are complete when the helper reads it
  // through a connection of its own.
  file.close();
  const std::vector<std::string> expected = fileContents(direct);
  // 66 tables give 66 schema rows. 65 of them hold three rows and the remade Stage2 holds two, so
  // the sum is 1 + 66 + 195 + 2 = 264 lines. A fixed count keeps two equally incomplete files from
  // passing as equal.
  EXPECT_EQ(expected.size(), 1u + 66u + 65u * 3u + 2u);  // the id, the schema, the rows
  EXPECT_EQ(fileContents(saved), expected);
}

TEST(IDatabase, IndexColumnsAreKeptInTheirOrderAndTheColumnsKeepTheirTypes) {
  InputFiles files;
  const WString path = files.pathOf("indexed.db");
  DataFrame frame;
  frame.append(DataFrameColumn(L"x", Vector{5.5, 10.5}));
  frame.append(DataFrameColumn(L"cell", StringVector{L"a", L"b"}));
  frame.append(DataFrameColumn(L"run", IntVector{1, 2}));
  frame.append(DataFrameColumn(L"predictions", Vector{12.0, 22.0}));
  // The index order run, x, cell differs from the column order x, cell, run, so it cannot be
  // recovered from the columns alone and has to be stored.
  frame.setIndexedColNames({L"run", L"x", L"cell"});
  {
    IDatabase memory;
    memory.openMixed();
    memory.create(L"scored", frame, false);
    memory.create(L"plain", numberLikeFrame(), false);
    const DataFrame back = memory.readDataFrame(L"scored");
    EXPECT_EQ(back.getIndexedColNames(), (StringVector{L"run", L"x", L"cell"}));
    memory.save(path);
  }
  IDatabase database;
  database.open(path, Database::OpenMode::ReadOnly);
  const DataFrame back = database.readDataFrame(L"scored");
  EXPECT_EQ(back.getIndexedColNames(), (StringVector{L"run", L"x", L"cell"}));
  // The columns stay where they were: x, cell and run are still at 0, 1 and 2, and the index list
  // does not reorder them.
  EXPECT_EQ(back.getTypeCode(0), 2);
  EXPECT_EQ(back.getTypeCode(1), 3);
  EXPECT_EQ(back.getTypeCode(2), 1);
  EXPECT_EQ(back(1, 0).toDouble(), 10.5);
  // A table without index columns reads back with an empty list, even beside one that has them.
  EXPECT_TRUE(database.readDataFrame(L"plain").getIndexedColNames().empty());

  // The marks leave SQLite's column affinities as they were: a text that
  // reads as a number stays a text in a text column, a whole number in a
  // real column a real.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(toUtf8(path).c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT typeof(x), typeof(cell), typeof(run) FROM scored", -1,
                               &statement, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "real");
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)), "text");
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 2)), "integer");
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

// A table that the database file cannot take (a file-size limit: EFBIG) is
// a write the database lost, as a table it refuses is: the file then lacks
// a table it was given. Writes that all succeed lose nothing, and a new
// opening starts afresh.
TEST(IDatabase, AWriteThatFailsIsAWriteTheDatabaseLost) {
  InputFiles files;
  const WString path = files.pathOf("results.db");
  DataFrame large;
  StringVector words;
  for (int i = 0; i < 4000; ++i) words.push_back(L"word " + std::to_wstring(i));
  large.append(DataFrameColumn(L"t", words));
  // The limit of 16 KiB applies to a child process. The small table fits below it, while the 4000
  // words take about 35,000 characters and do not. The child reports its state before and after
  // the failed create, with "refused" in between for the exception.
  const kelvo::test::ChildEnd end = kelvo::test::runBounded(
      [&](std::string& report) {
        IDatabase database;
        database.open(path, Database::OpenMode::CreateMissing);
        database.create(L"small", stageFrame(1), false);
        report += database.lostAWrite() ? "lost " : "whole ";
        try {
          database.create(L"large", large, false);
        } catch (const Exception&) {
          report += "refused ";
        }
        report += database.lostAWrite() ? "lost" : "whole";
        return 0;
      },
      {2, 16 * 1024});
  EXPECT_EQ(end.output, "whole refused lost");
  IDatabase database;
  database.open(path);
  // The file is still usable after the failed write: the small table is there, and no part of the
  // large one is listed.
  EXPECT_EQ(database.getTables(), StringVector{L"small"});
  EXPECT_FALSE(database.lostAWrite());
  // A duplicate column name is refused without any limit on the file, and it has to set the same
  // mark as the write that ran out of room.
  DataFrame twice;
  twice.append(DataFrameColumn(L"a", Vector{1}));
  twice.append(DataFrameColumn(L"a", Vector{2}));
  EXPECT_THROW(database.create(L"twice", twice, false), Exception);
  EXPECT_TRUE(database.lostAWrite());
}
