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

constexpr const char* kTreeTraining =
    "x,y\n1,1.2\n2,0.7\n3,1.4\n4,0.9\n5,1.1\n6,0.6\n7,1.3\n8,1.0\n9,5.2\n10,4.7\n11,5.4\n"
    "12,4.9\n13,5.1\n14,4.6\n15,5.3\n16,5.0\n";

// The data of each row: its training file, and its test file where the
// estimator predicts (as in the reference script).
const struct {
  const char* name;
  const char* training;
  const char* test;
} kData[] = {
    {"reg", "x,y\n1,1\n2,3\n3,2\n4,5\n6,4\n9,8\n", "x,y\n2.4,0\n5.2,0\n7.7,0\n"},
    {"cls", "x,label\n1,a\n2,a\n3,a\n10,b\n11,b\n", "x,label\n9.5,b\n2.5,a\n"},
    {"unseen", "x,label\n1,a\n2,a\n3,a\n10,b\n11,b\n", "x,label\n9.5,b\n2.5,c\n"},
    {"bestreg", "x,y\n1,5\n2,3\n5,1\n6,6\n8,9\n13,6\n14,9\n",
     "x,y\n1.3,0\n2.3,2\n13.3,8\n14.3,1\n"},
    {"bestcls", "x,label\n1,q\n5,q\n6,q\n7,q\n9,p\n10,p\n14,p\n15,q\n17,q\n",
     "x,label\n1.3,p\n5.3,p\n7.3,p\n11.3,q\n12.3,p\n14.3,p\n"},
    {"nb", "f,label\nu,a\nu,a\nu,a\nv,a\nv,a\nv,b\nu,b\nv,b\n", "f,label\nu,a\nv,b\n"},
    {"pca", "x,y\n2,1\n3,4\n5,3\n7,8\n9,7\n4,2\n", nullptr},
    {"scale", "x,y\n1,-3\n2,0\n4,5\n7,10\n", nullptr},
    {"baskets", "beer,chips,cola\n0,1,1\n1,1,0\n1,1,1\n1,0,1\n0,1,1\n1,1,0\n1,1,1\n0,0,1\n",
     nullptr},
    {"hc", "x,y\n15,8\n17,11\n3,15\n5,0\n12,11\n8,13\n0,1\n19,19\n", nullptr},
    {"bin",
     "a,b,c,d,e\n1,0,1,0,0\n0,1,1,1,0\n1,1,0,1,1\n1,1,0,1,0\n0,0,1,1,1\n0,0,0,0,1\n0,1,0,1,1\n",
     nullptr},
    // The Minkowski (p = 3) distances of the points of "hc".
    {"dist",
     "d1,d2,d3,d4,d5,d6,d7,d8\n"
     "0,3.271066,12.746571,11.477587,3.779763,7.763936,15.491844,11.173556\n"
     "3.271066,0,14.108008,14.516430,5,9.032802,18.082950,8.041452\n"
     "12.746571,14.108008,0,15.011842,9.256022,5.104469,14.045769,16.082903\n"
     "11.477587,14.516430,15.011842,0,11.873675,13.053038,5.013298,21.255385\n"
     "3.779763,5,9.256022,11.873675,0,4.160168,13.972736,9.491220\n"
     "7.763936,9.032802,5.104469,13.053038,4.160168,0,13.084265,11.565474\n"
     "15.491844,18.082950,14.045769,5.013298,13.972736,13.084265,0,23.325553\n"
     "11.173556,8.041452,16.082903,21.255385,9.491220,11.565474,23.325553,0\n",
     nullptr},
    {"fs",
     "x1,x2,x3,c\n1,0,2.5,p\n3,1,3.1,q\n2,0,4.7,p\n3,1,1.2,q\n1,0,5.5,q\n2,0,0.3,p\n3,1,3.9,q\n"
     "1,1,2.2,p\n2,0,6.1,p\n3,1,4.4,q\n1,1,1.8,q\n2,0,5.0,p\n",
     nullptr},
    {"colors", "color,n\nred,1\nblue,2\ngreen,3\nred,4\n", nullptr},
    {"texts",
     "text\nNew York traffic grows\nYork river bridges new bridges\nTraffic near New York bridges\n"
     "new river traffic\n",
     nullptr},
    {"tdm", "t1,t2,t3,t4\n1,0,2,0\n0,3,0,1\n2,1,1,0\n0,0,1,4\n1,2,0,1\n", nullptr},
    {"gaps", "a,b,c,color\n1,10,5,red\n,20,,blue\n3,,7,red\n8,40,,\n4,30,7,blue\n,26,6,red\n",
     nullptr},
    {"strata", "x,label\n1,a\n2,a\n3,b\n4,a\n5,a\n6,b\n7,a\n8,a\n9,b\n10,a\n11,a\n12,b\n", nullptr},
    {"tree", kTreeTraining, "x,y\n1.5,1\n3.5,1\n5.5,1\n7.5,1\n9.5,5\n11.5,5\n13.5,5\n15.5,5\n"},
    // The same tree, validated where the least error and the one standard error
    // rule choose different subtrees.
    {"prune", kTreeTraining,
     "x,y\n1.5,1.1\n3.5,1.1\n5.5,0.7\n7.5,1.2\n9.5,5.2\n11.5,5.0\n13.5,4.6\n15.5,5.2\n"},
    {"net", "x,label\n1,0\n2,0\n3,1\n4,0\n5,1\n6,1\n7,0\n8,1\n", "x,label\n2.5,0\n4.5,1\n6.5,1\n"},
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
    // univariate: the feature of the least chi-square p-value (x1), and of the largest
    // statistic (x3, by value twelve groups), as FeatureSelectionTest's peer scores have them.
    {L"featureSelection", L"univariate",
     L"metric: \"chi2\", binningTypeFeatures: \"none\", numTopFeatures: 1, usePvalueForSelection: "
     L"true",
     "fs", "transformedData", R"({"x1": [1, 3, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2]})"},
    {L"featureSelection", L"univariate",
     L"metric: \"chi2\", binningTypeFeatures: \"none\", numTopFeatures: 1", "fs", "transformedData",
     R"({"x3": [2.5, 3.1, 4.7, 1.2, 5.5, 0.3, 3.9, 2.2, 6.1, 4.4, 1.8, 5.0]})"},
    // partitioning: by definition, the shares taken in row order, or the parts that a
    // column names.
    {L"transformation", L"partitioning",
     L"partitionMethod: \"sequential\", ratios: [[\"training\", 0.7], [\"test\", 0.3]]", "parts",
     "transformedData",
     R"({"Partition": ["training", "training", "training", "training", "training", "training",
                       "training", "test", "test", "test"]})"},
    {L"transformation", L"partitioning",
     L"partitionMethod: \"manual\", partitionVariable: [\"part\"]", "parts", "transformedData",
     R"({"Partition": ["training", "test", "training", "training", "test", "training", "training",
                       "training", "test", "training"]})"},
    // factorization: by definition, the categories numbered in their sorted order from the
    // column's base index.
    {L"transformation", L"factorization", L"baseIndex: [[\"color\", 2]]", "colors",
     "transformedData", R"({"color": [4, 2, 3, 4], "n": [1, 2, 3, 4]})"},
    // The refusals: a key the estimator does not take, a word it does not build.
    {L"classification", L"nearestNeighbors", L"numNeighbors: 3, maxNumLevels: 3", "cls",
     "predictions", "",
     "The estimator 'nearestNeighbors' takes no setting 'maxNumLevels'; it takes 'numNeighbors',"},
    {L"transformation", L"rescaling", L"method: \"normalize\"", "scale", "transformedData", "",
     "The estimator 'rescaling' takes no setting 'method'; it takes 'technique', 'normType'."},
    {L"transformation", L"partitioning", L"partitionMethod: \"manual\"", "parts", "transformedData",
     "", "A manual partition needs one partition variable"},
    {L"transformation", L"rescaling", L"technique: \"normalization\", normType: \"l1\"", "scale",
     "transformedData", "",
     "The setting 'normType' applies to the technique 'unit_normalization' only."},
    {L"transformation", L"imputation", L"imputationStrategy: [[\"n\", \"value\"]]", "colors",
     "transformedData", "",
     "The imputation strategy 'value' of the column 'n' needs its constant in 'placeHolder'."},
    {L"transformation", L"imputation", L"imputationStrategy: [[\"color\", \"median\"]]", "colors",
     "transformedData", "",
     "The column 'color' holds texts: its imputation strategy 'median' needs numbers."},
    {L"transformation", L"imputation", L"imputationStrategy: [[\"size\", \"mean\"]]", "colors",
     "transformedData", "",
     "The imputation strategy names the column 'size', which the data do not hold."},
    {L"textMining", L"latentSemanticAnalysis", L"maxNumConcepts: 2", "tdm", "termImportance", "",
     "The evaluation 'termImportance' needs the setting 'computeTermImportance'."},
    {L"clustering", L"hierarchical", L"inputDataType: \"distance_matrix\"", "hc", "clusters", "",
     "A dissimilarity matrix needs as many columns as rows."},
    {L"classification", L"findBestModel", L"bestLearnerMetric: \"r2\"", "bestcls", "predictions",
     "", "The metric 'r2' does not score a classification; a classification search takes"},
    {L"classification", L"findBestModel", L"bestLearnerMetric: \"f1\"", "bestcls", "predictions",
     "", "The scoring metric 'F1' scores the success class: the search needs a successClass."},
    {L"classification", L"neuralNetwork", L"numNeurons: 3", "unseen", "predictions", "",
     "The validation target holds the class 'c', unknown to the model."},
    {L"classification", L"neuralNetwork", L"numNeurons: [3, 2], numHiddenLayers: 3", "net",
     "posteriorProbabilities", "", "numHiddenLayers is 3, but numNeurons gives 2 layers."},
};

