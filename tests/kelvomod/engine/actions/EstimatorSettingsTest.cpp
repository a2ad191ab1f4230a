// Every setting that a model gives an estimator reaches the library and
// changes what it computes: one table over (estimator, setting, word), each
// row a small model solved through the engine whose output is its peer's
// (reference/estimator-settings-reference.py) or, where no peer exists,
// what the word says; the refusals are rows of the same table.

#include "kelvomod/engine/IEngine.h"
#include "kelvomod/engine/Modeler.h"
#include "kelvomod/runtime/Utf8Text.h"
#include "support/TempDirectory.h"

// gtest before cpprest, whose U macro would rename gtest's template parameters.
#include <gtest/gtest.h>

#include <cpprest/json.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>

namespace Vexaro::Kelvo {
namespace {

namespace fs = std::filesystem;

// The data of each row: its training file, and its test file where the
// estimator predicts (as in the reference script).
const struct {
  const char* name;
  const char* training;
  const char* test;
} kData[] = {
    {"reg", "x,y\n1,1\n2,3\n3,2\n4,5\n6,4\n9,8\n", "x,y\n2.4,0\n5.2,0\n7.7,0\n"},
    {"cls", "x,label\n1,a\n2,a\n3,a\n10,b\n11,b\n", "x,label\n9.5,b\n2.5,a\n"},
    {"nb", "f,label\nu,a\nu,a\nu,a\nv,a\nv,a\nv,b\nu,b\nv,b\n", "f,label\nu,a\nv,b\n"},
    {"pca", "x,y\n2,1\n3,4\n5,3\n7,8\n9,7\n4,2\n", nullptr},
    {"scale", "x,y\n1,-3\n2,0\n4,5\n7,10\n", nullptr},
    {"baskets", "beer,chips,cola\n0,1,1\n1,1,0\n1,1,1\n1,0,1\n0,1,1\n1,1,0\n1,1,1\n0,0,1\n",
     nullptr},
    {"parts",
     "id,part\n1,training\n2,test\n3,training\n4,training\n5,test\n6,training\n7,training\n"
     "8,training\n9,test\n10,training\n",
     nullptr},
};

struct SettingCase {
  const wchar_t* family;
  const wchar_t* algorithm;
  const wchar_t* parameters;
  const char* data;
  // The evaluation; "rules" stands for the association rules that the
  // transformed data apply, as a set of (antecedent, consequent).
  const char* evaluation;
  // The expected columns by name (JSON); empty for a refusal.
  const char* expected;
  // The start of the refusal's message.
  const char* refusal = "";
};

const SettingCase kCases[] = {
#include "reference/estimator-settings-reference.txt"
    // partitioning: by definition, the shares taken in row order, or the parts that a
    // column names.
    {L"transformation", L"partitioning",
     L"partitionMethod: \"sequential\", ratios: [[\"training\", 0.7], [\"test\", 0.3]]", "parts",
     "transformedData",
     R"({"Partition": ["training", "training", "training", "training", "training", "training",
                       "training", "test", "test", "test"]})"},
    {L"transformation", L"partitioning", L"partitionMethod: \"manual\", partitionVariable: [\"part\"]",
     "parts", "transformedData",
     R"({"Partition": ["training", "test", "training", "training", "test", "training", "training",
                       "training", "test", "training"]})"},
    // The refusals: a key the estimator does not take, a word it does not build.
    {L"classification", L"nearestNeighbors", L"numNeighbors: 3, maxNumLevels: 3", "cls",
     "predictions", "",
     "The estimator 'nearestNeighbors' takes no setting 'maxNumLevels'; it takes 'numNeighbors',"},
    {L"transformation", L"rescaling", L"method: \"normalize\"", "scale", "transformedData", "",
     "The estimator 'rescaling' takes no setting 'method'; it takes 'technique'."},
    {L"transformation", L"partitioning", L"partitionMethod: \"manual\"", "parts",
     "transformedData", "", "A manual partition needs one partition variable"},
};

class EstimatorSettingsTest : public ::testing::Test {
 protected:
  EstimatorSettingsTest() {
    fs::create_directories(root.path());
    for (const auto& data : kData) {
      std::ofstream(root.path() / (std::string(data.name) + ".csv")) << data.training;
      if (data.test) std::ofstream(root.path() / (std::string(data.name) + "-test.csv")) << data.test;
    }
    modeler.setDataPath(WString(root.path().wstring())).setResourceID(L"r");
  }

  static bool predicts(const SettingCase& c) {
    return c.family == std::wstring(L"classification") || c.family == std::wstring(L"regression");
  }

