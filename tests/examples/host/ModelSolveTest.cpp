#include "examples/host/ModelSolve.h"

#include "examples/host/WorkflowSolve.h"
#include "platform/pellum/Writer.h"

#include "support/BoundedChild.h"
#include "support/TempDirectory.h"
#include "support/TestSourceDir.h"
#include "support/WorkbookPeerBooks.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <cpprest/json.h>

namespace {

std::string examplesFolder(const char* folder = "datamining") {
  const char* root = std::getenv("KELVO_SOURCE_DIR");
  return std::string(root ? root : ".") + "/examples/" + folder;
}

// The workflow example solved with these options added.
struct WorkflowRun {
  explicit WorkflowRun(std::vector<std::string> options) {
    std::vector<std::string> arguments{examplesFolder("workflow") + "/trend-review.kelvo", "--data",
                                       examplesFolder()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    std::string problem;
    EXPECT_TRUE(kelvo::host::readSolveOptions(arguments, parsed, problem)) << problem;
    status = kelvo::host::solveModel(parsed, out, err);
  }
  // The names of the document's members, in order.
  std::vector<std::string> members() const {
    std::vector<std::string> names;
    const web::json::value document = web::json::value::parse(out.str());
    for (const auto& member : document.as_object()) names.push_back(member.first);
    return names;
  }
  kelvo::host::SolveOptions parsed;
  std::ostringstream out, err;
  int status = -1;
};

TEST(ModelSolve, TheDocumentCarriesTheFileStemAndTheExitStatusItsSuccess) {
  std::ostringstream out, err;
  EXPECT_EQ(kelvo::host::solveModelFile((examplesFolder() + "/regression.kelvo").c_str(), nullptr,
                                        out, err),
            0);
  EXPECT_EQ(out.str().rfind("{\"status\":{\"id\":\"regression\",\"code\":0,", 0), 0u) << out.str();
  EXPECT_EQ(err.str(), "");

  // Another data folder: the model's files are not there.
  kelvo::test::TempDirectory elsewhere;
  std::ostringstream missingOut, missingErr;
  EXPECT_EQ(kelvo::host::solveModelFile((examplesFolder() + "/regression.kelvo").c_str(),
                                        elsewhere.path().c_str(), missingOut, missingErr),
            1);
  // The failure is a status document on the output, named by the file's stem.
  EXPECT_EQ(missingOut.str().rfind("{\"status\":{\"id\":\"regression\",\"code\":-1,", 0), 0u)
      << missingOut.str();
  EXPECT_EQ(missingErr.str(), "");
}

TEST(ModelSolve, AnExcelSourceReadsItsRangeAndTheModelFitsOnIt) {
  // x and y of eight rows in the workbook; the range holds the first four.
  kelvo::test::TempDirectory folder;
  const double x[] = {1, 2, 3, 4, 5, 6, 7, 8};
  const double y[] = {3.1, 4.9, 7.2, 8.8, 11.1, 13.0, 14.8, 17.2};
  Vexaro::DataFrame table;
  table.append(Vexaro::DataFrameColumn(L"x", Vexaro::Vector(std::vector<double>(x, x + 8))));
  table.append(Vexaro::DataFrameColumn(L"y", Vexaro::Vector(std::vector<double>(y, y + 8))));
  Vexaro::Writer::excelFile(table, Vexaro::WString((folder.path() / "observed.xlsx").wstring()));
  const std::string model = (folder.path() / "fit.kelvo").string();
  std::ofstream(model)
      << "{dataSources: {observed: {type: \"excel\", connection: \"observed.xlsx\",\n"
         "                          selection: \"Sheet1!A1:B5\"}},\n"
         " datasets: {d1: {binding: \"observed\", targetCol: \"y\"}},\n"
         " estimator: {line: {type: \"regression\", algorithm: \"linearRegression\"}},\n"
         " actions: {fit1: {action: \"fit\", data: \"d1\", estimator: \"line\",\n"
         "                  evaluations: [\"coefficients\"]}}}";
  std::ostringstream out, err;
  ASSERT_EQ(kelvo::host::solveModelFile(model.c_str(), nullptr, out, err), 0)
      << out.str() << err.str();
  // Least squares over the four rows: slope Sxy / Sxx, intercept through the means.
  double meanX = 0, meanY = 0, sxy = 0, sxx = 0;
  for (int i = 0; i < 4; ++i) meanX += x[i] / 4, meanY += y[i] / 4;
  for (int i = 0; i < 4; ++i)
    sxy += (x[i] - meanX) * (y[i] - meanY), sxx += (x[i] - meanX) * (x[i] - meanX);
  const web::json::value fitted =
      web::json::value::parse(out.str()).at("fit1").at("coefficients").at("data").at(1);
  EXPECT_NEAR(fitted.at(1).as_double(), sxy / sxx, 1e-12);
  EXPECT_NEAR(fitted.at(0).as_double(), meanY - sxy / sxx * meanX, 1e-12);
}

TEST(ModelSolve, ReadFailuresAndEscapingFailuresBothPrintAStatusDocument) {
  kelvo::test::TempDirectory folder;
  const std::string unreadable = (folder.path() / "broken.kelvo").string();
  std::ofstream(unreadable) << "{";
  std::ostringstream out, err;
  EXPECT_EQ(kelvo::host::solveModelFile(unreadable.c_str(), nullptr, out, err), 1);
  EXPECT_NE(out.str().find("\"code\":-3"), std::string::npos) << out.str();
  // Named by the file's stem, with the line of the fault.
  const web::json::value status = web::json::value::parse(out.str()).at("status");
  EXPECT_EQ(status.at("id").as_string(), "broken");
  EXPECT_EQ(status.at("line").as_integer(), 1);
  EXPECT_NE(status.at("codeText").as_string().find("syntax error"), std::string::npos);

  const std::string outside = (folder.path() / "outside.kelvo").string();
  std::ofstream(outside) << "{dataSources: {src: {type: \"csv\", connection: \"../x.csv\"}},\n"
                            " actions: {a: {action: \"predict\"}}}";
  std::ostringstream thrownOut, thrownErr;
  EXPECT_EQ(kelvo::host::solveModelFile(outside.c_str(), nullptr, thrownOut, thrownErr), 1);
  EXPECT_EQ(thrownOut.str(),
            "{\"status\":{\"id\":\"outside\",\"code\":-1,\"codeText\":\"Data source 'src' lies "
            "outside the data folder.\",\"success\":false}}\n");
  EXPECT_EQ(thrownErr.str(), "");
}

TEST(ModelSolve, OutWritesTheEngineResultFileOfADataScienceModel) {
  kelvo::test::TempDirectory folder;
  const std::string resultFile = (folder.path() / "fit.json").string();
  kelvo::host::SolveOptions options;
  std::string problem;
  ASSERT_TRUE(kelvo::host::readSolveOptions(
      {examplesFolder() + "/regression.kelvo", "--out", resultFile}, options, problem));
  std::ostringstream out, err;
  ASSERT_EQ(kelvo::host::solveModel(options, out, err), 0) << out.str() << err.str();
  std::ifstream written(resultFile);
  const std::string fileText{std::istreambuf_iterator<char>(written),
                             std::istreambuf_iterator<char>()};
  EXPECT_EQ(fileText + "\n", out.str());
  EXPECT_NE(fileText.find("\"fit1\""), std::string::npos);

  // A file that cannot be written is told, not passed over: its folder is
  // refused before the run, as a workflow's is.
  options.resultFile = (folder.path() / "no-folder" / "fit.json").string();
  std::ostringstream failedOut, failedErr;
  EXPECT_EQ(kelvo::host::solveModel(options, failedOut, failedErr), 1);
  EXPECT_NE(failedOut.str().find("cannot write into the folder"), std::string::npos)
      << failedOut.str();
}

TEST(WorkflowSolve, AWorkbookGoesToTheWorkbookDriversUndecoded) {
  kelvo::test::TempDirectory folder;
  Vexaro::DataFrame table;
  table.append(Vexaro::DataFrameColumn(L"x", Vexaro::Vector{1.0}));
  // Told by its first bytes whatever its name, or by its name.
  for (const char* name : {"book.xlsx", "book.bin"}) {
    const std::string path = (folder.path() / name).string();
    Vexaro::Writer::excelFile(table, Vexaro::WString((folder.path() / name).wstring()));
    EXPECT_TRUE(kelvo::host::isWorkbookFile(path));
    kelvo::host::SolveOptions options;
    std::string problem;
    ASSERT_TRUE(kelvo::host::readSolveOptions({path}, options, problem)) << problem;
    std::ostringstream out, err;
    kelvo::host::solveModel(options, out, err);
    EXPECT_EQ((out.str() + err.str()).find("UTF-8"), std::string::npos) << out.str() << err.str();
    // A workbook of data alone declares no model.
    EXPECT_NE(out.str().find("Invalid or unknown model type."), std::string::npos)
        << out.str() << err.str();
    std::ostringstream diagnosisOut, diagnosisErr;
    kelvo::host::diagnoseWorkflowFile(options, false, diagnosisOut, diagnosisErr);
    EXPECT_EQ((diagnosisOut.str() + diagnosisErr.str()).find("UTF-8"), std::string::npos)
        << diagnosisErr.str();
  }
  const std::string text = (folder.path() / "model.kelvo").string();
  std::ofstream(text) << "{}";
  EXPECT_FALSE(kelvo::host::isWorkbookFile(text));
}

TEST(WorkflowSolve, TheExampleKeepsItsTerminalStageOrEveryStage) {
  const WorkflowRun run({});
  EXPECT_EQ(run.status, 0) << run.err.str();
  EXPECT_EQ(run.members(), (std::vector<std::string>{"status", "results", "review"}));
  const web::json::value document = web::json::value::parse(run.out.str());
  const web::json::value& status = document.at("status");
  EXPECT_EQ(status.at("id").as_string(), "trend-review");
  EXPECT_EQ(status.at("modelType").as_string(), "flow");
  EXPECT_EQ(document.at("results").serialize(),
            R"({"review.refit.coefficients":[],"review.refit.r2":[],"review.refit.rmse":[]})");
  const auto& line = document.at("review").at("refit").at("coefficients").at("data").at(1);
  EXPECT_NEAR(line.at(0).as_double(), 1.0178571428571428, 1e-9);
  EXPECT_NEAR(line.at(1).as_double(), 1.9988095238095238, 1e-9);

  const WorkflowRun kept({"--keep"});
  EXPECT_EQ(kept.members(), (std::vector<std::string>{"status", "results", "trend", "review"}));
}

TEST(WorkflowSolve, FailuresOfTheCommandLineAndOfTheRun) {
  const WorkflowRun unknownStage({"--stage", "nope"});
  EXPECT_EQ(unknownStage.status, 1);
  EXPECT_EQ(unknownStage.out.str(),
            "{\"status\":{\"id\":\"trend-review\",\"code\":-1,\"codeText\":\"Stage 'nope' does "
            "not exist.\",\"success\":false}}\n");
  EXPECT_EQ(unknownStage.err.str(), "");
  const WorkflowRun deepParameter({"--param", "a.b.c=1"});
  EXPECT_EQ(deepParameter.status, 1);
  EXPECT_EQ(web::json::value::parse(deepParameter.out.str()).at("status").at("success").as_bool(),
            false);

  const std::vector<std::vector<std::string>> wrong = {
      {}, {"m.kelvo", "--param", "novalue"}, {"m.kelvo", "--stage"}, {"m.kelvo", "--bogus", "x"},
      {"m.kelvo", "--out", "a", "--out", "b"}, {"--data", "d", "m.kelvo"}};
  for (const auto& arguments : wrong) {
    kelvo::host::SolveOptions options;
    std::string problem;
    EXPECT_FALSE(kelvo::host::readSolveOptions(arguments, options, problem));
    EXPECT_FALSE(problem.empty());
  }
  // A data-science model takes no workflow option.
  kelvo::host::SolveOptions options;
  std::string problem;
  ASSERT_TRUE(kelvo::host::readSolveOptions(
      {examplesFolder() + "/regression.kelvo", "--stage", "s"}, options, problem));
  std::ostringstream out, err;
  EXPECT_EQ(kelvo::host::solveModel(options, out, err), 2);
}

TEST(WorkflowSolve, AStoredResultIsPrintedFromTheResultFile) {
  kelvo::test::TempDirectory folder;
  const std::string resultFile = (folder.path() / "run.json").string();
  const WorkflowRun run({"--out", resultFile});
  ASSERT_EQ(run.status, 0);
  std::ostringstream out, err;
  EXPECT_EQ(kelvo::host::printStoredResult(resultFile, "review.refit.r2", out, err), 0);
  EXPECT_EQ(out.str(), "1\n");
  std::ostringstream missingOut, missingErr;
  EXPECT_EQ(kelvo::host::printStoredResult(resultFile, "trend.fit1.r2", missingOut, missingErr), 1);
  EXPECT_EQ(missingErr.str(), "error: " + resultFile + " holds no result trend.fit1.r2\n");

  // A result database answers a name it does not hold with a failure too.
  const std::string database = (folder.path() / "run.db").string();
  const WorkflowRun stored({"--db", database});
  ASSERT_EQ(stored.status, 0) << stored.out.str();
  std::ostringstream storedOut, storedErr;
  EXPECT_EQ(
      kelvo::host::printStoredResult(database, "trend.predict1.predictions", storedOut, storedErr),
      0);
  EXPECT_NE(storedOut.str().find("\"predictions\""), std::string::npos) << storedOut.str();
  std::ostringstream noneOut, noneErr;
  EXPECT_EQ(kelvo::host::printStoredResult(database, "nosuch", noneOut, noneErr), 1);
  EXPECT_EQ(noneOut.str(), "");
  EXPECT_EQ(noneErr.str(), "error: " + database + " holds no result nosuch\n");

  const std::string notResult = (folder.path() / "notes.json").string();
  std::ofstream(notResult) << "xx";
  std::ostringstream badOut, badErr;
  EXPECT_EQ(kelvo::host::printStoredResult(notResult, "a", badOut, badErr), 1);
  EXPECT_EQ(badErr.str(),
            "error: " + notResult + " is neither a result database nor a result document\n");
}

}  // namespace

namespace {

// `kelvo solve` of a flow whose stage S invokes the reusable model "R",
// with these options added; S's status as printed.
web::json::value reusableStageStatus(const std::string& stageInputs,
                                     std::vector<std::string> options) {
  kelvo::test::TempDirectory folder;
  const std::string flow = (folder.path() / "flow.kelvo").string();
  std::ofstream(flow) << "{\"flowName\": \"f\", \"S\": {\"invokeModel\": \"R\","
                         " \"inputParameters\": {" << stageInputs << "},"
                         " \"formulas\": {}, \"outputResults\": {\"y2\": {\"mean\": []}}}}";
  std::vector<std::string> arguments{flow};
  arguments.insert(arguments.end(), options.begin(), options.end());
  kelvo::host::SolveOptions parsed;
  std::string problem;
  EXPECT_TRUE(kelvo::host::readSolveOptions(arguments, parsed, problem)) << problem;
  std::ostringstream out, err;
  kelvo::host::solveModel(parsed, out, err);
  std::error_code error;
  const web::json::value document = web::json::value::parse(out.str(), error);
  if (error || !document.has_field("S")) {
    ADD_FAILURE() << out.str() << err.str();
    return web::json::value::null();
  }
  return document.at("S").at("status");
}

TEST(WorkflowSolve, StagesInvokingAReusableModel) {
  const std::string reusable =
      "R={\"inputParameters\": {\"x\": {\"value\": 1}}, \"formulas\": {"
      "\"y1\": {\"formula\": \"=x\"}, \"y2\": {\"formula\": \"=x+1\"}, "
      "\"y3\": {\"formula\": \"=x+2\"}}}";
  const web::json::value missing = reusableStageStatus("\"x\": {\"value\": 2}", {});
  EXPECT_EQ(missing.at("code").as_integer(), 400);
  EXPECT_EQ(missing.at("codeText").as_string(), "Reusable model 'R' not found.");

  const web::json::value extra = reusableStageStatus(
      "\"x\": {\"value\": 2}, \"w\": {\"value\": 3}", {"--reusable", reusable});
  EXPECT_EQ(extra.at("code").as_integer(), 400);
  EXPECT_EQ(extra.at("codeText").as_string(),
            "The interface in stage 'S' is not compatible with the reusable model 'R'.");

  // One of R's three output results: the check passes.
  const std::string fits =
      reusableStageStatus("\"x\": {\"value\": 2}", {"--reusable", reusable})
          .at("codeText")
          .as_string();
  EXPECT_EQ(fits.find("compatible"), std::string::npos) << fits;
  EXPECT_EQ(fits.find("not found"), std::string::npos) << fits;

  kelvo::host::SolveOptions options;
  std::string problem;
  EXPECT_FALSE(kelvo::host::readSolveOptions({"m.kelvo", "--reusable", "R"}, options, problem));
  EXPECT_EQ(problem, "--reusable needs REF=VALUE");
  // Split at the first "=": the value may hold more.
  ASSERT_TRUE(kelvo::host::readSolveOptions({"m.kelvo", "--reusable", "R=a=b"}, options, problem));
  EXPECT_EQ(options.reusableModels, std::vector<std::string>{"R=a=b"});
}

}  // namespace

namespace {

// The product mix max 3x + 2y, x + y <= 4, 0 <= x <= 3, 0 <= y, in each
// form that writes it: x = 3, y = 1, worth 11 (at the corner where both
// constraints bind; minimised, x = y = 0 is worth 0).
const char* const kMixText = R"M({
  modelType: "optimization",
  variables: {x: {value: 0, lower: 0, upper: 3}, y: {value: 0, lower: 0}},
  constraints: {labour: {formula: "=x + y", upper: 4}},
  objective: {profit: {formula: "=3*x + 2*y", sense: "max", finalValue: []}}
})M";
const char* const kMixLp =
    "Maximize\n profit: 3 x + 2 y\nSubject To\n labour: x + y <= 4\nBounds\n x <= 3\nEnd\n";