// The words without a peer here: each changes the output from that of the
// same model without it (another activation, order of learning, number
// of hidden layers or rows of the stopping error, another stratification,
// a test part).
struct ChangeCase {
  const wchar_t* family;
  const wchar_t* algorithm;
  const wchar_t* parameters;
  const wchar_t* changed;  // the same parameters and the setting
  const char* data;
  const char* evaluation;
};

const ChangeCase kChanges[] = {
    {L"classification", L"neuralNetwork", L"numNeurons: [3]",
     L"numNeurons: [3], hiddenLayerActivation: \"logistic_sigmoid\"", "net",
     "posteriorProbabilities"},
    {L"classification", L"neuralNetwork", L"numNeurons: [3]",
     L"numNeurons: [3], outputLayerActivation: \"logistic_sigmoid\"", "net",
     "posteriorProbabilities"},
    {L"classification", L"neuralNetwork", L"numNeurons: 3", L"numNeurons: 3, numHiddenLayers: 2",
     "net", "posteriorProbabilities"},
    // The tolerance is met at another epoch on each partition's error.
    {L"classification", L"neuralNetwork",
     L"numNeurons: [3], errorTolerance: 0.45, dataForErrorComputation: \"only_train\"",
     L"numNeurons: [3], errorTolerance: 0.45, dataForErrorComputation: \"train_and_valid\"",
     "net", "posteriorProbabilities"},
    {L"classification", L"neuralNetwork",
     L"numNeurons: [3], errorTolerance: 0.45, dataForErrorComputation: \"only_valid\"",
     L"numNeurons: [3], errorTolerance: 0.45, dataForErrorComputation: \"train_and_valid\"",
     "net", "posteriorProbabilities"},
    {L"classification", L"neuralNetwork", L"numNeurons: [3], learningOrder: \"random\"",
     L"numNeurons: [3], learningOrder: \"original\"", "net", "posteriorProbabilities"},
    {L"transformation", L"stratifiedSampling",
     L"sampleFraction: 0.5, stratificationMethod: \"proportional\", stratumSampleSize: 2",
     L"sampleFraction: 0.5, stratificationMethod: \"equal_size\", stratumSampleSize: 2", "strata",
     "transformedData"},
    {L"transformation", L"oversamplePartitioning",
     L"successClass: \"b\", successRatioInTraining: 0.5",
     L"successClass: \"b\", successRatioInTraining: 0.5, testRatioFromValidation: 0.5", "strata",
     "transformedData"},
};