  // The model of a row: a fit over its data, then a prediction over its
  // test data for a supervised estimator.
  static std::wstring model(const SettingCase& c) {
    const std::wstring data = kelvo::fromUtf8(c.data);
    const std::wstring target = c.family == std::wstring(L"classification") ? L"label" : L"y";
    const std::wstring evaluation =
        kelvo::fromUtf8(c.evaluation == std::string("rules") ? "transformedData" : c.evaluation);
    std::wstring text = L"{dataSources: {s: {type: \"csv\", connection: \"" + data + L".csv\"}";
    if (predicts(c)) text += L", t: {type: \"csv\", connection: \"" + data + L"-test.csv\"}";
    text += L"},\n datasets: {d1: {binding: \"s\"";
    if (predicts(c)) {
      text += L", targetCol: \"" + target + L"\"}, d2: {binding: \"t\", targetCol: \"" + target +
              L"\"";
    }
    text += L"}},\n estimator: {e1: {type: \"" + std::wstring(c.family) + L"\", algorithm: \"" +
            c.algorithm + L"\", parameters: {" + c.parameters + L"}}},\n actions: {fit1: {action: "
            L"\"fit\", data: \"d1\", estimator: \"e1\"";
    if (predicts(c)) {
      text += L"}, predict1: {action: \"predict\", fittedModel: \"fit1\", data: \"d2\"";
    }
    return text + L", evaluations: [\"" + evaluation + L"\"]}}}";
  }

  // Solves the row's model and compares its output or its refusal.
  void check(const SettingCase& c);

  kelvo::test::TempDirectory root;
  Modeler modeler;
};

// The (antecedent, consequent) pairs of a table of rules.
std::set<std::pair<std::string, std::string>> rulePairs(const web::json::value& antecedents,
                                                        const web::json::value& consequents) {
  std::set<std::pair<std::string, std::string>> pairs;
  for (std::size_t i = 0; i < antecedents.size(); ++i)
    pairs.emplace(antecedents.at(i).as_string(), consequents.at(i).as_string());
  return pairs;
}

void expectSameValues(const web::json::value& actual, const web::json::value& expected) {
  ASSERT_EQ(actual.size(), expected.size()) << actual.serialize();
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (expected.at(i).is_string()) {
      EXPECT_EQ(actual.at(i).as_string(), expected.at(i).as_string()) << i;
    } else {
      EXPECT_NEAR(actual.at(i).as_double(), expected.at(i).as_double(), 1e-9) << i;
    }
  }
}

void EstimatorSettingsTest::check(const SettingCase& c) {
  const std::wstring text = model(c);
  SCOPED_TRACE(kelvo::toUtf8(text));
  const std::string document = kelvo::toUtf8(modeler.solveToString(text));
  if (*c.refusal) {
    EXPECT_NE(modeler.getStatusCode(), StatusSuccess) << document;
    EXPECT_EQ(kelvo::toUtf8(modeler.getStatusMessage()).rfind(c.refusal, 0), 0u)
        << kelvo::toUtf8(modeler.getStatusMessage());
    return;
  }
    ASSERT_EQ(modeler.getStatusCode(), StatusSuccess) << document;
    const web::json::value result = web::json::value::parse(document);
    const web::json::value& table =
        result.at(predicts(c) ? "predict1" : "fit1")
            .at(c.evaluation == std::string("rules") ? "transformedData" : c.evaluation);
    const auto column = [&table](const std::string& name) -> const web::json::value& {
      const auto& names = table.at("colNames").as_array();
      const auto found = std::find_if(names.begin(), names.end(), [&](const web::json::value& n) {
        return n.as_string() == name;
      });
      EXPECT_NE(found, names.end()) << name << " in " << table.serialize();
      return table.at("data").at(static_cast<std::size_t>(found - names.begin()));
    };
    const web::json::value expected = web::json::value::parse(c.expected);
    if (c.evaluation == std::string("rules")) {
      EXPECT_EQ(rulePairs(column("antecedent"), column("consequent")),
                rulePairs(expected.at("antecedent"), expected.at("consequent")));
      return;
    }
    for (const auto& [name, values] : expected.as_object()) {
      SCOPED_TRACE(name);
      expectSameValues(column(name), values);
    }
}

TEST_F(EstimatorSettingsTest, EachSettingGivesItsPeersOutputOrIsRefused) {
  for (const SettingCase& c : kCases) check(c);
}

}  // namespace
}  // namespace Vexaro::Kelvo
