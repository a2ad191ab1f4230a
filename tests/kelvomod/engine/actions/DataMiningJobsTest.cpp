// Big-data, text-mining and affinity models and evaluation exports, solved
// through the engine over a data folder of their own.

#include "kelvomod/engine/IEngine.h"
#include "kelvomod/engine/Modeler.h"
#include "kelvomod/engine/input/FittedModelLocations.h"
#include "kelvomod/runtime/Utf8Text.h"
#include "platform/pellum/Exception.h"
#include "platform/vexarosdk/BigData.h"
#include "support/TempDirectory.h"

// gtest before cpprest, whose U macro would rename gtest's template parameters.
#include <gtest/gtest.h>

#include <cpprest/json.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Vexaro::Kelvo {
namespace {

namespace fs = std::filesystem;

// The sample standard deviations of sales.csv by region, in order of first
// appearance, as pandas gives them (reference/summary_stddev.py):
// north, south, east (one row: NaN).
const double kAmountStdDev[] = {1.3768926368215255, 4.772970773009196, NAN};
// North's units 3, 4 and 5 lie 1, 0 and 1 away from their mean 4, giving sqrt(2 / 2) = 1; south's
// 1 and 2 give sqrt(0.5 / 1). East's single row leaves n - 1 = 0 to divide by, hence the NaN.
const double kUnitsStdDev[] = {1.0, 0.7071067811865476, NAN};

// The regions are interleaved, so a summary has to gather rows that do not stand together. Tests
// below count on one header line, six data rows and a single row for east; changing a row changes
// their expected tables too.
const char kSales[] =
    "region,amount,units\n"
    "north,12.5,3\n"
    "south,7.25,1\n"
    "north,9.75,4\n"
    "south,14.0,2\n"
    "north,11.0,5\n"
    "east,6.5,2\n";

// gtest constructs a fresh fixture for each TEST_F, so a test has its own root, data folder and
// modeler and may add files and links freely. The engine is pointed at "data" inside root, which
// leaves room beside that folder for files a model must not reach.
class DataMiningJobsTest : public ::testing::Test {
 protected:
  // The body may use folder() and modeler because members are constructed before it runs. The
  // directory has to be made before the first write: an output stream creates a file but not the
  // folder it lies in.
  DataMiningJobsTest() {
    fs::create_directories(folder());
    write("sales.csv", kSales);
    write("baskets.csv",
          "beer,chips,cola\n0,1,1\n1,1,0\n1,1,1\n1,0,1\n0,1,1\n1,1,0\n1,1,1\n0,0,1\n");
    // Words repeat within a line, such as "lends" in the first and "storm" in the last, so term
    // weightings that treat a count of 2 differently from a count of 1 lead to different tables.
    write("notes.csv",
          "text\nRates rise as the bank lends and lends.\nThe storm hit the coast.\n"
          "Interest rates and bank loans and bank rates.\nA coast storm and a storm again.\n");
    // The points follow y = 2x + 1 except the third, 7.5 instead of 7. With y as the target, x is
    // the one term beside the intercept.
    write("train.csv", "x,y\n1,3\n2,5\n3,7.5\n4,9\n5,11\n");
    // Written beside the data folder, not through write(), so that "../outside.csv" names a file
    // that does exist. Its header word "secret" is what a test searches for to tell whether
    // contents got into a result.
    std::ofstream(root.path() / "outside.csv") << "secret,data\n1,2\n";
    modeler.setDataPath(WString(folder().wstring())).setResourceID(L"r");
  }

  fs::path folder() const { return root.path() / "data"; }
  // The stream is a temporary, closed at the end of the statement, so the file is complete on disk
  // before a solve reads it.
  void write(const char* name, const std::string& text) const {
    std::ofstream(folder() / name) << text;
  }

