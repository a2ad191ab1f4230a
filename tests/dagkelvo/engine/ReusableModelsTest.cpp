/*
 * Covers a flow stage that invokes a reusable model, from the comparison of the two interfaces to
 * the status the stage ends with. The first test calls the comparison directly on texts. The
 * others go through stageStatus, which solves a small flow, lets it write its result file and
 * reads the status of stage S back from that file. The reusable model is given as model text, as a
 * workbook path or as a folder path, or is left unregistered, and codeText turns the status into
 * the message to compare.
 */
#include "dagkelvo/engine/Modeler.h"
#include "dagkelvo/engine/ReusableModels.h"
#include "support/TempDirectory.h"
#include "support/WorkbookSketch.h"

#include <cpprest/json.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace DAG::Kelvo;

namespace {

// A reusable model with input x, data source d and three output results
// (its formulas).
constexpr const wchar_t* kReusable =
    L"{\"modelName\": \"R\", \"inputParameters\": {\"x\": {\"value\": 1}},"
    L" \"datasources\": {\"d\": {\"type\": \"csv\", \"connection\": \"d.csv\"}},"
    L" \"formulas\": {\"y1\": {\"formula\": \"=x\"}, \"y2\": {\"formula\": \"=x+1\"},"
    L" \"y3\": {\"formula\": \"=x+2\"}}}";

// The first argument is the reusable model's interface and the second is the stage's. The rule is
// not symmetric: input and data source names have to agree on both sides, while the stage may ask
// for a subset of the output results, such as y2 out of y1, y2 and y3.
TEST(ReusableModels, InterfacesCompatible) {
  // The "comment" entry among the inputs is not an input: the first case leaves it out and is
  // still compatible.
  const std::wstring a =
      L"{\"inputParameters\": {\"x\": {}, \"comment\": \"c\"}, \"datasources\": {\"d\": {}},"
      L" \"outputResults\": {\"y1\": {}, \"y2\": {}, \"y3\": {}}}";
  struct Case {
    const wchar_t* stage;
    bool compatible;
  };
  const Case cases[] = {
      {L"{\"inputParameters\": {\"x\": 1}, \"datasources\": {\"d\": 1},"
       L" \"outputResults\": {\"y2\": 1}}",
       true},
      {L"\"S\": {\"inputParameters\": {\"x\": 1, \"comment\": 2}, \"datasources\": {\"d\": 1},"
       L" \"outputResults\": {}}",
       true},
      // An input the reusable model lacks, or lacking one it has.
      {L"{\"inputParameters\": {\"x\": 1, \"z\": 1}, \"datasources\": {\"d\": 1}}", false},
      {L"{\"inputParameters\": {}, \"datasources\": {\"d\": 1}}", false},
      // An output result it does not offer; a section on one side only.
      {L"{\"inputParameters\": {\"x\": 1}, \"datasources\": {\"d\": 1},"
       L" \"outputResults\": {\"y9\": 1}}",
       false},
      {L"{\"inputParameters\": {\"x\": 1}}", false},
      {L"{\"inputParameters\": {\"x\": 1}, \"datasources\": [1]}", false},
      // Model text as it is written: unquoted names, single quotes, comments.
      {L"S: {inputParameters: {x: {value: 'a'}},\n# the file\n datasources: {d: {}},"
       L" outputResults: {y3: {mean: []}}}",
       true},
      {L"{inputParameters: {x: 1, z: 1}, datasources: {d: 1}}", false},
      // No "{", or not model text: incompatible, never an exception.
      {L"no object", false},
      {L"{\"inputParameters\": ", false},
  };
  for (const Case& c : cases) EXPECT_EQ(interfacesCompatible(a, c.stage), c.compatible) << c.stage;
  // Text ahead of the first brace is skipped, so "x = {}" reads as an empty object, and two
  // interfaces without sections agree.
  EXPECT_TRUE(interfacesCompatible(L"{}", L"x = {}"));
  // Only the names under a section are compared: x holds an object on one side and a number on the
  // other.
  EXPECT_TRUE(interfacesCompatible(L"{inputParameters: {x: {}}}", L"{inputParameters: {x: 2}}"));
}

// The status of stage S after solving a flow whose S invokes "R".
web::json::value stageStatus(const std::wstring& stageBody, const std::wstring* reusable) {
  kelvo::test::TempDirectory dir;
  const std::string resultFile = (dir.path() / "result.json").string();
  Modeler modeler;
  modeler.setModel(L"{\"flowName\": \"f\", \"S\": " + stageBody + L"}")
      .setModelSource(Vexaro::Kelvo::ModelText)
      .setResultJSONFile(std::wstring(resultFile.begin(), resultFile.end()));
  // A null pointer leaves "R" unregistered, which is how a caller reaches the "not found" status.
  if (reusable) modeler.setReusableModel(L"R", *reusable);
  // An exception from solve does not end the helper, because the outcome is judged by what reached
  // the result file.
  try {
    modeler.solve();
  } catch (const std::exception&) {
  }
  std::ifstream in(resultFile);
  std::stringstream text;
  text << in.rdbuf();
  // The error_code overload keeps parse from throwing on a missing or broken file; the caller then
  // gets a null value, and its comparison fails with readable text.
  std::error_code error;
  const web::json::value document = web::json::value::parse(text.str(), error);
  if (error || !document.is_object()) return web::json::value::null();
  // The stage's own document holds its status.
  for (const auto& [key, member] : document.as_object())
    if (key == "S" && member.is_object() && member.has_field("status"))
      return member.at("status");
  // Without a status in the stage's own member, the one under "results" is taken.
  if (document.has_field("results") && document.at("results").is_object() &&
      document.at("results").has_field("S"))
    return document.at("results").at("S").at("status");
  // With no status found, the whole document is returned so that codeText prints it in the failure
  // message.
  return document;
}

std::string codeText(const web::json::value& status) {
  // The serialised fallback makes a failed comparison show what was there instead of throwing on a
  // missing field.
  return status.is_object() && status.has_field("codeText") ? status.at("codeText").as_string()
                                                            : status.serialize();
}

TEST(ReusableModels, AStageInvokingAReusableModel) {
  const std::wstring declaresOne =
      L"{\"invokeModel\": \"R\", \"inputParameters\": {\"x\": {\"value\": 2}},"
      L" \"datasources\": {\"d\": {\"type\": \"csv\", \"connection\": \"d.csv\"}},"
      L" \"formulas\": {}, \"outputResults\": {\"y2\": {\"mean\": []}}}";
  // The same stage body is used with and without the registered model, so the difference in status
  // comes from the registration alone.
  const web::json::value missing = stageStatus(declaresOne, nullptr);
  EXPECT_EQ(codeText(missing), "Reusable model 'R' not found.");
  ASSERT_TRUE(missing.has_field("code"));
  EXPECT_EQ(missing.at("code").as_integer(), 400);

  // One of the three output results declared: the check passes, and the
  // stage goes on to its engine.
  const std::wstring reusable = kReusable;
  // The final message depends on the engine run, so the test rules out the three refusals rather
  // than naming one expected text.
  const std::string passed = codeText(stageStatus(declaresOne, &reusable));
  EXPECT_EQ(passed.find("not compatible"), std::string::npos) << passed;
  EXPECT_EQ(passed.find("not found"), std::string::npos) << passed;
  EXPECT_EQ(passed.find("Unable to generate interface"), std::string::npos) << passed;

  // The stage adds input w, giving x and w against the model's single x, so the check refuses it
  // before any solving.
  const std::wstring extraInput =
      L"{\"invokeModel\": \"R\", \"inputParameters\": {\"x\": {\"value\": 2},"
      L" \"w\": {\"value\": 3}}, \"datasources\": {\"d\": {\"type\": \"csv\","
      L" \"connection\": \"d.csv\"}}, \"formulas\": {}}";
  EXPECT_EQ(codeText(stageStatus(extraInput, &reusable)),
            "The interface in stage 'S' is not compatible with the reusable model 'R'.");
}

TEST(ReusableModels, AWorkbookRunsInWorkbookMode) {
  kelvo::test::TempDirectory dir;
  const std::filesystem::path book = dir.path() / "plan.xlsx";
  // A1 is the decision cell and A2, three times A1, is maximised. The defined name x points to A1,
  // and that is the name the stage asks for in its outputResults.
  kelvo::test::writeWorkbook(book, {{kelvo::test::SketchSheet{"S",
                                                              {{"A1", "0"},
                                                               {"A2", "=3*A1"},
                                                               {"B1", "=QorVar(A1,0,4)"},
                                                               {"B2", "=QorObj(A2,\"max\")"}}}},
                                    {{"x", "=S!$A$1"}},
                                    {}});
  const std::wstring reusable = book.wstring();
  // The stage declares no inputs or data sources here, and the registered value is the workbook's
  // path instead of model text.
  const web::json::value status = stageStatus(
      L"{\"invokeModel\": \"R\", \"outputResults\": {\"x\": {\"finalValue\": []}}}", &reusable);
  EXPECT_EQ(codeText(status), "Optimal solution found.");
  EXPECT_EQ(status.at("modelType").as_string(), "optimization");
}

TEST(ReusableModels, AReusableValueNamingAFolderIsNotFound) {
  kelvo::test::TempDirectory dir;
  // The folder exists but cannot be read as a model, so the status is the same as for a name that
  // was never registered.
  const std::wstring folder = dir.path().wstring();
  const web::json::value status = stageStatus(
      L"{\"invokeModel\": \"R\", \"formulas\": {}}", &folder);
  EXPECT_EQ(codeText(status), "Reusable model 'R' not found.");
}

}  // namespace
