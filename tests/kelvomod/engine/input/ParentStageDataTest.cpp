/*
 * Checks how a result of an earlier stage is found for a later one, either in a database or in a
 * JSON result file, and what comes back when it is a frame, a fitted model or nothing usable.
 * Requests go through getParentStageData, which fills a frame pointer and leaves fitted models on
 * the engine's parent entry. A found result stays with its engine, so tests that compare lookups
 * build a fresh engine for each one. The large table of documents compares two readings of the
 * same text, while the fixture tests state the expected frames and exceptions directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kelvomod/engine/EngineExceptions.h"
#include "kelvomod/engine/IEngine.h"
#include "kelvomod/engine/input/ParentStageData.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "support/FrameOutcome.h"
#include "support/TempDirectory.h"

namespace Vexaro::Kelvo {
namespace {

// Builds one column per name with two rows, the column at position i holding i and i + 0.5, so the
// second column is 1 and 1.5. The names are set after the columns exist.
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
  // Only the statistics table exists at this point, so the lookup has to fall through to it. Its
  // extra column "Other" shows that the result is cut down to the requested column.
  database.create(L"Stage1.statistics", parentTestFrame({L"Predictions", L"Other"}), false);
  ModelDescription engine;
  engine.settings.database = &database;
  engine.settings.resultDataStorage = StorageDatabase;
  DataFrame* frame = nullptr;
  getParentStageData(engine, L"Stage1", L"Predictions", &frame);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->getColNames(), (StringVector{L"Predictions"}));

  database.create(L"Stage1", parentTestFrame({L"id", L"predictions", L"x"}), false);
  // A new description is needed because the first one already keeps the frame it found. Copying
  // the settings carries over the database pointer and the storage choice, but not that frame.
  ModelDescription second;
  second.settings = engine.settings;
  getParentStageData(second, L"Stage1", L"Predictions", &frame);
  // The table named after the stage alone now wins over the statistics table, which still exists.
  // Its column matches although the case differs, and the frame keeps the column's own spelling,
  // "predictions".
  EXPECT_EQ(frame->getColNames(), (StringVector{L"predictions"}));

  database.create(L"Stage1.Predictions", parentTestFrame({L"a", L"b"}), false);
  ModelDescription third;
  third.settings = engine.settings;
  getParentStageData(third, L"Stage1", L"Predictions", &frame);
  // A table carrying the full name is the result itself, so both of its columns come back and none
  // is picked out by name.
  EXPECT_EQ(frame->getNumCols(), 2u);
  // Kept: a second request reads nothing.
  database.close();
  // The database is closed by now, so this request can succeed only from what the third
  // description kept. Comparing pointers shows that it is the same frame object and not an equal
  // copy.
  DataFrame* again = nullptr;
  getParentStageData(third, L"Stage1", L"Predictions", &again);
  EXPECT_EQ(again, frame);

  // With result files the database is never consulted.
  database.openMixed();
  // The table with the full name is there to be found, and the description below has the database
  // pointer but not StorageDatabase. The exception therefore shows that the storage setting
  // decides, not the presence of a database.
  database.create(L"Stage1.Predictions", parentTestFrame({L"a"}), false);
  ModelDescription files;
  files.settings.database = &database;
  EXPECT_THROW(getParentStageData(files, L"Stage1", L"Predictions", nullptr),
               UnableToLocateParentData);
  // Quotes never reach the database.
  EXPECT_THROW(getParentStageData(engine, L"S\"1", L"x", nullptr), Vexaro::Exception);
}

// The frame (or fitted model, or failure) a fresh engine gets for the
// result from a result file holding text.
std::string parentResultOutcome(const std::filesystem::path& file, const std::string& text,
                                const std::wstring& result) {
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the engine reads it. Binary mode keeps line ends and odd bytes exactly as the case
  // gives them, and truncation removes the previous case's text.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  // A new engine for each call, since a kept result would hide what the file now holds.
  IEngine engine;
  engine.settings.parentOutputFiles[L"Stage1"] = file.wstring();
  std::string fittedModel;
  // The call runs inside the lambda so that a failure becomes part of the compared text instead of
  // ending the test. The fitted model is captured by reference because the lambda's return value
  // has room for the frame only.
  const std::string frame = kelvo::test::frameOutcome([&] {
    DataFrame* found = nullptr;
    getParentStageData(engine, L"Stage1", result, &found);
    // A fitted model does not arrive through the frame pointer. It is stored on the parent under
    // the result's name, so it has to be fetched from there.
    if (const auto parent = engine.getParent(L"Stage1");
        parent && parent->fittedModels.count(result))
      fittedModel = toUtf8(parent->fittedModels.at(result));
    // The pointer stays null when the result is a fitted model, and an empty frame then stands in
    // for it.
    return found ? *found : DataFrame();
  });
  return frame + "\nfitted model: " + fittedModel;
}

// A result file is read as the JSON library reads it: the same document
// with a comment after it, which only the library reads, gives the same
// frame or failure.
TEST(ParentStageData, ResultFileTextReadAsTheLibraryReadsIt) {
  const std::string frame =
      R"({"objectType":"dataFrame","colTypes":["double","int"],"data":[[1.5,-2e3],[7,8]],"colNames":["a","b"]})";
  // Differs from the first frame in size, value and name, so picking the wrong one of two
  // competing members changes the outcome text.
  const std::string other =
      R"({"objectType":"dataFrame","colTypes":["double"],"data":[[9]],"name":"other"})";
  const struct {
    std::string text;
    std::wstring result;
  } cases[] = {
      {R"({"Stage1":{"Rmse":)" + frame + "}}", L"Rmse"},
      {R"({"stage1":{"statistics":{"rmse":)" + frame + "}}}", L"Rmse"},
      {" \n{ \"Stage1\" :\t{\r\n\"Rmse\" : " + frame + " } }\n", L"Rmse"},
      {R"({"x":[1,{"y":null}],"Stage1":{"a":true,"Rmse":)" + frame + R"(,"z":"s"},"w":false})",
       L"Rmse"},
      {"\xef\xbb\xbf{\"Stage1\":{\"Rmse\":" + frame + "}}", L"Rmse"},
      // Exact names before lower case; a member in both is looked up once.
      {R"({"stage1":{"Rmse":)" + other + R"(},"Stage1":{"Rmse":)" + frame + "}}", L"Rmse"},
      {R"({"Stage1":{"rmse":)" + other + R"(,"Rmse":)" + frame + "}}", L"Rmse"},
      // Escaped keys, anywhere and on the way.
      {R"({"Stage\u0031":{"Rmse":)" + frame + "}}", L"Rmse"},
      {R"({"Stage1":{"R\u006dse":)" + frame + "}}", L"Rmse"},
      {R"({"q\"uote":1,"Stage1":{"Rmse":)" + frame + "}}", L"Rmse"},
      {R"({"Stage1":{"a\/b":)" + other + R"(,"a/b":)" + frame + "}}", L"a/b"},
      {R"({"Stage1":{"Rmse":{"objectType":"data\u0046rame","data":[[1]]}}})", L"Rmse"},
      // Duplicate members, on the way and elsewhere.
      {R"({"Stage1":{"Rmse":)" + other + R"(},"Stage1":{"Rmse":)" + frame + "}}", L"Rmse"},
      {R"({"Stage1":{"Rmse":)" + frame + R"(,"Rmse":)" + other + "}}", L"Rmse"},
      {R"({"Stage1":{"statistics":{},"statistics":{"Rmse":)" + frame + "}}}", L"Rmse"},
      {R"({"x":1,"x":2,"Stage1":{"Rmse":)" + frame + "}}", L"Rmse"},
      // Statistics entered only as an object; names deeper than one part.
      {R"({"Stage1":{"statistics":5,"Rmse":)" + frame + "}}", L"Rmse"},
      {R"({"Stage1":{"statistics":{},"Rmse":)" + frame + "}}", L"Rmse"},
      {R"({"Stage1":{"x":{"finalValue":)" + frame + "}}}", L"x.finalValue"},
      {R"({"Stage1":{"x":{"statistics":{"finalValue":)" + frame + "}}}}", L"x.finalValue"},
      // A column of the frame, other object types, no object type.
      {R"({"Stage1":)" + frame + "}", L"b"},
      {R"({"Stage1":)" + frame + "}", L"c"},
      {R"({"Stage1":{"m":{"objectType":"fittedModel","tree":[1,2]}}})", L"m"},
      {R"({"Stage1":{"v":{"objectType":"dataFrameVector","frames":[)" + frame + "]}}}", L"v"},
      {R"({"Stage1":{"u":{"objectType":"unknown"}}})", L"u"},
      {R"({"Stage1":{"u":{"data":[[1]]}}})", L"u"},
      {R"({"Stage1":{"u":[1]}})", L"u"},
      // Frames the direct reading leaves to the library, and bad frames.
      {R"({"Stage1":{"Rmse":{"objectType":"dataFrame","data":[[1,2],["a","b"]]}}})", L"Rmse"},
      {R"({"Stage1":{"Rmse":{"objectType":"dataFrame","colTypes":["double","double"],"data":[[1],[4,5]]}}})",
       L"Rmse"},
      {R"({"Stage1":{"Rmse":{"objectType":"dataFrame","colTypes":["int"],"data":[[3000000000]]}}})",
       L"Rmse"},
      {R"({"Stage1":{"Rmse":{"objectType":"dataFrame","data":[]}}})", L"Rmse"},
      // Text elsewhere that only the library reads, or that it refuses.
      {R"({"x":01,"Stage1":{"Rmse":)" + frame + "}}", L"Rmse"},
      {R"({"x":[1e999,-1e999],"Stage1":{"Rmse":)" + frame + "}}", L"Rmse"},
      {"{\"x\":" + std::string(110, '[') + std::string(110, ']') +
           ",\"Stage1\":{\"Rmse\":" + frame + "}}",
       L"Rmse"},
      {"{\"x\":\"t\tb\",\"Stage1\":{\"Rmse\":" + frame + "}}", L"Rmse"},
      {"{\"x\":\"\xff\",\"Stage1\":{\"Rmse\":" + frame + "}}", L"Rmse"},
      {"{\"x\":\"\xed\xa0\x80\",\"Stage1\":{\"Rmse\":" + frame + "}}", L"Rmse"},
      {R"({"x":[1,],"Stage1":{"Rmse":)" + frame + "}}", L"Rmse"},
      {R"({"Stage1":{"Rmse":)" + frame + "}} x", L"Rmse"},
      {R"({"Stage1":{"Rmse":)" + frame + "}", L"Rmse"},
      {R"(["Stage1"])", L"Rmse"},
      {"", L"Rmse"},
  };
  kelvo::test::TempDirectory directory;
  const auto file = directory.path() / "stage1.json";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Both calls write to the same path one after the other. The comparison fixes no particular
    // outcome, so a case may pass with two equal failures; the check after the loop makes sure
    // that at least the first document really yields its frame.
    const std::string direct = parentResultOutcome(file, c.text, c.result);
    EXPECT_EQ(direct,
              parentResultOutcome(file, c.text + "\n/* read by the JSON library */", c.result));
  }
  // The first document gives its frame.
  EXPECT_NE(parentResultOutcome(file, cases[0].text, L"Rmse").find("a,b,|Row1,Row2,"),
            std::string::npos);
}