  // The result document of a model that must solve.
  web::json::value solved(const std::wstring& model) {
    // The status is that of the last run, so it is read only after the solve.
    const std::wstring document = modeler.solveToString(model);
    EXPECT_EQ(modeler.getStatusCode(), StatusSuccess) << kelvo::toUtf8(document);
    // gtest's ASSERT macros return no value and cannot be used in a function that returns one. A
    // failed solve is therefore recorded by the EXPECT above and handed back as JSON null, which
    // callers check before reaching into the document.
    if (modeler.getStatusCode() != StatusSuccess) return web::json::value::null();
    return web::json::value::parse(kelvo::toUtf8(document));
  }
  // The status message of a model that must fail.
  std::string failure(const std::wstring& model) {
    const std::wstring document = modeler.solveToString(model);
    // An unexpected success prints the result document, since the status message would say little
    // then. The message is returned either way, so the caller's comparison runs as well.
    EXPECT_NE(modeler.getStatusCode(), StatusSuccess) << kelvo::toUtf8(document);
    return kelvo::toUtf8(modeler.getStatusMessage());
  }

  // Declared before modeler, so it is destroyed after it: the folder outlives the modeler that
  // reads from it.
  kelvo::test::TempDirectory root;
  Modeler modeler;
};

// A big-data job of the algorithm, its settings the action's parameters.
std::wstring bigDataModel(const std::wstring& algorithm, const std::wstring& parameters) {
  // Both arguments are pasted in as they stand, so the caller writes the quotes and commas inside
  // parameters. The action gives no data, which makes the job read its own file, and messages
  // about that file name the action, t1.
  return L"{estimator: {j1: {type: \"bigData\", algorithm: \"" + algorithm +
         L"\"}},\n actions: {t1: {action: \"transform\", estimator: \"j1\", parameters: {" +
         parameters + L"}, evaluations: [\"transformedData\"]}}}";
}

// A fit of the estimator over the data file, reporting its transform, and
// the actions given after it.
std::wstring fitModel(const std::wstring& type, const std::wstring& algorithm,
                      const std::wstring& file, const std::wstring& parameters,
                      const std::wstring& moreActions = L"") {
  // moreActions follows directly on the closing brace of fit1 and so must begin with a comma. The
  // line breaks matter: the estimator and its parameters stand on the third line, and the test of
  // an unknown weighting word expects "Line3" in its message.
  return L"{dataSources: {s: {type: \"csv\", connection: \"" + file +
         L"\"}},\n datasets: {d1: {binding: \"s\"}},\n estimator: {e1: {type: \"" + type +
         L"\", algorithm: \"" + algorithm + L"\", parameters: {" + parameters +
         L"}}},\n actions: {fit1: {action: \"fit\", data: \"d1\", estimator: \"e1\","
         L" evaluations: [\"transformedData\"]}" +
         moreActions + L"}}";
}

// The returned reference points into the document, which must outlive it; pass a named value, not
// the temporary a call to solved() returns. A missing action or evaluation throws from at() and so
// fails the test.
const web::json::value& transformed(const web::json::value& document, const char* action) {
  return document.at(action).at("transformedData");
}

// A table holds its cells by column, not by row: data.at(1) is the whole second column.
std::vector<double> numbersOf(const web::json::value& table, std::size_t column) {
  std::vector<double> values;
  // JSON has no NaN, so such a cell arrives as null and is turned back into NAN for the
  // comparison.
  for (const web::json::value& cell : table.at("data").at(column).as_array())
    values.push_back(cell.is_null() ? NAN : cell.as_double());
  return values;
}

void expectNumbers(const std::vector<double>& actual, const std::vector<double>& expected) {
  // The sizes must agree before the loop indexes both vectors. This ASSERT leaves only this
  // function; the calling test goes on.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // NaN compares unequal to everything, itself included, so a tolerance check could never pass
    // and the case is tested on its own.
    if (std::isnan(expected[i])) {
      EXPECT_TRUE(std::isnan(actual[i])) << i;
    } else {
      EXPECT_NEAR(actual[i], expected[i], 1e-12) << i;
    }
  }
}

