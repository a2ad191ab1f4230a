#include "dagkelvo/engine/Modeler.h"
#include "platform/pellum/IDatabase.h"
#include "platform/pellum/Utf8.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using DAG::Kelvo::Modeler;

namespace {

std::string lookedUp(const std::filesystem::path& path, const wchar_t* name) {
  return Vexaro::toUtf8(Modeler::getResultAsJSON(path.wstring(), name));
}

// A result database with the tables stage1 (item, price) and stage2.Result.
std::filesystem::path resultDatabase(const kelvo::test::TempDirectory& folder) {
  const std::filesystem::path path = folder.path() / "results.db";
  Vexaro::Database::IDatabase database;
  database.open(path.wstring(), Vexaro::Database::OpenMode::CreateMissing);
  Vexaro::DataFrame prices;
  prices.append(Vexaro::StringVector{L"pen", L"ink"});
  prices.append(Vexaro::Vector{1.5, 2.5});
  prices.setColNames(Vexaro::StringVector{L"item", L"price"});
  database.create(L"stage1", prices, false);
  database.create(L"stage2.result", prices, false);
  return path;
}

TEST(ResultLookup, TablesAndColumnsOfAResultDatabase) {
  kelvo::test::TempDirectory folder;
  const auto path = resultDatabase(folder);
  const std::string price = lookedUp(path, L"stage1.price");
  EXPECT_NE(price.find(R"("colNames":["price"])"), std::string::npos) << price;
  EXPECT_NE(price.find(R"("data":[[1.5,2.5]])"), std::string::npos) << price;
  EXPECT_EQ(lookedUp(path, L"stage1.cost"), "null");
  EXPECT_EQ(lookedUp(path, L"nothing"), "null");
  const std::string whole = lookedUp(path, L"STAGE2.RESULT");
  EXPECT_NE(whole.find(R"("colNames":["item","price"])"), std::string::npos) << whole;
  EXPECT_EQ(Modeler::getResultAsDataFrame(path.wstring(), L"stage2.result").getNumRows(), 2u);
}

TEST(ResultLookup, MembersAndStoredTablesOfAResultDocument) {
  kelvo::test::TempDirectory folder;
  const auto path = folder.path() / "result.json";
  std::ofstream(path)
      << R"({"stage1":{"r2":0.5,"Table":{"objectType":"dataFrame","order":"col",)"
      << R"("colNames":["item","price","qty"],"colTypes":["string","double","int"],)"
      << R"("indexCols":["item"],"data":[["pen"],[1.5],[3]]}}})";
  EXPECT_EQ(lookedUp(path, L"stage1.r2"), "0.5");
  EXPECT_EQ(lookedUp(path, L"STAGE1.R2"), "0.5");
  const std::string column = lookedUp(path, L"stage1.Table.price");
  EXPECT_NE(column.find(R"("colNames":["item","price"])"), std::string::npos) << column;
  EXPECT_EQ(lookedUp(path, L"stage1.Table.cost"), "null");
  EXPECT_TRUE(Modeler::getResultAsDataFrame(path.wstring(), L"stage1.r2").empty());
  EXPECT_EQ(Modeler::getResultAsDataFrame(path.wstring(), L"stage1.Table").getNumCols(), 3u);
  try {
    lookedUp(path, L"stage9.price");
    ADD_FAILURE() << "found";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Key not found");
  }
}

TEST(ResultLookup, NothingIsCreatedWhereThereIsNoFile) {
  kelvo::test::TempDirectory folder;
  const auto path = folder.path() / "absent.db";
  EXPECT_ANY_THROW(lookedUp(path, L"stage1.price"));
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
