/*
 * Runs whole models through the modeler, and some directly through the engine, and compares the
 * returned JSON document with the status kept beside it. Most models are text put together over
 * small CSV files in a temporary folder, with data simple enough for the expected figures to be
 * known beforehand. Tracker subclasses follow a run and stop it between actions or during a fit.
 * The last tests solve the example models from the source tree and compare them with reference
 * values. A modeler is often used for several runs in turn, so status, metrics and evaluations
 * must be read before the next run.
 */
#include "kelvomod/engine/IEngine.h"
#include "kelvomod/engine/Modeler.h"
#include "kelvomod/engine/ProgressTracker.h"
#include "kelvomod/runtime/StopRequest.h"
#include "kelvomod/runtime/Utf8Text.h"
#include "support/TempDirectory.h"

// gtest before cpprest, whose U macro would rename gtest's template parameters.
#include <gtest/gtest.h>

#include <cpprest/json.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace Vexaro::Kelvo {
namespace {

// A CSV of rows x columns numbers named c1, c2, ...; y = 2 c1 + 1 when
// withTarget is set.
std::string numberTable(int rows, int columns, bool withTarget) {
  std::string text;
  for (int c = 1; c <= columns; ++c) text += (c > 1 ? ",c" : "c") + std::to_string(c);
  text += withTarget ? ",y\n" : "\n";
  for (int r = 0; r < rows; ++r) {
    // The remainder keeps the values between 0 and 16: row 10 holds 10 in c1 and 20 % 17 = 3 in
    // c2.
    for (int c = 1; c <= columns; ++c) text += (c > 1 ? "," : "") + std::to_string(r * c % 17);
    // r % 17 is exactly the value of c1, so the target is perfectly linear: row 20 has c1 = 3 and
    // y = 7. The tests that expect an r2 of 1 or an rmse of 0 rely on this.
    if (withTarget) text += "," + std::to_string(2 * (r % 17) + 1);
    text += "\n";
  }
  return text;
}

// Models over the CSV files of a data folder of their own.
class ActionRunnerTest : public ::testing::Test {
 protected:
  // The files have different shapes so that a reported size tells which one was read. empty.csv
  // has a header but no rows. The fixed resource id keeps timestamps out of the documents, which
  // can then be compared as whole texts.
  ActionRunnerTest() {
    write("train.csv", numberTable(100, 2, true));
    write("wide.csv", numberTable(150, 4, false));
    write("empty.csv", "c1\n");
    modeler.setDataPath(data.path().wstring()).setResourceID(L"r");
  }
  void write(const char* name, const std::string& text) {
    // The temporary stream is closed at once, so the file is complete before a model reads it.
    std::ofstream(data.path() / name) << text;
  }

  // A model of the type and algorithm with the sources train, wide and
  // empty, the datasets d1 (target y), d2 and d3, and the actions given.
  static std::wstring model(const std::wstring& type, const std::wstring& algorithm,
                            const std::wstring& actions) {
    // The reader accepts member names without quotes, which keeps these models short. The actions
    // are inserted as they are, so several of them must already be separated by commas.
    return L"{dataSources: {train: {type: \"csv\", connection: "
           L"\"train.csv\"},\n"
           L"  wide: {type: \"csv\", connection: \"wide.csv\"},\n"
           L"  empty: {type: \"csv\", connection: \"empty.csv\"}},\n"
           L" datasets: {d1: {binding: \"train\", targetCol: \"y\"}, d2: "
           L"{binding: \"wide\"},\n"
           L"  d3: {binding: \"empty\"}},\n"
           L" estimator: {e1: {type: \"" +
           type + L"\", algorithm: \"" + algorithm +
           L"\"}},\n"
           L" actions: {" +
           actions + L"}}";
  }
  static std::wstring regression(const std::wstring& actions) {
    return model(L"regression", L"linearRegression", actions);
  }
  // The message goes in unescaped, so it must not contain quotes or backslashes.
  static std::wstring failure(int code, const std::wstring& message) {
    return L"{\"status\":{\"id\":\"r\",\"code\":" + std::to_wstring(code) + L",\"codeText\":\"" +
           message +
           L"\",\"modelType\":\"datamining\",\"success\":false},\"results\":"
           L"null}";
  }