TEST_F(DataMiningJobsTest, BigDataFilesAreReadFromInsideTheDataFolderOnly) {
  const std::string outside = (root.path() / "outside.csv").string();
  const struct {
    std::wstring location;
    bool read;
  } cases[] = {
      {L"sales.csv", true},
      {L"file:sales.csv", true},
      {kelvo::fromUtf8((folder() / "sales.csv").string()), true},
      {kelvo::fromUtf8("file://" + (folder() / "sales.csv").string()), true},
      {L"../outside.csv", false},
      {kelvo::fromUtf8(outside), false},
      {kelvo::fromUtf8("file://" + outside), false},
      {L"file:///etc/passwd", false},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(kelvo::toUtf8(test.location));
    // Only the refused locations are solved with this model. Those that are read get a second one
    // without the delimiter, because sales.csv is split at commas and a colon would not give its
    // three columns.
    const std::wstring model =
        bigDataModel(L"sampling", L"fileLocation: \"" + test.location +
                                      L"\", sampleFraction: 1, delimiter: \":\"");
    if (test.read) {
      const std::wstring csv =
          bigDataModel(L"sampling", L"fileLocation: \"" + test.location + L"\", sampleFraction: 1");
      const web::json::value document = solved(csv);
      // The failure is already recorded; going on keeps at() from throwing on null and lets the
      // remaining locations run.
      if (document.is_null()) continue;
      EXPECT_EQ(transformed(document, "t1").at("colNames").serialize(),
                "[\"region\",\"amount\",\"units\"]");
      // The length of the first column is the number of rows: a fraction of 1 keeps all six.
      EXPECT_EQ(transformed(document, "t1").at("data").at(0).size(), 6u);
    } else {
      EXPECT_EQ(failure(model), "Data source 't1' lies outside the data folder.");
    }
  }
}

// A job given a data set runs on it, so an action that gives one never
// reads the job's file: the action's settings of that file are refused
// saying where they belong, on a fit as on a transform with data. The same
// transform without data reads the file.
TEST_F(DataMiningJobsTest, FileSettingsOfAnActionThatGivesDataAreRefused) {
  // data is pasted between the action's name and its transformer, so it is either empty or brings
  // its own leading comma. The sampling fraction sits on the transformer, so the parameters
  // argument holds just the action's own settings.
  const auto model = [](const wchar_t* action, const wchar_t* data, const wchar_t* parameters) {
    return std::wstring(
               L"{dataSources: {s: {type: \"csv\", connection: \"sales.csv\"}},\n"
               L" datasets: {d1: {binding: \"s\"}},\n"
               L" transformer: {j1: {type: \"bigData\", algorithm: \"sampling\","
               L" parameters: {sampleFraction: 1}}},\n"
               L" actions: {a1: {action: \"") +
           action + L"\"" + data + L", transformer: \"j1\", parameters: {" + parameters +
           L"}, evaluations: [\"transformedData\"]}}}";
  };
  const struct {
    const wchar_t* action;
    const wchar_t* data;
    const wchar_t* parameters;
    // The quoted setting names in the order the message lists them, or null where the model must
    // solve.
    const char* refused;
  } cases[] = {
      {L"fit", L", data: \"d1\"",
       L"fileLocation: \"nosuchfile.csv\", sparkServer: \"spark://h:7077\"",
       "'fileLocation', 'sparkServer'"},
      {L"fit", L", data: \"d1\"", L"delimiter: \";\", headerExists: false",
       "'delimiter', 'headerExists'"},
      {L"transform", L", data: \"d1\"", L"fileLocation: \"nosuchfile.csv\"", "'fileLocation'"},
      {L"fit", L", data: \"d1\"", L"sampleSize: 2", nullptr},
      {L"transform", L"", L"fileLocation: \"sales.csv\"", nullptr},
  };
  for (const auto& c : cases) {
    const std::wstring text = model(c.action, c.data, c.parameters);
    SCOPED_TRACE(kelvo::toUtf8(text));
    // sampleSize with data solves because it is no setting of the file, and fileLocation solves
    // where no data is given. Just the column names are compared, as the two cases need not keep
    // the same number of rows.
    if (!c.refused) {
      const web::json::value document = solved(text);
      if (!document.is_null()) {
        EXPECT_EQ(transformed(document, "a1").at("colNames").serialize(),
                  "[\"region\",\"amount\",\"units\"]");
      }
      continue;
    }
    // The file nosuchfile.csv does not exist, so this exact message also shows that the settings
    // were refused before a read could fail.
    EXPECT_EQ(failure(text), std::string("The settings ") + c.refused +
                                 " of action 'a1' name the file a job reads, but the action runs "
                                 "the job on its data set 'd1': they belong on a transform action "
                                 "without data, which reads the file.");
  }
}