// The MPS file of the mix with its sense (a line, or none) before ROWS.
std::string mixMps(const std::string& sense) {
  return "NAME          MIX\n" + sense +
         "ROWS\n N  PROFIT\n L  LABOUR\n"
         "COLUMNS\n    X         PROFIT    3            LABOUR    1\n"
         "    Y         PROFIT    2            LABOUR    1\n"
         "RHS\n    RHS       LABOUR    4\nBOUNDS\n UP BND       X         3\nENDATA\n";
}

// `kelvo solve` and `kelvo diagnose` of every model form: each reaches the
// engine of its kind, and the optimizations give their optimum.
TEST(ModelForms, SolveAndDiagnoseTakeEveryForm) {
  kelvo::test::TempDirectory folder;
  const auto written = [&](const char* name, const std::string& text) {
    const std::string path = (folder.path() / name).string();
    std::ofstream(path) << text;
    return path;
  };
  const struct {
    std::string model;
    const char* modelType;         // of the solved document's status
    std::vector<std::string> optimum;  // the path of the value; empty: none
    double value;
    bool diagnosed;  // diagnose needs no --stage
  } cases[] = {
      {examplesFolder("workflow") + "/production-plan.kelvo", "flow", {}, 0, false},
      {examplesFolder() + "/regression.kelvo", "datamining", {}, 0, true},
      {examplesFolder("workbook") + "/production-plan.xlsx", "optimization", {}, 0, true},
      {written("mix.kelvo", kMixText), "optimization", {"profit", "data"}, 11, true},
      {written("demand.kelvo", R"M({modelType: "simulation",
         uncertainVariables: {demand: {formula: "=QorNormal(100,10)"}},
         uncertainFunctions: {profit: {formula: "=demand*12-800", mean: []}},
         engineSettings: {trials: 5, seed: 42}})M"),
       "simulation", {}, 0, true},
      {written("price.kelvo", R"M({modelType: "calculation", data: {price: {value: 2.5}},
         formulas: {x: {formula: "=price*4", finalValue: []}}})M"),
       "calculation", {"x", "finalValue", "data"}, 10, true},
      {written("mix.lp", kMixLp), "optimization", {"profit", "data"}, 11, true},
      {written("mix.mps", mixMps("OBJSENSE\n    MAX\n")), "optimization", {"PROFIT", "data"}, 11,
       true},
      {written("line.mps", mixMps("OBJSENSE MAXIMIZE\n")), "optimization", {"PROFIT", "data"}, 11,
       true},
      {written("min.mps", mixMps("")), "optimization", {"PROFIT", "data"}, 0, true},
      {written("stated-min.mps", mixMps("OBJSENSE\n    MIN\n")), "optimization",
       {"PROFIT", "data"}, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    kelvo::host::SolveOptions options;
    std::string problem;
    ASSERT_TRUE(kelvo::host::readSolveOptions({c.model}, options, problem)) << problem;
    std::ostringstream out, err;
    EXPECT_EQ(kelvo::host::solveModel(options, out, err), 0) << out.str() << err.str();
    std::error_code error;
    web::json::value document = web::json::value::parse(out.str(), error);
    ASSERT_FALSE(error) << out.str() << err.str();
    EXPECT_EQ(document.at("status").at("modelType").as_string(), c.modelType) << out.str();
    if (!c.optimum.empty()) {
      const web::json::value* v = &document;
      for (const std::string& member : c.optimum) v = &v->at(member);
      EXPECT_NEAR(v->at(0).at(0).as_double(), c.value, 1e-9) << out.str();
    }
    if (!c.diagnosed) continue;
    std::ostringstream diagnosisOut, diagnosisErr;
    EXPECT_EQ(kelvo::host::diagnoseWorkflowFile(options, false, diagnosisOut, diagnosisErr), 0)
        << diagnosisOut.str() << diagnosisErr.str();
    const web::json::value diagnosis = web::json::value::parse(diagnosisOut.str(), error);
    ASSERT_FALSE(error) << diagnosisOut.str() << diagnosisErr.str();
    EXPECT_EQ(diagnosis.at("status").at("modelType").as_string(), c.modelType);
    EXPECT_TRUE(diagnosis.has_field("Type")) << diagnosisOut.str();
  }
  // A sense that is none: the file is refused.
  kelvo::host::SolveOptions options;
  std::string problem;
  ASSERT_TRUE(kelvo::host::readSolveOptions({written("upward.mps", mixMps("OBJSENSE\n    UP\n"))},
                                            options, problem));
  std::ostringstream out, err;
  EXPECT_EQ(kelvo::host::solveModel(options, out, err), 1);
  EXPECT_NE(out.str().find("is no MPS file."), std::string::npos) << out.str() << err.str();
}