class EstimatorSettingsTest : public ::testing::Test {
 protected:
  EstimatorSettingsTest() {
    fs::create_directories(root.path());
    for (const auto& data : kData) {
      std::ofstream(root.path() / (std::string(data.name) + ".csv")) << data.training;
      if (data.test)
        std::ofstream(root.path() / (std::string(data.name) + "-test.csv")) << data.test;
    }
    modeler.setDataPath(WString(root.path().wstring())).setResourceID(L"r");
  }

  // The transformers that take the fit's target column as their strata or
  // success class, and the selections scored against it.
  static bool takesTarget(const SettingCase& c) {
    const std::wstring algorithm = c.algorithm;
    return c.family == std::wstring(L"featureSelection") || algorithm == L"stratifiedSampling" ||
           algorithm == L"oversamplePartitioning";
  }

  static bool predicts(const SettingCase& c) {
    return c.family == std::wstring(L"classification") || c.family == std::wstring(L"regression");
  }

  // The model of a row: a fit over its data, then a prediction over its
  // test data for a supervised estimator. A best-model search searches two
  // learners (as in the reference script).
  static std::wstring model(const SettingCase& c) {
    const std::wstring data = kelvo::fromUtf8(c.data);
    const std::wstring family = c.family;
    const std::wstring target = family == L"featureSelection" ? L"c"
                                : family == L"regression"     ? L"y"
                                                              : L"label";
    const std::wstring evaluation =
        kelvo::fromUtf8(c.evaluation == std::string("rules") ? "transformedData" : c.evaluation);
    std::wstring text = L"{dataSources: {s: {type: \"csv\", connection: \"" + data + L".csv\"}";
    if (predicts(c)) text += L", t: {type: \"csv\", connection: \"" + data + L"-test.csv\"}";
    text += L"},\n datasets: {d1: {binding: \"s\"";
    if (takesTarget(c)) text += L", targetCol: \"" + target + L"\"";
    if (predicts(c)) {
      text +=
          L", targetCol: \"" + target + L"\"}, d2: {binding: \"t\", targetCol: \"" + target + L"\"";
    }
    text += L"}},\n estimator: {e1: {type: \"" + std::wstring(c.family) + L"\", algorithm: \"" +
            c.algorithm + L"\", parameters: {" + c.parameters + L"}";
    if (c.algorithm == std::wstring(L"findBestModel"))
      text += family == L"regression" ? L", learners: [\"linearRegression\", \"nearestNeighbors\"]"
                                      : L", learners: [\"nearestNeighbors\", \"discriminantAnalysis\"]";
    text += L"}},\n actions: {fit1: {action: \"fit\", data: \"d1\", estimator: \"e1\"";
    if (predicts(c)) {
      text +=
          L", validData: \"d2\"}, predict1: {action: \"predict\", fittedModel: \"fit1\","
          L" data: \"d2\"";
    }
    return text + L", evaluations: [\"" + evaluation + L"\"]}}}";
  }