// A job loaded from a scoring document reads from the data folder too.
TEST_F(DataMiningJobsTest, ScoredBigDataJobsReadInsideTheDataFolderOnly) {
  // Builds by hand what a scoring run needs: a sampler written to JSON and loaded as model m1, an
  // empty data set d1, and a transform t1 joining the two by name. The engine is local, so the
  // second location starts from a fresh one. The result document comes back as text, whether the
  // run succeeds or fails.
  const auto scored = [&](const wchar_t* location) {
    IEngine engine;
    engine.settings.resourceId = L"r";
    engine.settings.dataPath = WString(folder().wstring());
    BigData::Sampler sampler;
    // The location travels inside the model's JSON, not in a setting of the action, so the folder
    // check has to apply to what a loaded model brings along.
    sampler.setFileLocation(location).setSampleFraction(1).setName(L"m1");
    auto model = std::make_shared<Model>();
    model->name = L"m1";
    model->jsonText = sampler.toJSON();
    loadScoringModel(engine, model);
    // The action's data set is empty: the job reads its file.
    auto source = DataSource::create();
    source->name = L"s";
    source->stringProperties[L"direction"] = L"export";
    engine.setDataSource(L"s", source);
    auto dataset = Dataset::create();
    dataset->name = L"d1";
    dataset->stringProperties[L"binding"] = L"s";
    // The qualified call picks the method of ModelDescription itself, even where IEngine declares
    // one of the same name.
    engine.ModelDescription::addDataset(L"d1", dataset);
    auto transform = std::make_shared<Action>();
    transform->name = L"t1";
    // These names must match the ones given above: m1 for the loaded model and d1 for the data
    // set.
    transform->stringProperties = {
        {L"action", L"transform"}, {L"fittedModel", L"m1"}, {L"data", L"d1"}};
    transform->evaluationsText = L"evaluations : [\"transformedData\"]";
    engine.ModelDescription::addAction(L"t1", transform, false);
    return kelvo::toUtf8(engine.runActions(RunMode::Solve));
  };
  const std::string inside = scored(L"sales.csv");
  // The document is searched as text: code 0 marks success, and the column name "region" shows
  // that rows of sales.csv came through.
  EXPECT_NE(inside.find("\"code\":0"), std::string::npos) << inside;
  EXPECT_NE(inside.find("\"region\""), std::string::npos) << inside;
  const std::string outside = scored(L"../outside.csv");
  EXPECT_NE(outside.find("Data source 't1' lies outside the data folder."), std::string::npos)
      << outside;
  // "secret" is the first column name of outside.csv, so finding it would mean the file had been
  // read in spite of the error.
  EXPECT_EQ(outside.find("secret"), std::string::npos) << outside;
}