// `kelvo diagnose`: the report's "success" decides the exit status; a flow
// of several stages needs --stage.
TEST(WorkflowDiagnose, ExitStatusFollowsTheReportsSuccess) {
  const struct {
    std::vector<std::string> arguments;
    bool verbose;
    int status;
    const char* printed;
  } cases[] = {
      {{"production-plan.kelvo", "--stage", "Plan"}, false, 0, R"("AllVars":2)"},
      {{"production-plan.kelvo", "--stage", "Plan"}, true, 0, R"("Total Number of Variables":2)"},
      {{"production-plan.kelvo", "--stage", "Missing"},
       false,
       1,
       "Stage 'Missing' does not exist."},
      {{"production-plan.kelvo"}, false, 1, "Please select a stage."},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    arguments[0] = examplesFolder("workflow") + "/" + arguments[0];
    kelvo::host::SolveOptions options;
    std::string problem;
    ASSERT_TRUE(kelvo::host::readSolveOptions(arguments, options, problem)) << problem;
    std::ostringstream out, err;
    EXPECT_EQ(kelvo::host::diagnoseWorkflowFile(options, c.verbose, out, err), c.status)
        << c.printed;
    EXPECT_NE((out.str() + err.str()).find(c.printed), std::string::npos) << out.str() << err.str();
  }
}

}  // namespace