  // Solves the row's model and compares its output or its refusal.
  void check(const SettingCase& c);
  // The evaluation of the change's model under the parameters, serialised.
  std::string output(const ChangeCase& c, const wchar_t* parameters);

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
  // A selection keeps the expected features alone.
  if (c.family == std::wstring(L"featureSelection")) {
    EXPECT_EQ(table.at("colNames").size(), expected.size()) << table.serialize();
  }
}

TEST_F(EstimatorSettingsTest, EachSettingGivesItsPeersOutputOrIsRefused) {
  for (const SettingCase& c : kCases) check(c);
}

std::string EstimatorSettingsTest::output(const ChangeCase& c, const wchar_t* parameters) {
  const SettingCase setting{c.family, c.algorithm, parameters, c.data, c.evaluation, ""};
  const std::string document = kelvo::toUtf8(modeler.solveToString(model(setting)));
  EXPECT_EQ(modeler.getStatusCode(), StatusSuccess) << document;
  if (modeler.getStatusCode() != StatusSuccess) return std::string();
  return web::json::value::parse(document)
      .at(predicts(setting) ? "predict1" : "fit1")
      .at(c.evaluation)
      .serialize();
}

TEST_F(EstimatorSettingsTest, EachWordWithoutAPeerChangesTheOutput) {
  for (const ChangeCase& c : kChanges) {
    SCOPED_TRACE(kelvo::toUtf8(c.changed));
    const std::string before = output(c, c.parameters);
    const std::string after = output(c, c.changed);
    EXPECT_NE(before, after) << after;
  }
}