// Every setting word of the model language for a big-data job.
TEST_F(DataMiningJobsTest, BigDataJobsTakeTheSettingWordsOfTheModelLanguage) {
  // With region as the grouping variable, column 1 of the result is the aggregate of amount and
  // column 2 that of units.
  const auto summary = [&](const std::wstring& aggregation) {
    return solved(
        bigDataModel(L"summarization", L"fileLocation: \"sales.csv\", aggregationType: \"" +
                                           aggregation + L"\", groupingVariables: [\"region\"]"));
  };
  const struct {
    const wchar_t* word;
    // The column name uses the function's own name, which can differ from the setting word: avg
    // gives mean(amount).
    const char* name;
    // One value per region, in the order north, south, east. North's amounts 12.5, 9.75 and 11.0
    // sum to 33.25, and 33.25 / 3 = 11.0833 is their mean; south's sum to 21.25 with mean 10.625.
    std::vector<double> amounts;
  } aggregations[] = {
      {L"avg", "mean(amount)", {11.083333333333334, 10.625, 6.5}},
      {L"max", "max(amount)", {12.5, 14.0, 6.5}},
      {L"min", "min(amount)", {9.75, 7.25, 6.5}},
      {L"sum", "sum(amount)", {33.25, 21.25, 6.5}},
      {L"stddev", "stddev(amount)", {kAmountStdDev[0], kAmountStdDev[1], kAmountStdDev[2]}},
  };
  for (const auto& test : aggregations) {
    SCOPED_TRACE(kelvo::toUtf8(test.word));
    const web::json::value document = summary(test.word);
    if (document.is_null()) continue;
    const web::json::value& table = transformed(document, "t1");
    EXPECT_EQ(table.at("colNames").at(1).as_string(), test.name);
    expectNumbers(numbersOf(table, 1), test.amounts);
  }
  // The loop looks at amount alone; this run checks that the second numeric column is aggregated
  // independently.
  const web::json::value deviations = summary(L"stddev");
  if (!deviations.is_null())
    expectNumbers(numbersOf(transformed(deviations, "t1"), 2),
                  {kUnitsStdDev[0], kUnitsStdDev[1], kUnitsStdDev[2]});

  // Sampling: exact draws the share's rows, approximate keeps each row with
  // its probability (all of them at 1, none at 0); the data format csv, the
  // header flag of the model language.
  const auto sampledRows = [&](const std::wstring& settings) -> std::size_t {
    // A failed solve counts as 0 rows, which is also the expected count at fraction 0; the two
    // stay apart because solved() has already recorded the failure.
    const web::json::value document =
        solved(bigDataModel(L"sampling", L"fileLocation: \"sales.csv\", " + settings));
    return document.is_null() ? 0 : transformed(document, "t1").at("data").at(0).size();
  };
  // Half of six rows is exactly three. The approximate counts are checked only at fractions 0 and
  // 1, where chance has no say.
  EXPECT_EQ(sampledRows(L"samplingType: \"exact\", sampleFraction: 0.5"), 3u);
  EXPECT_EQ(sampledRows(L"samplingType: \"approximate\", sampleFraction: 1"), 6u);
  EXPECT_EQ(sampledRows(L"samplingType: \"approximate\", sampleFraction: 0"), 0u);
  EXPECT_EQ(sampledRows(L"dataFormat: \"csv\", sampleFraction: 1"), 6u);
  // Without a header the line of column names is read as data, giving 6 + 1 = 7 rows.
  EXPECT_EQ(sampledRows(L"headerExists: false, sampleFraction: 1"), 7u);
  // The location is the same readable CSV file, so the refusal comes from the format word.
  EXPECT_EQ(
      failure(bigDataModel(L"sampling", L"fileLocation: \"sales.csv\", dataFormat: \"parquet\"")),
      "Parquet files are not read; give a CSV or JSON file.");
}