// Holds one engine for a whole test, so successive requests share its parent entry and settings.
class ParentStageFileTest : public ::testing::Test {
 protected:
  // Registers the file under "Stage1" whatever spelling the text uses, which lets a test vary the
  // stage's name inside the document alone. Calling it again replaces the text at the same path.
  void writeResultFile(const std::string& text) {
    const auto path = directory.path() / "stage1.json";
    std::ofstream(path) << text;
    engine.settings.parentOutputFiles[L"Stage1"] = path.wstring();
  }

  // Declared before the engine and therefore destroyed after it, so the folder outlives the engine
  // that points into it.
  kelvo::test::TempDirectory directory;
  IEngine engine;
};

TEST_F(ParentStageFileTest, StageInLowerCaseAndStatisticsEnteredUnnamed) {
  // The document has "stage1" and an inner "statistics" level, while the requests below say
  // "Stage1" and never mention statistics. Both differences have to be bridged by the lookup.
  writeResultFile(R"({"stage1":{"statistics":{"Rmse":{"objectType":"dataFrame","data":[[1.5]]},)"
                  R"("m":{"objectType":"fittedModel","tree":1},"u":{"objectType":"unknown"}}}})");
  DataFrame* frame = nullptr;
  getParentStageData(engine, L"Stage1", L"Rmse", &frame);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->getNumRows(), 1u);
  // Starts as null and must still be null after a successful call, because "m" is a fitted model.
  DataFrame* none = nullptr;
  getParentStageData(engine, L"Stage1", L"m", &none);
  EXPECT_EQ(none, nullptr);
  // The model is kept as the JSON text of the whole member, including its objectType.
  EXPECT_EQ(engine.getParent(L"Stage1")->fittedModels.at(L"m"),
            L"{\"objectType\":\"fittedModel\",\"tree\":1}");
  // Caught by hand because the message is checked as well as the type. A member that is found but
  // has an unknown object type is reported differently from one that cannot be located.
  try {
    getParentStageData(engine, L"Stage1", L"u", nullptr);
    FAIL() << "no failure";
  } catch (const UnsupportedDataFormat& e) {
    EXPECT_STREQ(e.what(), "Unsupported data format.");
  }
}