// Settings written as keys of the estimator's entry, beside or without its
// parameters object, are its settings as well: each row of the table gives
// the same document (or the same refusal) with its parameters moved there.
TEST_F(EstimatorSettingsTest, SettingsWrittenInTheEntryAreItsParameters) {
  for (const SettingCase& c : kCases) {
    if (!*c.parameters) continue;
    const std::wstring inParameters = model(c);
    std::wstring inEntry = inParameters;
    const std::wstring written = L", parameters: {" + std::wstring(c.parameters) + L"}";
    inEntry.replace(inEntry.find(written), written.size(), L", " + std::wstring(c.parameters));
    SCOPED_TRACE(kelvo::toUtf8(inEntry));
    const std::wstring expected = modeler.solveToString(inParameters);
    const std::wstring expectedMessage = modeler.getStatusMessage();
    EXPECT_EQ(kelvo::toUtf8(modeler.solveToString(inEntry)), kelvo::toUtf8(expected));
    EXPECT_EQ(kelvo::toUtf8(modeler.getStatusMessage()), kelvo::toUtf8(expectedMessage));
  }
}

// The keys that the reader reads for every entry (a comment, the entry's
// own name) say what the entry is and are no settings of its algorithm:
// each row gives the same document (or the same refusal) with them written
// in the entry.
TEST_F(EstimatorSettingsTest, TheKeysOfEveryEntryAreNoSettings) {
  for (const SettingCase& c : kCases) {
    const std::wstring plain = model(c);
    std::wstring described = plain;
    const std::wstring entry = L"e1: {";
    described.insert(described.find(entry) + entry.size(),
                     L"comment: \"a note\", name: \"e1\", ");
    SCOPED_TRACE(kelvo::toUtf8(described));
    const std::wstring expected = modeler.solveToString(plain);
    const std::wstring expectedMessage = modeler.getStatusMessage();
    EXPECT_EQ(kelvo::toUtf8(modeler.solveToString(described)), kelvo::toUtf8(expected));
    EXPECT_EQ(kelvo::toUtf8(modeler.getStatusMessage()), kelvo::toUtf8(expectedMessage));
  }
}

// A key of the entry that the estimator does not take is refused as it is
// in the parameters, never dropped.
TEST_F(EstimatorSettingsTest, AnEntryKeyTheEstimatorDoesNotTakeIsRefused) {
  const std::string document = kelvo::toUtf8(modeler.solveToString(
      L"{dataSources: {s: {type: \"csv\", connection: \"baskets.csv\"}},\n"
      L" datasets: {d1: {binding: \"s\"}},\n"
      L" estimator: {e1: {type: \"affinityAnalysis\", algorithm: \"associationRules\","
      L" numNeighbors: 3}},\n"
      L" actions: {fit1: {action: \"fit\", data: \"d1\", estimator: \"e1\","
      L" evaluations: [\"transformedData\"]}}}"));
  EXPECT_NE(modeler.getStatusCode(), StatusSuccess) << document;
  EXPECT_EQ(kelvo::toUtf8(modeler.getStatusMessage())
                .rfind("The estimator 'associationRules' takes no setting 'numNeighbors'", 0),
            0u)
      << kelvo::toUtf8(modeler.getStatusMessage());
}