// The methods search in different ways for the same rules, so their tables must agree to the
// character. A support of 0.3 over the eight baskets needs 2.4 rows, hence three: beer with chips
// (4), beer with cola (3) and chips with cola (4) reach it, while all three together (2) do not.
TEST_F(DataMiningJobsTest, AssociationMethodsAreChosenByTheirWords) {
  const auto rules = [&](const wchar_t* method) {
    const web::json::value document =
        solved(fitModel(L"affinityAnalysis", L"associationRules", L"baskets.csv",
                        L"method: \"" + std::wstring(method) + L"\", minSupport: 0.3"));
    return document.is_null() ? std::string() : transformed(document, "fit1").serialize();
  };
  const std::string apriori = rules(L"apriori");
  // Guards the comparisons below, which would also hold if each method returned the same table
  // without rules.
  EXPECT_NE(apriori.find("beer"), std::string::npos) << apriori;
  EXPECT_EQ(rules(L"eclat"), apriori);
  EXPECT_EQ(rules(L"fpGrowth"), apriori);
}

// The tf-idf weighting words, in the estimator's parameters and in a
// transform's, each change the weights; the model reader refuses an
// unknown word.
TEST_F(DataMiningJobsTest, TfIdfWeightingWordsChangeTheWeights) {
  const auto weights = [&](const std::wstring& parameters) {
    const web::json::value document =
        solved(fitModel(L"textMining", L"tfIdf", L"notes.csv", parameters));
    return document.is_null() ? std::string() : transformed(document, "fit1").serialize();
  };
  const std::string plain = weights(L"");
  // Stops the test if the baseline is missing, since comparisons with an empty text would say
  // nothing about the words.
  ASSERT_FALSE(plain.empty());
  // Naming raw_frequency, inverse or cosine changes nothing, so these are the values used when a
  // setting is left out. The list below holds the words that must differ from them.
  EXPECT_EQ(weights(L"weightingSchemeTerm: \"raw_frequency\""), plain);
  EXPECT_EQ(weights(L"weightingSchemeDocument: \"inverse\""), plain);
  EXPECT_EQ(weights(L"weightingSchemeNormalization: \"cosine\""), plain);
  const std::wstring changing[] = {
      L"weightingSchemeTerm: \"boolean\"",       L"weightingSchemeTerm: \"logarithmic\"",
      L"weightingSchemeTerm: \"augnorm\"",       L"weightingSchemeDocument: \"binary\"",
      L"weightingSchemeDocument: \"entropy\"",   L"weightingSchemeDocument: \"gf_idf\"",
      L"weightingSchemeDocument: \"normal\"",    L"weightingSchemeDocument: \"prob_idf\"",
      L"weightingSchemeNormalization: \"none\"",
  };
  for (const std::wstring& parameters : changing) {
    SCOPED_TRACE(kelvo::toUtf8(parameters));
    const std::string changed = weights(parameters);
    // An empty text would differ from plain as well and pass the next check, so it is ruled out
    // first.
    EXPECT_FALSE(changed.empty());
    EXPECT_NE(changed, plain);
  }
  // A transform of the fitted model takes the words too.
  const web::json::value retransformed = solved(fitModel(
      L"textMining", L"tfIdf", L"notes.csv", L"",
      L", t1: {action: \"transform\", fittedModel: \"fit1\", data: \"d1\","
      L" parameters: {weightingSchemeTerm: \"logarithmic\"}, evaluations: [\"transformedData\"]}"));
  ASSERT_FALSE(retransformed.is_null());
  // Only the term word is given to the transform, while fit1 was fitted with the defaults. The
  // result must equal a fit that had the word from the start, so the transform weighs anew instead
  // of reusing fit1's choice.
  EXPECT_EQ(transformed(retransformed, "t1").serialize(),
            weights(L"weightingSchemeTerm: \"logarithmic\""));
  EXPECT_EQ(
      failure(fitModel(L"textMining", L"tfIdf", L"notes.csv", L"weightingSchemeDocument: \"idf\"")),
      "Location: Line3; Invalid enumeration value assigned to parameter or property. "
      "[weightingSchemeDocument: idf; accepted: gf_idf, binary, prob_idf, inverse, normal, "
      "entropy]");
}

