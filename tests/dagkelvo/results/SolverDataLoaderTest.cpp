/*
 * Loads a parent stage's results into an in-memory frame through one call, first from a database
 * and then from a JSON file. The request travels in as the frame's name. Joined to the stage name
 * it either names a whole table, or its last part picks one value column from the stem's table or
 * its statistics table, kept beside the index columns. Trouble with the database surfaces as an
 * exception, while unreadable file data gives the return code 2.
 */
#include "dagkelvo/results/SolverDataLoader.h"

#include "dagkelvo/engine/WorkflowExceptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace DAG::Kelvo {
namespace {

using Corvane::DAG::CDAGProblemPair;
using Corvane::Data::CMemoryDataFrame;

// A result table: index columns a and b, then one real column per name.
Vexaro::DataFrame resultTable(const Vexaro::StringVector& valueNames) {
  // Each value column has its own numbers, 10 and 11 in the first, 20 and 21 in the second, so a
  // test can tell from the values which column was loaded.
  Vexaro::DataFrame table;
  table.append(Vexaro::IntVector{1, 2});
  table.append(Vexaro::StringVector{L"p", L"q"});
  Vexaro::StringVector names{L"a", L"b"};
  double value = 10;
  for (const auto& name : valueNames) {
    table.append(Vexaro::Vector{value, value + 1});
    names.push_back(name);
    value += 10;
  }
  table.setColNames(names);
  // Index columns are marked by name, so this follows the naming of the columns.
  table.setIndexedColNames(Vexaro::StringVector{L"a", L"b"});
  return table;
}

std::vector<std::wstring> columnNames(const CMemoryDataFrame& frame) {
  std::vector<std::wstring> names;
  for (std::size_t c = 0; c < frame.get_NumColumns(); ++c)
    names.push_back(frame.get_Column(c).name);
  return names;
}

struct DatabaseLoad : ::testing::Test {
  DatabaseLoad() {
    database.openMixed();
    database.create(L"S.x", resultTable({L"currentValue", L"other"}), false);
    database.create(L"S.y", resultTable({L"finalValue", L"dual"}), false);
    database.create(L"S.z.trials", resultTable({L"value"}), false);
    database.create(L"S.w.statistics", resultTable({L"mean", L"stdev"}), false);
    loader.storage = 2;
    loader.database = &database;
  }
  std::int32_t load(const std::wstring& dataName) {
    // A new frame for each load, so that no column of an earlier case is left in it.
    frame = CMemoryDataFrame();
    frame.set_Name(dataName);
    return loader.loadParentData(CDAGProblemPair(L"S", L"unused.json"), 0, frame);
  }

