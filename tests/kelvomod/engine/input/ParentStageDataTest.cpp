#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "kelvomod/engine/EngineExceptions.h"
#include "kelvomod/engine/IEngine.h"
#include "kelvomod/engine/input/ParentStageData.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "support/TempDirectory.h"

namespace Vexaro::Kelvo {
namespace {

DataFrame parentTestFrame(const std::vector<std::wstring>& names) {
  DataFrame frame;
  for (std::size_t i = 0; i < names.size(); ++i) frame.append(Vector{double(i), double(i) + 0.5});
  StringVector colNames;
  for (const auto& name : names) colNames.push_back(WString(name));
  frame.setColNames(colNames);
  return frame;
}

TEST(ParentStageData, DatabaseTablesByFullNameThenPrefixThenStatistics) {
  Database::IDatabase database;
  database.openMixed();
  database.create(L"Stage1.statistics", parentTestFrame({L"Predictions", L"Other"}), false);
  ModelDescription engine;
  engine.settings.database = &database;
  engine.settings.resultDataStorage = StorageDatabase;
  DataFrame* frame = nullptr;
  getParentStageData(engine, L"Stage1", L"Predictions", &frame);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->getColNames(), (StringVector{L"Predictions"}));

  database.create(L"Stage1", parentTestFrame({L"id", L"predictions", L"x"}), false);
  ModelDescription second;
  second.settings = engine.settings;
  getParentStageData(second, L"Stage1", L"Predictions", &frame);
  EXPECT_EQ(frame->getColNames(), (StringVector{L"predictions"}));

  database.create(L"Stage1.Predictions", parentTestFrame({L"a", L"b"}), false);
  ModelDescription third;
  third.settings = engine.settings;
  getParentStageData(third, L"Stage1", L"Predictions", &frame);
  EXPECT_EQ(frame->getNumCols(), 2u);
  // Kept: a second request reads nothing.
  database.close();
  DataFrame* again = nullptr;
  getParentStageData(third, L"Stage1", L"Predictions", &again);
  EXPECT_EQ(again, frame);

  // With result files the database is never consulted.
  database.openMixed();
  database.create(L"Stage1.Predictions", parentTestFrame({L"a"}), false);
  ModelDescription files;
  files.settings.database = &database;
  EXPECT_THROW(getParentStageData(files, L"Stage1", L"Predictions", nullptr),
               UnableToLocateParentData);
  // Quotes never reach the database.
  EXPECT_THROW(getParentStageData(engine, L"S\"1", L"x", nullptr), Vexaro::Exception);
}

class ParentStageFileTest : public ::testing::Test {
 protected:
  void writeResultFile(const std::string& text) {
    const auto path = directory.path() / "stage1.json";
    std::ofstream(path) << text;
    engine.settings.parentOutputFiles[L"Stage1"] = path.wstring();
  }

  kelvo::test::TempDirectory directory;
  IEngine engine;
};

TEST_F(ParentStageFileTest, StageInLowerCaseAndStatisticsEnteredUnnamed) {
  writeResultFile(R"({"stage1":{"statistics":{"Rmse":{"objectType":"dataFrame","data":[[1.5]]},)"
                  R"("m":{"objectType":"fittedModel","tree":1},"u":{"objectType":"unknown"}}}})");
  DataFrame* frame = nullptr;
  getParentStageData(engine, L"Stage1", L"Rmse", &frame);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->getNumRows(), 1u);
  DataFrame* none = nullptr;
  getParentStageData(engine, L"Stage1", L"m", &none);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(engine.getParent(L"Stage1")->fittedModels.at(L"m"),
            L"{\"objectType\":\"fittedModel\",\"tree\":1}");
  try {
    getParentStageData(engine, L"Stage1", L"u", nullptr);
    FAIL() << "no failure";
  } catch (const UnsupportedDataFormat& e) {
    EXPECT_STREQ(e.what(), "Unsupported data format.");
  }
}

TEST_F(ParentStageFileTest, MissingFilesMembersAndBadDocumentsCannotBeLocated) {
  EXPECT_THROW(getParentStageData(engine, L"Stage1", L"x", nullptr), UnableToLocateParentData);
  for (const char* text : {"{", "{\"other\":{}}", "\xff\xfe",
                           "{\"Stage1\":{\"Rmse\":{\"objectType\":"
                           "\"dataFrame\",\"data\":[]}}}"}) {
    SCOPED_TRACE(text);
    writeResultFile(text);
    EXPECT_THROW(getParentStageData(engine, L"Stage1", L"Rmse", nullptr), UnableToLocateParentData);
  }
}

TEST_F(ParentStageFileTest, FinalValueFallsBackToCurrentValueThroughTheSlot) {
  writeResultFile(R"({"Stage1":{"x":{"currentValue":{"objectType":"dataFrame","data":[[7]]}}}})");
  auto source = DataSource::create();
  source->stringProperties[Keyword::DATA_TYPE] = Keyword::DATA_TYPE_STAGE;
  source->stringProperties[L"connection"] = L"Stage1";
  source->stringProperties[L"selection"] = L"x.finalValue";
  engine.setDataSource(L"p", source);
  DataFrame* frame = nullptr;
  engine.getDataFrame(L"p", frame);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ((*frame)(0, 0).toString(), L"7");
  try {
    engine.getDataFrame(L"nope", frame);
    FAIL() << "no failure";
  } catch (const NoSuchDatasource& e) {
    EXPECT_STREQ(e.what(), "Datasource does not exist.");
    EXPECT_EQ(frame, nullptr);
  }
}

}  // namespace
}  // namespace Vexaro::Kelvo