// A fit whose coefficients are written to the source "out" of the kind and
// connection.
std::wstring fitWithTarget(const std::wstring& kind, const std::wstring& connection) {
  // The evaluation is an object with a name and a binding here, not a bare word, which sends the
  // table to the source "out". The source is marked as an export, and its name is the one messages
  // about the path quote.
  return L"{dataSources: {train: {type: \"csv\", connection: \"train.csv\"},\n"
         L"  out: {type: \"" +
         kind + L"\", connection: \"" + connection +
         L"\", direction: \"export\"}},\n datasets: {d1: {binding: \"train\", targetCol: "
         L"\"y\"}},\n"
         L" estimator: {e1: {type: \"regression\", algorithm: \"linearRegression\"}},\n"
         L" actions: {fit1: {action: \"fit\", data: \"d1\", estimator: \"e1\","
         L" evaluations: [{name: \"coefficients\", binding: \"out\"}]}}}";
}

// Evaluations bound to a source of each kind: written, or the action fails
// naming the evaluation; a database's password never appears.
TEST_F(DataMiningJobsTest, EvaluationsAreWrittenToEveryTargetKindOrFail) {
  const struct {
    const wchar_t* kind;
    const char* file;
    // The text the file must begin with, enough to tell the formats apart.
    const char* firstLines;
  } files[] = {
      {L"csv", "out.csv", "term,coefficient\n"},
      {L"json", "out.json", "{"},
      {L"xml", "out.xml", "<?xml"},
  };
  for (const auto& test : files) {
    SCOPED_TRACE(test.file);
    // The returned document is not needed, but solved() still records a failed run. The relative
    // connection is resolved against the data folder, where the file is then looked for.
    solved(fitWithTarget(test.kind, kelvo::fromUtf8(test.file)));
    // If the file was not written, the stream fails to open and text stays empty, so both checks
    // below fail.
    std::ifstream in(folder() / test.file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // rfind limited to position 0 tests for a prefix without searching the rest of the text.
    EXPECT_EQ(text.rfind(test.firstLines, 0), 0u) << text;
    EXPECT_NE(text.find("(Intercept)"), std::string::npos) << text;
  }
  EXPECT_EQ(failure(fitWithTarget(L"odata", L"http://127.0.0.1:9/service")),
            "Evaluation coefficients cannot be written to a odata source.");
  EXPECT_EQ(failure(fitWithTarget(L"access", L"out.mdb")),
            "Access database targets are not supported: no library here creates Access "
            "databases or tables.");
  // The refusal must come before a file of that name is made.
  EXPECT_FALSE(fs::exists(folder() / "out.mdb"));
  EXPECT_EQ(failure(fitWithTarget(L"xml", L"../out.xml")),
            "Data source 'out' lies outside the data folder.");
  // What a database client reports depends on the machine, so the wording is left open: there must
  // be a message, and the password must not be in it.
  for (const wchar_t* kind : {L"mssql", L"oracle"}) {
    SCOPED_TRACE(kelvo::toUtf8(kind));
    const std::string message =
        failure(fitWithTarget(kind, L"Server=127.0.0.1,9;Database=d;Uid=u;Pwd=s3cr3t"));
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(message.find("s3cr3t"), std::string::npos) << message;
  }
}

// Exports and reads stay inside the data folder whatever links it holds:
// a link out, dangling or not, to a file or to a folder, is refused before
// anything is written, and nothing appears outside; absolute paths inside
// the folder and ".." that stays inside are written where they say.
TEST_F(DataMiningJobsTest, ExportsAndReadsNeverFollowALinkOutOfTheDataFolder) {
  // Lays out the folders first: "outside" is the target that must stay empty, "sub" a real folder
  // inside, "out" a link to the outside folder and leak.csv a link to a file that exists.
  const fs::path outside = root.path() / "outside";
  fs::create_directories(outside);
  fs::create_directories(folder() / "sub");
  fs::create_directory_symlink(outside, folder() / "out");
  fs::create_symlink(root.path() / "outside.csv", folder() / "leak.csv");
  for (const char* extension : {"csv", "json", "xml", "xlsx"}) {
    const std::string name = std::string("dl.") + extension;
    // The link dangles, as outside holds no such file. Opening it for writing would create the
    // target, so a check that only looks at existing files would let the export through.
    fs::create_symlink(outside / (std::string("new.") + extension), folder() / name);
    // The model language calls the type "excel", while the file ends in xlsx; for the other three,
    // extension and type are the same word.
    const std::wstring kind =
        std::string(extension) == "xlsx" ? L"excel" : kelvo::fromUtf8(extension);
    SCOPED_TRACE(name);
    // Five ways to the outside: the link by name, by absolute path and after a detour through
    // "sub/..", then a file reached through the linked folder, and last a path that climbs out
    // without a link. For csv the last one resolves to outside/dl.csv beside the data folder.
    for (const std::wstring& connection :
         {kelvo::fromUtf8(name), kelvo::fromUtf8((folder() / name).string()),
          L"sub/../" + kelvo::fromUtf8(name), L"out/" + kelvo::fromUtf8(name),
          L"sub/../../outside/" + kelvo::fromUtf8(name)}) {
      SCOPED_TRACE(kelvo::toUtf8(connection));
      EXPECT_EQ(failure(fitWithTarget(kind, connection)),
                "Data source 'out' lies outside the data folder.");
    }
    const std::wstring inside = kelvo::fromUtf8(std::string("in.") + extension);
    // The two paths end in different places, sub/in.csv and in.csv for the first extension, so
    // each export is checked by a file of its own.
    solved(fitWithTarget(kind, kelvo::fromUtf8((folder() / "sub").string()) + L"/" + inside));
    solved(fitWithTarget(kind, L"sub/../" + inside));
    EXPECT_TRUE(fs::is_regular_file(folder() / "sub" / kelvo::toUtf8(inside)));
    EXPECT_TRUE(fs::is_regular_file(folder() / kelvo::toUtf8(inside)));
  }
  std::vector<fs::path> appeared;
  for (const auto& entry : fs::recursive_directory_iterator(outside)) appeared.push_back(entry);
  // gtest evaluates the streamed part only when the check fails, and then the list has an element,
  // so front() is not called on an empty one.
  EXPECT_TRUE(appeared.empty()) << appeared.front();

  // Reads through a link out are refused too.
  fs::create_symlink(outside / "missing.csv", folder() / "gone.csv");
  // Three kinds of link: to a file that exists, to one that does not, and a file reached through
  // the linked folder. The dangling one must give the same message as the others, not one about a
  // missing file.
  for (const wchar_t* connection : {L"leak.csv", L"gone.csv", L"out/any.csv"}) {
    SCOPED_TRACE(kelvo::toUtf8(connection));
    const std::wstring model = L"{dataSources: {train: {type: \"csv\", connection: \"" +
                               std::wstring(connection) +
                               L"\"}},\n datasets: {d1: {binding: \"train\", targetCol: \"y\"}},\n"
                               L" estimator: {e1: {type: \"regression\", algorithm: "
                               L"\"linearRegression\"}},\n actions: {fit1: {action: \"fit\", "
                               L"data: \"d1\", estimator: \"e1\"}}}";
    // A source read while the model is read fails the run by its exception.
    EXPECT_THROW(modeler.solveToString(model), Vexaro::Exception);
    // The message is set on the modeler even though the run ended by an exception. It names the
    // source, train, because the read belongs to no action yet.
    EXPECT_EQ(modeler.getStatusMessage(), L"Data source 'train' lies outside the data folder.");
  }
}

}  // namespace
}  // namespace Vexaro::Kelvo