  kelvo::test::TempDirectory data;
  Modeler modeler;
};

// The common first action, which others are appended to; they refer to its model by the name fit1.
const std::wstring kFit = L"fit1: {action: \"fit\", data: \"d1\", estimator: \"e1\"}";

TEST_F(ActionRunnerTest, FailuresOfTheActionsGiveTheStatusOnlyDocument) {
  struct Case {
    std::wstring model;
    int code;
    std::wstring message;
  };
  // Action names are compared with case, so "Fit" is unsupported. A dataset without rows counts as
  // no data, for a forecast as for a fit. A missing fitted model is reported together with the
  // models fitted so far. Where fit1 succeeds before p1 fails, the document still has null
  // results: a failed run hands out nothing of its earlier actions.
  const Case cases[] = {
      {regression(L"fit1: {action: \"Fit\", data: \"d1\", estimator: \"e1\"}"), -1,
       L"Unsupported action."},
      {regression(L"fit1: {action: \"fit\", estimator: \"e1\"}"), -1,
       L"No data provided for action."},
      {model(L"classification", L"nearestNeighbors",
             L"fit1: {action: \"fit\", data: \"d2\", estimator: \"e1\"}"),
       -1, L"No target column defined in the dataset 'd2' for the fit action."},
      {model(L"timeSeries", L"exponential", L"f1: {action: \"forecast\", data: \"d3\"}"), -1,
       L"No data provided for action."},
      {model(L"timeSeries", L"exponential",
             L"fit1: {action: \"fit\", data: \"d3\", estimator: \"e1\"}"),
       -1, L"No data provided for action."},
      {regression(L"p1: {action: \"predict\", fittedModel: \"none\", data: \"d2\"}"), -1,
       L"Unsupported predictor. No fitted model 'none' for action 'p1'; no model has been fitted "
       L"before it."},
      {regression(kFit + L", p1: {action: \"predict\", fittedModel: \"fit9\", data: \"d2\"}"), -1,
       L"Unsupported predictor. No fitted model 'fit9' for action 'p1'; the fitted models are "
       L"'fit1'."},
      {regression(kFit + L", p1: {action: \"predict\", fittedModel: \"fit1\", data: \"d9\"}"), -1,
       L"Unable to retrieve dataset 'd9'."},
  };
  // The same modeler solves every case, so this also shows that no status is left over from the
  // case before.
  for (const Case& c : cases) {
    EXPECT_EQ(modeler.solveToString(c.model), failure(c.code, c.message)) << c.model;
    EXPECT_EQ(modeler.getStatusCode(), c.code);
    EXPECT_EQ(modeler.getStatusMessage(), c.message);
  }
  // Diagnosing reads the data of a fit too; its document says only that
  // the diagnosis ended.
  const std::wstring diagnosed = modeler.diagnose(regression(L"fit1: {action: \"fit\"}"));
  // The model's kind is left out when the diagnosis fails.
  EXPECT_EQ(diagnosed.find(L"\"Type\""), std::wstring::npos) << diagnosed;
  EXPECT_EQ(modeler.getStatusCode(), StatusException);
  EXPECT_EQ(modeler.getStatusMessage(), L"No data provided for action.");
}

// Models the reader refuses, set up in the engine directly.
TEST(ActionRunnerEngineTest, EstimatorsAndEvaluationsTheReaderWouldRefuse) {
  // Each call builds its own engine, so no estimator, record or status carries over between the
  // expectations.
  const auto runFit = [](const std::wstring& type, const std::wstring& algorithm,
                         const std::wstring& evaluations) {
    IEngine engine;
    engine.settings.resourceId = L"r";
    engine.modelType = type;
    engine.algorithm = algorithm;
    auto description = std::make_shared<SupervisedEstimator>();
    description->name = L"e1";
    engine.setSupervisedEstimator(description);
    auto dataset = Dataset::create();
    dataset->name = L"d1";
    dataset->frame.append(Vector{1, 2, 3});
    dataset->frame.setColNames({L"x"});
    // The target is exactly twice x, which gives the r2 of 1 expected below.
    dataset->targetFrame.append(Vector{2, 4, 6});
    dataset->targetFrame.setColNames({L"y"});
    engine.ModelDescription::addDataset(L"d1", dataset);
    auto fit = std::make_shared<Action>();
    fit->name = L"fit1";
    fit->stringProperties = {{L"action", L"fit"}, {L"data", L"d1"}, {L"estimator", L"e1"}};
    // Set as raw text, which lets a malformed list get as far as the action phase.
    fit->evaluationsText = evaluations;
    engine.ModelDescription::addAction(L"fit1", fit, false);
    return engine.runActions(RunMode::Solve);
  };
  // The algorithm exists but doesn't belong to the model type, so no estimator fits.
  EXPECT_EQ(runFit(L"classification", L"linearRegression", L""),
            L"{\"status\":{\"id\":\"r\",\"code\":-1,\"codeText\":\"Unsupported "
            L"estimator.\","
            L"\"modelType\":\"datamining\",\"success\":false},\"results\":null}");
  // A malformed list ends the run with the JSON error code -2, not with the general -1.
  EXPECT_EQ(runFit(L"regression", L"linearRegression", L"evaluations : [1 2]"),
            L"{\"status\":{\"id\":\"r\",\"code\":-2,\"codeText\":\"Failed to parse "
            L"parameters: "
            L"Syntax error: Malformed array literal\",\"modelType\":\"datamining\","
            L"\"success\":false},\"results\":null}");
  // The evaluation appears twice: its full name in "results" and its value under the action's own
  // member.
  EXPECT_EQ(runFit(L"regression", L"linearRegression", L"evaluations : [\"r2\"]"),
            L"{\"status\":{\"id\":\"r\",\"code\":0,\"codeText\":\"Success\","
            L"\"modelType\":\"datamining\",\"success\":true},\"results\":[\"fit1."
            L"r2\"],"
            L"\"fit1\":{\"r2\":1}}");
}

// Sets the stored flag from inside the callback for a solved action.
class StoppingTracker : public ProgressTracker {
 public:
  void onActionSolve() const override { setTerminated(true); }
};

// Claims to be terminated through the getter alone and leaves the stored flag unset.
class DeafTracker : public ProgressTracker {
 public:
  bool getTerminated() const override { return true; }
};

TEST_F(ActionRunnerTest, ATrackerStopsTheRunAfterTheActionInProgress) {
  const std::wstring threeActions =
      regression(kFit +
                 L", p1: {action: \"predict\", fittedModel: \"fit1\", data: \"d1\", "
                 L"evaluations: [\"r2\"]},"
                 L" p2: {action: \"predict\", fittedModel: \"fit1\", data: \"d1\"}");
  // The modeler writes its progress into this very object, so the tracker must live at least as
  // long as the run.
  StoppingTracker stopping;
  modeler.setProgressTracking(stopping);
  EXPECT_EQ(modeler.solveToString(threeActions), failure(1, L"Terminated by user request."));
  // fit1 was completed and is listed, yet the document above has no results. The number of actions
  // is that of the whole model, including the two that never started.
  EXPECT_EQ(stopping.getSolvedActions(), StringVector{L"fit1"});
  EXPECT_EQ(stopping.getNumActions(), 3);
  EXPECT_EQ(modeler.getStatusCode(), StatusTerminated);

  // Only the flag as stored stops a run, not an override of its getter.
  DeafTracker deaf;
  modeler.setProgressTracking(deaf);
  const std::wstring solved = modeler.solveToString(threeActions);
  EXPECT_EQ(modeler.getStatusCode(), StatusSuccess) << solved;
  EXPECT_EQ(deaf.getSolvedActions(), (StringVector{L"fit1", L"p1", L"p2"}));
  // Only p1 asked for an evaluation, so p2 was solved but adds nothing to the document.
  EXPECT_NE(solved.find(L"\"results\":[\"p1.r2\"],\"p1\":{\"r2\":1}"), std::wstring::npos)
      << solved;
}

// Hears how far the fits are; asked to, it requests a stop (as a host's
// signal handler does) when it first hears of one.
class FitWatchingTracker : public ProgressTracker {
 public:
  explicit FitWatchingTracker(bool stop) : stop_(stop) {}
  void onFitProgress(const WString& step, std::size_t done, std::size_t total) const override {
    heard.push_back(step + L" " + std::to_wstring(done) + L" of " + std::to_wstring(total));
    // The request is not tied to this tracker or its modeler; it stays until it is withdrawn.
    if (stop_) kelvo::requestStop();
  }
  // Mutable because the callback that fills it is const.
  mutable std::vector<std::wstring> heard;