// A learner of a best-model search, written as an object, takes the
// settings of its algorithm: a search of that one learner predicts as the
// estimator does, and a key the algorithm does not take is refused.
TEST_F(EstimatorSettingsTest, ALearnerObjectTakesItsAlgorithmsSettings) {
  const wchar_t* settings = L"numNeighbors: 3, weightingScheme: \"inverse_distance\"";
  const SettingCase alone{L"regression", L"nearestNeighbors", settings, "reg", "predictions", ""};
  const std::string expected = kelvo::toUtf8(modeler.solveToString(model(alone)));
  ASSERT_EQ(modeler.getStatusCode(), StatusSuccess) << expected;
  const auto searched = [&](const std::wstring& learnerSettings) {
    std::wstring text =
        model({L"regression", L"findBestModel", L"", "reg", "predictions", ""});
    const std::wstring learners = L"learners: [\"linearRegression\", \"nearestNeighbors\"]";
    text.replace(text.find(learners), learners.size(),
                 L"learners: [{algorithm: \"nearestNeighbors\", parameters: {" + learnerSettings +
                     L"}}]");
    return kelvo::toUtf8(modeler.solveToString(text));
  };
  const std::string document = searched(settings);
  ASSERT_EQ(modeler.getStatusCode(), StatusSuccess) << document;
  EXPECT_EQ(web::json::value::parse(document).at("predict1").at("predictions").serialize(),
            web::json::value::parse(expected).at("predict1").at("predictions").serialize());
  searched(L"numNeighbors: 3, bogus: 2");
  EXPECT_EQ(kelvo::toUtf8(modeler.getStatusMessage())
                .rfind("The estimator 'nearestNeighbors' takes no setting 'bogus'", 0),
            0u)
      << kelvo::toUtf8(modeler.getStatusMessage());
}

// Hidden layers of one count of neurons are the network of that count
// listed per layer.
TEST_F(EstimatorSettingsTest, HiddenLayersOfOneCountAreThatCountListedPerLayer) {
  const ChangeCase c{L"regression", L"neuralNetwork", L"numNeurons: 3, numHiddenLayers: 2",
                     L"numNeurons: [3, 3]", "reg", "predictions"};
  const std::string listed = output(c, c.changed);
  EXPECT_EQ(output(c, c.parameters), listed);
  EXPECT_NE(output(c, L"numNeurons: 3"), listed);
}

// A fit's parameters set the transformer it fits: the rules kept from the
// fit's minConfidence on, as the estimator's own (the table above).
TEST_F(EstimatorSettingsTest, TheFitsParametersSetTheFittedTransformer) {
  const std::string document = kelvo::toUtf8(modeler.solveToString(
      L"{dataSources: {s: {type: \"csv\", connection: \"baskets.csv\"}},\n"
      L" datasets: {d1: {binding: \"s\"}},\n"
      L" estimator: {e1: {type: \"affinityAnalysis\", algorithm: \"associationRules\","
      L" parameters: {minSupport: 0.3}}},\n"
      L" actions: {fit1: {action: \"fit\", data: \"d1\", estimator: \"e1\","
      L" parameters: {minConfidence: 0.8}, evaluations: [\"transformedData\"]}}}"));
  ASSERT_EQ(modeler.getStatusCode(), StatusSuccess) << document;
  const web::json::value result = web::json::value::parse(document);
  const web::json::value& rules = result.at("fit1").at("transformedData").at("data");
  EXPECT_EQ(rulePairs(rules.at(1), rules.at(2)),
            (std::set<std::pair<std::string, std::string>>{{"beer", "chips"}}));
}

}  // namespace
}  // namespace Vexaro::Kelvo
