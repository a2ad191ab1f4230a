/*
 * Checks how a result is found by its dotted name, in a database file, in a JSON document and
 * through a modeler that has solved a model. The static lookups take a path and a name and return
 * JSON or a data frame; the tests write the file first and then read it back by path. What a
 * missing name does depends on where the search stops: some misses answer null, others throw.
 */
#include "dagkelvo/engine/Modeler.h"
#include "dagkelvo/engine/WorkflowExceptions.h"
#include "platform/pellum/IDatabase.h"
#include "platform/pellum/Utf8.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using DAG::Kelvo::Modeler;

namespace {

// Converts to UTF-8 so the tests can search the answer with ordinary narrow strings.
std::string lookedUp(const std::filesystem::path& path, const wchar_t* name) {
  return Vexaro::toUtf8(Modeler::getResultAsJSON(path.wstring(), name));
}

// A result database with the tables stage1 (item, price) and stage2.Result.
std::filesystem::path resultDatabase(const kelvo::test::TempDirectory& folder) {
  const std::filesystem::path path = folder.path() / "results.db";
  Vexaro::Database::IDatabase database;
  // The folder is new, so the file has to be created here; the lookup itself must not do so, as a
  // later test checks.
  database.open(path.wstring(), Vexaro::Database::OpenMode::CreateMissing);
  Vexaro::DataFrame prices;
  prices.append(Vexaro::StringVector{L"pen", L"ink"});
  prices.append(Vexaro::Vector{1.5, 2.5});
  prices.setColNames(Vexaro::StringVector{L"item", L"price"});
  database.create(L"stage1", prices, false);
  // This table has a dot in its own name, so "stage2.result" must be taken as a whole table and
  // not as a column of stage2.
  database.create(L"stage2.result", prices, false);
  return path;
}

TEST(ResultLookup, TablesAndColumnsOfAResultDatabase) {
  kelvo::test::TempDirectory folder;
  const auto path = resultDatabase(folder);
  // Here the dot separates table and column: no table is called stage1.price, so the answer is the
  // price column of stage1.
  const std::string price = lookedUp(path, L"stage1.price");
  EXPECT_NE(price.find(R"("colNames":["price"])"), std::string::npos) << price;
  EXPECT_NE(price.find(R"("data":[[1.5,2.5]])"), std::string::npos) << price;
  // In a database both a missing column and a missing table answer null without throwing.
  EXPECT_EQ(lookedUp(path, L"stage1.cost"), "null");
  EXPECT_EQ(lookedUp(path, L"nothing"), "null");
  // Table names match regardless of case.
  const std::string whole = lookedUp(path, L"STAGE2.RESULT");
  EXPECT_NE(whole.find(R"("colNames":["item","price"])"), std::string::npos) << whole;
  EXPECT_EQ(Modeler::getResultAsDataFrame(path.wstring(), L"stage2.result").getNumRows(), 2u);
}

TEST(ResultLookup, MembersAndStoredTablesOfAResultDocument) {
  kelvo::test::TempDirectory folder;
  const auto path = folder.path() / "result.json";
  // The table declares item as its index column, which decides what a column lookup returns below.
  // The temporary stream closes at the end of the statement, before the first lookup.
  std::ofstream(path)
      << R"({"stage1":{"r2":0.5,"Table":{"objectType":"dataFrame","order":"col",)"
      << R"("colNames":["item","price","qty"],"colTypes":["string","double","int"],)"
      << R"("indexCols":["item"],"data":[["pen"],[1.5],[3]]}}})";
  EXPECT_EQ(lookedUp(path, L"stage1.r2"), "0.5");
  EXPECT_EQ(lookedUp(path, L"STAGE1.R2"), "0.5");
  const std::string column = lookedUp(path, L"stage1.Table.price");
  // Asking for price also returns the index column item, so the values keep their row labels; qty
  // is left out.
  EXPECT_NE(column.find(R"("colNames":["item","price"])"), std::string::npos) << column;
  EXPECT_EQ(lookedUp(path, L"stage1.Table.cost"), "null");
  // r2 is a single number and not a table, so as a data frame it comes back empty.
  EXPECT_TRUE(Modeler::getResultAsDataFrame(path.wstring(), L"stage1.r2").empty());
  EXPECT_EQ(Modeler::getResultAsDataFrame(path.wstring(), L"stage1.Table").getNumCols(), 3u);
  try {
    // A missing column in a stored table gives null, but a missing top-level member of the
    // document throws.
    lookedUp(path, L"stage9.price");
    ADD_FAILURE() << "found";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Key not found");
  }
}

TEST(ResultLookup, NothingIsCreatedWhereThereIsNoFile) {
  kelvo::test::TempDirectory folder;
  const auto path = folder.path() / "absent.db";
  // Opening a missing database could leave an empty file behind; the lookup must throw and leave
  // the folder as it was.
  EXPECT_ANY_THROW(lookedUp(path, L"stage1.price"));
  EXPECT_FALSE(std::filesystem::exists(path));
}

// A plain model text is a model without stages: its results are read by
// their own names from the run's result file, and without a file the lookup
// says what to name.
TEST(ResultLookup, AModelWithoutStagesIsReadFromItsResultFileOrSaysWhatToName) {
  kelvo::test::TempDirectory folder;
  const std::wstring plan =
      L"{modelType: \"optimization\","
      L" variables: {x: {value: 0, lower: 0, upper: 4}, y: {value: 0, lower: 0}},"
      L" constraints: {c: {formula: \"=x+y\", upper: 6}},"
      L" objective: {name: \"gain\", formula: \"=3*x+2*y\", sense: \"max\", finalValue: []}}";
  Modeler modeler;
  modeler.setModel(plan).setModelSource(Vexaro::Kelvo::ModelText).setResourceID(L"Plan");
  // Solving succeeds without a result file; only the later request for a result fails, with a
  // message that names both the result and the setter to call.
  modeler.solve();
  ASSERT_EQ(modeler.getStatusCode(), 0) << Vexaro::toUtf8(modeler.getStatusMessage());
  try {
    modeler.getResult(L"gain");
    ADD_FAILURE() << "read without a file";
  } catch (const NoResultStorage& e) {
    EXPECT_NE(std::string(e.what()).find("'gain'"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("setResultJSONFile"), std::string::npos) << e.what();
  }
  // x = 4 at its bound, y = 2 by the constraint: 3*4 + 2*2.
  modeler.setResultJSONFile((folder.path() / "plan.json").wstring())
      .setResultDataStorage(Vexaro::Kelvo::StorageNone);
  // The model must be solved again, because the first run had no file to write to. StorageNone
  // does not stop gain from being read out of the JSON file.
  modeler.solve();
  ASSERT_EQ(modeler.getStatusCode(), 0) << Vexaro::toUtf8(modeler.getStatusMessage());
  // Both forms must agree: the name alone, and an empty stage followed by the name.
  for (const Vexaro::DataFrame& gain :
       {modeler.getResult(L"gain"), modeler.getResult(L"", L"gain")}) {
    // Stops the test here if there is no row, since the next line reads cell (0, 0).
    ASSERT_EQ(gain.getNumRows(), 1u);
    EXPECT_DOUBLE_EQ(gain(0, 0).toDouble(), 16.0);
  }
}

}  // namespace