  // Declared before the loader, which keeps a pointer to it, and so destroyed after it.
  Vexaro::Database::IDatabase database;
  SolverDataLoader loader;
  CMemoryDataFrame frame;
};

TEST_F(DatabaseLoad, TablesAreFoundByFullNameStemOrStatistics) {
  struct Case {
    const wchar_t* dataName;
    const wchar_t* table;
    std::vector<std::wstring> columns;
  };
  const Case cases[] = {
      // The whole table of that name, not narrowed.
      {L"z.trials", L"S.z.trials", {L"a", L"b", L"value"}},
      // A calculation-only parent: "currentValue" stands for "finalValue".
      {L"x.finalValue", L"S.x", {L"a", L"b", L"currentValue"}},
      // Names match without regard to case.
      {L"y.FINALVALUE", L"S.y", {L"a", L"b", L"finalValue"}},
      {L"w.stdev", L"S.w.statistics", {L"a", L"b", L"stdev"}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(load(c.dataName), 0) << c.dataName;
    // The request in the frame's name has been replaced by the name of the table found.
    EXPECT_EQ(frame.get_Name(), c.table) << c.dataName;
    EXPECT_EQ(columnNames(frame), c.columns) << c.dataName;
    EXPECT_EQ(frame.get_NumRows(), 2u) << c.dataName;
  }
  // The frame still holds the last case, w.stdev. Its third column is the second value column, 20
  // and 21; mean would give 10 and 11.
  EXPECT_EQ(std::get<std::vector<double>>(frame.get_ColumnInternalValues(2)),
            (std::vector<double>{20, 21}));
}

TEST_F(DatabaseLoad, MissingTablesAndStorageAreTheDatabasesErrors) {
  EXPECT_THROW(load(L"v.finalValue"), Vexaro::Exception);
  loader.database = nullptr;
  try {
    load(L"x.finalValue");
    FAIL() << "no database";
  } catch (const IncorrectResultDataStorage& e) {
    EXPECT_STREQ(e.what(), "Incorrect result data storage.");
  }
  loader.database = &database;
  // A closed database is reported like a missing one, not with the database's own error.
  database.close();
  EXPECT_THROW(load(L"x.finalValue"), IncorrectResultDataStorage);
}

struct FileLoad : ::testing::Test {
  FileLoad() {
    // Three ways to place a table: nested under the stage, nested under a key that itself has a
    // dot, and at the top under its full dotted name. The stream is a temporary, closed at the end
    // of the statement, so the file is complete before a test reads it.
    std::ofstream(path) << R"({"S": {"x": )" << table(R"("currentValue", "other")")
                        << R"(, "w.statistics": )" << table(R"("mean", "stdev")") << R"(},
                             "S.z.trials": )"
                        << table(R"("value", "extra")") << "}";
  }
  ~FileLoad() override { std::filesystem::remove(path); }
  static std::string table(const std::string& valueNames) {
    // The data is listed by column: whole numbers, then a real with a null, then texts.
    return R"({"objectType": "dataFrame", "colNames": ["a", )" + valueNames +
           R"(], "indexCols": ["a"], "data": [[1, 2], [1.5, null], ["u", "v"]]})";
  }
  std::int32_t load(const std::wstring& dataName, const std::wstring& file) {
    frame = CMemoryDataFrame();
    frame.set_Name(dataName);
    return loader.loadParentData(CDAGProblemPair(L"S", file), 0, frame);
  }

  // The process number keeps test processes that run side by side from sharing a file.
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("loader-" + std::to_string(::getpid()) + ".json");
  SolverDataLoader loader;
  CMemoryDataFrame frame;
};

TEST_F(FileLoad, DottedNamesWalkTheDocument) {
  struct Case {
    const wchar_t* dataName;
    std::vector<std::wstring> columns;
  };
  const Case cases[] = {
      // Found whole: not narrowed.
      {L"z.trials", {L"a", L"value", L"extra"}},
      {L"x.finalValue", {L"a", L"currentValue"}},
      {L"x.OTHER", {L"a", L"other"}},
      {L"w.mean", {L"a", L"mean"}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(load(c.dataName, path.wstring()), 0) << c.dataName;
    EXPECT_EQ(columnNames(frame), c.columns) << c.dataName;
  }
  // The frame is that of w.mean: whole numbers arrive as 32-bit integers, and the null in the
  // second row of mean as NaN.
  EXPECT_EQ(frame.get_ColumnDataType(0) & 0x1F, Corvane::Data::DFDataType_Int32);
  EXPECT_TRUE(std::isnan(std::get<std::vector<double>>(frame.get_ColumnInternalValues(1))[1]));
}

TEST_F(FileLoad, UnreadableDataGivesTwo) {
  // Three causes share the code 2: no such table, no such file, and text that is not JSON.
  EXPECT_EQ(load(L"v.finalValue", path.wstring()), 2);
  EXPECT_EQ(load(L"x.finalValue", L"/nonexistent/results.json"), 2);
  std::ofstream(path) << "{not json";
  EXPECT_EQ(load(L"x.finalValue", path.wstring()), 2);
}

}  // namespace
}  // namespace DAG::Kelvo