 private:
  bool stop_;
};

TEST_F(ActionRunnerTest, AFitTellsTheTrackerHowFarItIsAndAStopDuringItEndsTheRun) {
  std::wstring network = model(L"regression", L"neuralNetwork", kFit);
  const std::wstring algorithm = L"algorithm: \"neuralNetwork\"";
  // Puts the parameters right behind the algorithm, inside the estimator's braces. If the model
  // text is ever written differently, the search fails and replace throws.
  network.replace(network.find(algorithm), algorithm.size(),
                  algorithm + L", parameters: {numEpochs: 50}");

  FitWatchingTracker watching(false);
  modeler.setProgressTracking(watching);
  const std::wstring solved = modeler.solveToString(network);
  EXPECT_EQ(modeler.getStatusCode(), StatusSuccess) << solved;
  ASSERT_FALSE(watching.heard.empty());
  // The first report comes before any epoch is done, so a stop can take effect from the very start
  // of a fit.
  EXPECT_EQ(watching.heard[0], L"epoch 0 of 50");

  FitWatchingTracker stopping(true);
  modeler.setProgressTracking(stopping);
  EXPECT_EQ(modeler.solveToString(network), failure(1, L"Terminated by user request."));
  // Has to follow the run directly, because a request left standing would also end later runs in
  // this process.
  kelvo::withdrawStopRequest();
  EXPECT_EQ(modeler.getStatusCode(), StatusTerminated);
  // A single report shows that the fit broke off before it reached the next one.
  EXPECT_EQ(stopping.heard, std::vector<std::wstring>{L"epoch 0 of 50"});
  // A fit that is cut short doesn't count as solved, unlike the action after which StoppingTracker
  // ends its run.
  EXPECT_TRUE(stopping.getSolvedActions().empty());
}

TEST_F(ActionRunnerTest, DiagnosisReportsTheModelsKindAndTrainingSize) {
  // Nothing fits fit1 here. Diagnosing doesn't mind, and takes the training size from the data of
  // the predict action: the 150 rows and 4 columns of wide.csv.
  const std::wstring predictOnly =
      regression(L"p1: {action: \"predict\", fittedModel: \"fit1\", data: \"d2\"}");
  const std::wstring document = modeler.diagnose(predictOnly);
  EXPECT_EQ(document,
            L"{\"status\":{\"id\":\"r\",\"code\":100,\"codeText\":\"Model Diagnosis "
            L"Complete.\","
            L"\"modelType\":\"datamining\",\"success\":true},\"Type\":\"datamining\","
            L"\"SubType\":\"regression\",\"Algorithm\":\"linearRegression\","
            L"\"TrainingRows\":150,\"TrainingCols\":4}");
  EXPECT_EQ(modeler.getMetrics().TrainingRows, 150);

  modeler.diagnose(
      regression(kFit + L", p1: {action: \"predict\", fittedModel: \"fit1\", data: \"d2\"}"));
  // With a fit in the model, its data counts instead. train.csv has three columns, but the target
  // y is not one of the training columns, which leaves 2.
  EXPECT_EQ(modeler.getMetrics().TrainingRows, 100);
  EXPECT_EQ(modeler.getMetrics().TrainingCols, 2);

  const std::wstring noData = modeler.diagnose(regression(L"p1: {action: \"predict\"}"));
  // The closing brace right after the algorithm shows that the size members are left out, not
  // written as zero.
  EXPECT_NE(noData.find(L"\"Algorithm\":\"linearRegression\"}"), std::wstring::npos) << noData;
}

TEST_F(ActionRunnerTest, ReportsKeepTheFirstPositionAndNullAddsNothing) {
  // The name shows up in the modeler's list of evaluations, as in "m.p1.rmse".
  modeler.setName(L"m");
  const std::wstring document = modeler.solveToString(
      regression(kFit + L", p1: {action: \"predict\", fittedModel: \"fit1\", data: \"d1\","
                        L" evaluations: [\"rmse\"]},"
                        L" p2: {action: \"predict\", fittedModel: \"fit1\", data: \"d1\"}"));
  EXPECT_EQ(modeler.getStatusCode(), StatusSuccess) << document;
  // The JSON library works on UTF-8 here, so the wide document is converted before it is parsed.
  const web::json::value parsed = web::json::value::parse(kelvo::toUtf8(document));
  // Actions that report no evaluation get no member at all, not even an empty one.
  EXPECT_FALSE(parsed.has_field("fit1"));
  EXPECT_FALSE(parsed.has_field("p2"));
  // The data is exactly linear, so only rounding is left of the error.
  EXPECT_NEAR(parsed.at("p1").at("rmse").as_double(), 0, 1e-9);
  EXPECT_EQ(modeler.getEvaluations(), StringVector{L"m.p1.rmse"});
}

// A fitted forecaster is the action's transformer too: a transform action
// on it reports the one-step fit of the data.
TEST_F(ActionRunnerTest, FittedForecastersTransform) {
  for (const wchar_t* algorithm : {L"arima", L"exponential"}) {
    const std::wstring document = modeler.solveToString(model(
        L"timeSeries", algorithm,
        L"fit1: {action: \"fit\", data: \"d2\", estimator: \"e1\", evaluations: [\"forecasts\"]},"
        L" t1: {action: \"transform\", fittedModel: \"fit1\", data: \"d2\","
        L" evaluations: [\"transformedData\"]}"));
    // An assertion, since the document of a failed run has no tables and reading them would throw.
    ASSERT_EQ(modeler.getStatusCode(), StatusSuccess) << kelvo::toUtf8(document);
    const web::json::value parsed = web::json::value::parse(kelvo::toUtf8(document));
    const web::json::value& table = parsed.at("t1").at("transformedData");
    EXPECT_EQ(table.at("colNames").serialize(), "[\"actual\",\"fitted\",\"residual\"]");
    // One fitted value for each of the 150 rows of wide.csv.
    EXPECT_EQ(table.at("data").at(0).size(), 150u);
    // The fit gives no number of steps, and the forecast then has a single row.
    EXPECT_EQ(parsed.at("fit1").at("forecasts").at("data").at(0).size(), 1u);
  }
}

// The shipped examples against values computed independently: NumPy's
// lstsq for the regression, the three nearest neighbours worked by hand.
class ShippedExampleTest : public ::testing::Test {
 protected:
  // Solves one example and returns the parsed document. KELVO_SOURCE_DIR names the source tree; if
  // it isn't set, the current folder is used, so the test then has to start from the top of the
  // tree.
  web::json::value solved(const char* name) {
    const char* root = std::getenv("KELVO_SOURCE_DIR");
    const std::string path = std::string(root ? root : ".") + "/examples/datamining/" + name;
    Modeler modeler;
    // With this source, the argument of solveToString is the path of a model file, not the model's
    // text. The data path makes the example find its tables beside it.
    modeler.setModelSource(ModelFile).setDataPath(
        kelvo::fromUtf8(std::string(root ? root : ".") + "/examples/datamining"));
    const std::wstring document = modeler.solveToString(kelvo::fromUtf8(path));
    EXPECT_EQ(modeler.getStatusCode(), StatusSuccess) << kelvo::toUtf8(document);
    return web::json::value::parse(kelvo::toUtf8(document));
  }
};

// A frame document holds its data column by column.
double cell(const web::json::value& table, std::size_t row, std::size_t column) {
  // The order of the indices is therefore column first, the reverse of the parameters.
  return table.at("data").at(column).at(row).as_double();
}

TEST_F(ShippedExampleTest, RegressionMatchesLeastSquares) {
  const web::json::value document = solved("regression.kelvo");
  EXPECT_EQ(document.at("results").serialize(),
            "[\"fit1.coefficients\",\"fit1.r2\",\"fit1.rmse\",\"predict1."
            "predictions\"]");
  EXPECT_NEAR(document.at("fit1").at("r2").as_double(), 0.9988767671871451, 1e-12);
  EXPECT_NEAR(document.at("fit1").at("rmse").as_double(), 0.15357834978866458, 1e-12);
  const web::json::value& coefficients = document.at("fit1").at("coefficients");
  // Column 0 holds the names of the terms and column 1 their values, which is why the values are
  // read from column 1.
  EXPECT_EQ(coefficients.at("data").at(0).serialize(), "[\"(Intercept)\",\"x\"]");
  EXPECT_NEAR(cell(coefficients, 0, 1), 1.0178571428571401, 1e-12);
  EXPECT_NEAR(cell(coefficients, 1, 1), 1.9988095238095231, 1e-12);
  const web::json::value& predictions = document.at("predict1").at("predictions");
  EXPECT_EQ(predictions.at("colNames").serialize(), "[\"x\",\"predictions\"]");
  EXPECT_EQ(predictions.at("data").at(0).serialize(), "[9,10]");
  // Follows from the coefficients above: 1.017857 + 9 * 1.998810 = 19.007143, and for x = 10 the
  // sum is 21.005952.
  EXPECT_NEAR(cell(predictions, 0, 1), 19.007142857142846, 1e-9) << predictions.serialize();
  EXPECT_NEAR(cell(predictions, 1, 1), 21.00595238095237, 1e-9);
}

// statsmodels' SARIMAX (0,1,1)(0,1,1)12 on the same series, differenced
// before fitting.
TEST_F(ShippedExampleTest, ForecastMatchesStatsmodels) {
  const web::json::value document = solved("forecast.kelvo");
  const web::json::value& forecasts = document.at("fit1").at("forecasts");
  const double expected[] = {461.27571852, 471.1071867,  481.94817038,
                             491.05464032, 500.13095441, 510.26537355};
  // Checked first, because the loop would otherwise read past the end of a shorter forecast.
  ASSERT_EQ(forecasts.at("data").at(0).size(), 6u);
  // The tolerance is much wider than for the regression, since both sides estimate their
  // parameters by iteration and need not end at exactly the same values.
  for (std::size_t h = 0; h < 6; ++h) EXPECT_NEAR(cell(forecasts, h, 0), expected[h], 1e-4);
}

TEST_F(ShippedExampleTest, ClassificationByThreeNearestNeighbours) {
  const web::json::value document = solved("classification.kelvo");
  const web::json::value& report = document.at("predict1");
  // Three of the four rows are right, the diagonal 1 + 2 of the matrix below. 0.75 has an exact
  // binary form, so no tolerance is needed.
  EXPECT_EQ(report.at("accuracy").as_double(), 0.75);
  std::string labels;
  for (const auto& label : report.at("predictions").at("data").at(1).as_array())
    labels += label.as_string();
  // Two labels of each kind agree with the column sums of the matrix, 1 + 1 for a and 0 + 2 for b.
  EXPECT_EQ(labels, "aabb");
  // Rows actual a, b; columns predicted a, b: [[1, 0], [1, 2]], column by
  // column.
  const web::json::value& confusion = report.at("confusionMatrix");
  EXPECT_EQ(confusion.at("colNames").serialize(), "[\"a\",\"b\"]");
  EXPECT_EQ(confusion.at("data").serialize(), "[[1,1],[0,2]]");
}

}  // namespace
}  // namespace Vexaro::Kelvo