namespace {

// A circle book of the peer script (A1 and B1 reading each other), written
// by openpyxl into the folder; empty when openpyxl is not installed.
std::string peerCircleBook(const kelvo::test::TempDirectory& folder, const std::string& kind) {
  const std::string book = (folder.path() / (kind + ".xlsx")).string();
  const std::string command = "/usr/bin/python3 " + kelvo::test::sourceDir() +
                              "/tests/platform/pellum/xlsx/peer-workbooks.py " + kind + " '" +
                              book + "' 2>/dev/null";
  return std::system(command.c_str()) == 0 ? book : std::string();
}

// `kelvo solve BOOK` or `kelvo diagnose BOOK`: the exit status and the
// printed document.
struct BookRun {
  BookRun(const std::string& book, bool diagnose) {
    kelvo::host::SolveOptions options;
    std::string problem;
    EXPECT_TRUE(kelvo::host::readSolveOptions({book}, options, problem)) << problem;
    std::ostringstream out, err;
    status = diagnose ? kelvo::host::diagnoseWorkflowFile(options, false, out, err)
                      : kelvo::host::solveModel(options, out, err);
    std::error_code error;
    document = web::json::value::parse(out.str(), error);
    if (error || !document.has_field("status")) ADD_FAILURE() << out.str() << err.str();
  }
  const web::json::value& statusOf() const { return document.at("status"); }
  int status = -1;
  web::json::value document;
};

// A1 = B1/2 + 1 and B1 = A1, iterated at 100 iterations and change 0.001:
// both cells end at 2 - 2^-10 (the steps are in WorkbookModelTest).
TEST(WorkbookSolve, ACalculationThatIteratesReportsItsSettledCircle) {
  kelvo::test::TempDirectory folder;
  const std::string book = peerCircleBook(folder, "settling");
  if (book.empty()) GTEST_SKIP() << "python3-openpyxl is not installed";
  const BookRun solved(book, false);
  EXPECT_EQ(solved.status, 0);
  EXPECT_EQ(solved.statusOf().at("modelType").as_string(), "calculation");
  EXPECT_EQ(solved.statusOf().at("codeText").as_string(), "Calculation finished.");
  EXPECT_EQ(solved.document.at("results").serialize(),
            R"({"Sheet_A1":["finalValue"],"Sheet_B1":["finalValue"]})");
  for (const char* cell : {"Sheet_A1", "Sheet_B1"})
    EXPECT_DOUBLE_EQ(solved.document.at(cell).at("finalValue").at("data").at(0).at(0).as_double(),
                     2 - std::ldexp(1.0, -10))
        << cell;

  const BookRun diagnosed(book, true);
  EXPECT_EQ(diagnosed.status, 0);
  EXPECT_EQ(diagnosed.statusOf().at("modelType").as_string(), "calculation");
  EXPECT_EQ(diagnosed.statusOf().at("codeText").as_string(), "Model Diagnosis Complete.");
  EXPECT_TRUE(diagnosed.statusOf().at("success").as_bool());
  EXPECT_EQ(diagnosed.document.at("Observations").as_integer(), 2);
}

TEST(WorkbookSolve, ACircleThatDoesNotSettleOrIsNotIteratedFails) {
  const struct {
    const char* kind;
    int code;
    const char* detail;
  } cases[] = {
      {"growing", 45, "[Sheet!A1]"},  // 1, 3, 7, 15, ... for the 20 iterations allowed
      {"settling-off", 23, "[Sheet!A1 -> Sheet!B1 -> Sheet!A1]"},
  };
  kelvo::test::TempDirectory folder;
  for (const auto& c : cases) {
    const std::string book = peerCircleBook(folder, c.kind);
    if (book.empty()) GTEST_SKIP() << "python3-openpyxl is not installed";
    for (const bool diagnose : {false, true}) {
      const BookRun run(book, diagnose);
      EXPECT_EQ(run.status, 1) << c.kind;
      EXPECT_EQ(run.statusOf().at("code").as_integer(), c.code) << c.kind;
      EXPECT_NE(run.statusOf().at("codeText").as_string().find(c.detail), std::string::npos)
          << c.kind << run.document.serialize();
    }
  }
}

// `kelvo solve` of the books of the formula-range tests: the product mix
// reaches the LP optimum (100 chairs, 40 tables, no desks: 7700, as
// WorkbookModelTest derives), the calculations Gnumeric's values.
// A calculation whose formulas give error values reports success (code 200,
// a warning per failing cell), so its exit status is 0 as for any success.
TEST(WorkbookSolve, ACalculationWithErrorValuesSucceeds) {
  kelvo::test::TempDirectory folder;
  const std::string book = (folder.path() / "errors.xlsx").string();
  kelvo::test::writeWorkbook(
      book,
      {{kelvo::test::SketchSheet("S", {{"A1", "1"}, {"A2", "=SUMA(A1)"}, {"A3", "=A1*2"}})}, {}, {}});
  const BookRun calculated(book, false);
  EXPECT_EQ(calculated.statusOf().at("code").as_integer(), 200);
  EXPECT_TRUE(calculated.statusOf().at("success").as_bool());
  EXPECT_EQ(calculated.status, 0) << calculated.document.serialize();
  EXPECT_EQ(calculated.document.at("S_A3").at("finalValue").at("data").at(0).at(0).as_double(), 2);
}

TEST(WorkbookSolve, RangesOfFormulaCellsAndBlanksSolveAsTheirPeersGiveThem) {
  kelvo::test::TempDirectory folder;
  const std::string mix = (folder.path() / "mix.xlsx").string();
  kelvo::test::writeWorkbook(mix, kelvo::test::productMixBook(true));
  const BookRun optimized(mix, false);
  ASSERT_EQ(optimized.status, 0) << optimized.document.serialize();
  EXPECT_EQ(optimized.document.at("engine").as_string(), "Clp");
  const web::json::array& units = optimized.document.at("Mix_B2_B4").at("data").at(0).as_array();
  ASSERT_EQ(units.size(), 3u);
  const double expected[] = {100, 40, 0};
  for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(units.at(k).as_double(), expected[k], 1e-7);
  EXPECT_NEAR(optimized.document.at("Mix_D5").at("data").at(0).at(0).as_double(), 7700, 1e-7);

  const std::pair<const char*, kelvo::test::WorkbookSketch> books[] = {
      {"formula-cells", kelvo::test::formulaCellsBook()}, {"blanks", kelvo::test::blanksBook()}};
  for (const auto& [name, book] : books) {
    const std::string path = (folder.path() / (std::string(name) + ".xlsx")).string();
    kelvo::test::writeWorkbook(path, book);
    const BookRun calculated(path, false);
    ASSERT_EQ(calculated.status, 0) << calculated.document.serialize();
    for (const auto& [place, peer] : kelvo::test::peerValues(name)) {
      std::string entry = place;
      entry[entry.find('!')] = '_';
      const web::json::value& value =
          calculated.document.at(entry).at("finalValue").at("data").at(0).at(0);
      if (value.is_string())  // a text, or a truth value as TRUE or FALSE
        EXPECT_EQ(value.as_string(), peer) << place;
      else
        EXPECT_NEAR(value.as_double(), std::stod(peer), 1e-12 * std::fabs(std::stod(peer)) + 1e-12)
            << place;
    }
  }
}

}  // namespace