TEST_F(ParentStageFileTest, MissingFilesMembersAndBadDocumentsCannotBeLocated) {
  // No result file has been registered for the stage yet, so this covers the missing entry.
  EXPECT_THROW(getParentStageData(engine, L"Stage1", L"x", nullptr), UnableToLocateParentData);
  // In order: a document cut short, one without the stage, bytes that are not JSON text, and a
  // frame without data. The last one is found by name and still ends in the same exception as the
  // others.
  for (const char* text : {"{", "{\"other\":{}}", "\xff\xfe",
                           "{\"Stage1\":{\"Rmse\":{\"objectType\":"
                           "\"dataFrame\",\"data\":[]}}}"}) {
    SCOPED_TRACE(text);
    writeResultFile(text);
    EXPECT_THROW(getParentStageData(engine, L"Stage1", L"Rmse", nullptr), UnableToLocateParentData);
  }
}

// Goes through a named data source slot instead of calling the lookup directly. The source's
// connection gives the stage and its selection the result. The file has x.currentValue but no
// x.finalValue, so the value 7 can come only from the fallback.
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
    // The pointer still refers to the frame from the successful call, so finding it null in the
    // handler proves that the failing call cleared it.
    engine.getDataFrame(L"nope", frame);
    FAIL() << "no failure";
  } catch (const NoSuchDatasource& e) {
    EXPECT_STREQ(e.what(), "Datasource does not exist.");
    EXPECT_EQ(frame, nullptr);
  }
}

}  // namespace
}  // namespace Vexaro::Kelvo