namespace {

// Each faulty model prints one status document naming what is wrong and
// what is accepted, with exit status 1.
// A model file that is no regular file is refused at once, whatever its
// form, naming the file: the program would wait on a FIFO for ever
// otherwise, and is ended at the deadline.
TEST(ModelSolve, AModelFileThatIsNoRegularFileIsRefusedAtOnce) {
  kelvo::test::TempDirectory folder;
  for (const char* name : {"fifo.kelvo", "fifo.xlsx", "fifo.lp", "fifo.mps"}) {
    const std::string model = (folder.path() / name).string();
    ASSERT_EQ(::mkfifo(model.c_str(), 0600), 0);
    for (const char* command : {"solve", "diagnose"}) {
      SCOPED_TRACE(std::string(command) + " " + name);
      const kelvo::test::ChildEnd end =
          kelvo::test::runProgramBounded(KELVO_PROGRAM, {command, model, "--quiet"});
      EXPECT_FALSE(end.timedOut);
      EXPECT_EQ(end.exitStatus, 1);
      EXPECT_EQ(end.output,
                "{\"status\":{\"id\":\"fifo\",\"code\":-1,\"codeText\":\"Cannot read file '" +
                    model + "': not a regular file.\",\"success\":false}}\n");
    }
  }
}

TEST(ModelSolve, FaultyModelsPrintOneDocumentSayingWhatIsWrong) {
  kelvo::test::TempDirectory folder;
  std::filesystem::copy_file(examplesFolder() + "/regression.csv", folder.path() / "regression.csv");
  std::filesystem::copy_file(examplesFolder() + "/new.csv", folder.path() / "new.csv");
  std::ifstream example(examplesFolder() + "/regression.kelvo");
  const std::string regression{std::istreambuf_iterator<char>(example),
                               std::istreambuf_iterator<char>()};
  const std::string optimization =
      "{modelName: \"x\", modelType: \"optimization\",\n"
      " variables: {x: {value: 1, lower: 0, upper: 10}},\n"
      " objective: {formula: \"=x*x-6*x\", sense: \"min\"}}";
  const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    const char* name;
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {"key", replaced(regression, "targetCol", "target"), "[target; accepted: targetCol, "},
      {"algorithm", replaced(regression, "linearRegression", "linearRegresion"),
       "[linearRegresion; accepted: linearRegression, "},
      {"brace", optimization.substr(0, optimization.size() - 1),
       "syntax error: the '{' of line 1, column 1 is never closed"},
      {"glued", replaced(optimization, "lower: 0", "lower:0"),
       "an unquoted key needs a blank after its colon: 'lower: 0'"},
      {"type", replaced(optimization, "modelType: ", "modelType:"),
       "needs a blank after its colon"},
      {"data", replaced(regression, "regression.csv", "missing.csv"),
       "Cannot read file of data source 'observed'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (folder.path() / (std::string(c.name) + ".kelvo")).string();
    std::ofstream(path) << c.text;
    kelvo::host::SolveOptions options;
    std::string problem;
    ASSERT_TRUE(kelvo::host::readSolveOptions({path}, options, problem)) << problem;
    std::ostringstream out, err;
    EXPECT_EQ(kelvo::host::solveModel(options, out, err), 1);
    const web::json::value status = web::json::value::parse(out.str()).at("status");
    EXPECT_EQ(status.at("id").as_string(), c.name);
    EXPECT_FALSE(status.at("success").as_bool());
    EXPECT_NE(status.at("codeText").as_string().find(c.says), std::string::npos) << out.str();
    EXPECT_EQ(err.str(), "");
  }
}

}  // namespace
