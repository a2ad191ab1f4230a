/*
 * Drives the solve host in process, the way the command line would: a test puts a model path and
 * options into a list, has readSolveOptions turn it into a SolveOptions, and hands that to
 * solveModel or diagnoseWorkflowFile with string streams for output and errors. The checks then
 * read the exit status and the JSON document printed on the output stream. Small run types hold
 * these steps, so that a test states just its model, its options and what it expects. Models come
 * from the examples folder or are written into a temporary folder of the test, along with the data
 * they name. Results saved by one run through --out or --db are read back with printStoredResult,
 * so there the solve has to come first.
 */
#include "examples/host/ModelSolve.h"

#include "examples/host/WorkflowSolve.h"
#include "platform/pellum/Writer.h"

#include "support/PeerWorkbookScript.h"
#include "support/TempDirectory.h"
#include "support/WorkbookPeerBooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <cpprest/json.h>

namespace {

// The root comes from the environment; without KELVO_SOURCE_DIR the current directory stands for
// it, so the tests then have to be started in the source root. The path ends without a slash, and
// callers add "/" and the file name themselves.
std::string examplesFolder(const char* folder = "datamining") {
  const char* root = std::getenv("KELVO_SOURCE_DIR");
  return std::string(root ? root : ".") + "/examples/" + folder;
}

// The workflow example solved with these options added.
struct WorkflowRun {
  // The model path stands first because readSolveOptions refuses a line in which an option
  // precedes it. The checks are EXPECT and not ASSERT, since a fatal GoogleTest assertion returns
  // from its function and cannot be used in a constructor; after a bad option list the solve is
  // therefore still attempted.
  explicit WorkflowRun(std::vector<std::string> options) {
    std::vector<std::string> arguments{examplesFolder("workflow") + "/trend-review.kelvo", "--data",
                                       examplesFolder()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    std::string problem;
    EXPECT_TRUE(kelvo::host::readSolveOptions(arguments, parsed, problem)) << problem;
    // The status is kept and not judged here, because tests of failing runs use this type as well.
    status = kelvo::host::solveModel(parsed, out, err);
  }
  // The names of the document's members, in order.
  std::vector<std::string> members() const {
    // cpprestsdk sorts an object's members by name unless keep_object_element_order is on. The
    // lists compared with this one, such as status, results, review, are not alphabetical, so the
    // comparison holds only while the parser keeps the printed order.
    std::vector<std::string> names;
    const web::json::value document = web::json::value::parse(out.str());
    for (const auto& member : document.as_object()) names.push_back(member.first);
    return names;
  }
  kelvo::host::SolveOptions parsed;
  std::ostringstream out, err;
  // No test expects -1 as an exit status (they expect 0, 1 or 2), so a status that was never set
  // cannot pass for a real one.
  int status = -1;
};

// A null data folder makes the model's files be looked for beside the model. The second half
// solves the same model with an empty folder in that place, so the data folder is the one thing
// that differs between success and failure.
TEST(ModelSolve, TheDocumentCarriesTheFileStemAndTheExitStatusItsSuccess) {
  std::ostringstream out, err;
  EXPECT_EQ(kelvo::host::solveModelFile((examplesFolder() + "/regression.kelvo").c_str(), nullptr,
                                        out, err),
            0);
  // rfind with position 0 can match at the very start alone, so a result of 0 means that the
  // output begins with this text. It also pins status as the first member of the document, with id
  // and code leading it.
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
  // A failed solve is told in the document, and the error stream stays empty; a caller that reads
  // the output alone misses nothing.
  EXPECT_EQ(missingErr.str(), "");
}

TEST(ModelSolve, AnExcelSourceReadsItsRangeAndTheModelFitsOnIt) {
  // x and y of eight rows in the workbook; the range holds the first four.
  kelvo::test::TempDirectory folder;
  // Were the rows after the fourth read too, the slope would be 83.95 / 42 = 1.9988 and not the
  // 1.94 of the first four, far outside the tolerance of 1e-12. That is how the test notices a
  // range that is ignored.
  const double x[] = {1, 2, 3, 4, 5, 6, 7, 8};
  const double y[] = {3.1, 4.9, 7.2, 8.8, 11.1, 13.0, 14.8, 17.2};
  Vexaro::DataFrame table;
  table.append(Vexaro::DataFrameColumn(L"x", Vexaro::Vector(std::vector<double>(x, x + 8))));
  table.append(Vexaro::DataFrameColumn(L"y", Vexaro::Vector(std::vector<double>(y, y + 8))));
  Vexaro::Writer::excelFile(table, Vexaro::WString((folder.path() / "observed.xlsx").wstring()));
  const std::string model = (folder.path() / "fit.kelvo").string();
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the solve opens it. Sheet1!A1:B5 is the heading row plus four rows of data, and
  // the bare file name is found because the workbook lies beside the model.
  std::ofstream(model)
      << "{dataSources: {observed: {type: \"excel\", connection: \"observed.xlsx\",\n"
         "                          selection: \"Sheet1!A1:B5\"}},\n"
         " datasets: {d1: {binding: \"observed\", targetCol: \"y\"}},\n"
         " estimator: {line: {type: \"regression\", algorithm: \"linearRegression\"}},\n"
         " actions: {fit1: {action: \"fit\", data: \"d1\", estimator: \"line\",\n"
         "                  evaluations: [\"coefficients\"]}}}";
  std::ostringstream out, err;
  // Fatal on purpose: the lines below look up members of the fitted document, which a failed run
  // does not print.
  ASSERT_EQ(kelvo::host::solveModelFile(model.c_str(), nullptr, out, err), 0)
      << out.str() << err.str();
  // Least squares over the four rows: slope Sxy / Sxx, intercept through the means.
  double meanX = 0, meanY = 0, sxy = 0, sxx = 0;
  // For the four rows the means are 2.5 and 24 / 4 = 6. They have to be complete before the next
  // loop, which takes each value's distance from them.
  for (int i = 0; i < 4; ++i) meanX += x[i] / 4, meanY += y[i] / 4;
  // Here sxy becomes 4.35 + 0.55 + 0.6 + 4.2 = 9.7 and sxx 2.25 + 0.25 + 0.25 + 2.25 = 5, hence a
  // slope of 1.94 and an intercept of 6 - 1.94 * 2.5 = 1.15.
  for (int i = 0; i < 4; ++i)
    sxy += (x[i] - meanX) * (y[i] - meanY), sxx += (x[i] - meanX) * (x[i] - meanX);
  // The estimates stand in the row at index 1 of the coefficients table: first the intercept, then
  // the slope of x.
  const web::json::value fitted =
      web::json::value::parse(out.str()).at("fit1").at("coefficients").at("data").at(1);
  EXPECT_NEAR(fitted.at(1).as_double(), sxy / sxx, 1e-12);
  EXPECT_NEAR(fitted.at(0).as_double(), meanY - sxy / sxx * meanX, 1e-12);
}

// Two failures at different points: a text that cannot be read as a model gives code -3 and a line
// number, while a model that reads well but fails afterwards gives code -1. Both end with exit
// status 1 and a document that bears the file's stem.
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
  // The model text itself is well formed; its connection climbs out of the folder with "..". The
  // expected message speaks of where the source lies and not of a file that could not be read.
  std::ofstream(outside) << "{dataSources: {src: {type: \"csv\", connection: \"../x.csv\"}},\n"
                            " actions: {a: {action: \"predict\"}}}";
  std::ostringstream thrownOut, thrownErr;
  EXPECT_EQ(kelvo::host::solveModelFile(outside.c_str(), nullptr, thrownOut, thrownErr), 1);
  // The whole output is compared, with its closing newline, so an extra member or a second
  // document would fail the test.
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
  // One options object serves both solves of this test: it is read once here, and later just its
  // result file is changed.
  ASSERT_TRUE(kelvo::host::readSolveOptions(
      {examplesFolder() + "/regression.kelvo", "--out", resultFile}, options, problem));
  std::ostringstream out, err;
  ASSERT_EQ(kelvo::host::solveModel(options, out, err), 0) << out.str() << err.str();
  std::ifstream written(resultFile);
  // The braces make this a string built from two iterators; with round parentheses the line could
  // be taken for a function declaration.
  const std::string fileText{std::istreambuf_iterator<char>(written),
                             std::istreambuf_iterator<char>()};
  // The result file holds the same text as the output without the final newline, and it is
  // complete by the time solveModel returns.
  EXPECT_EQ(fileText + "\n", out.str());
  EXPECT_NE(fileText.find("\"fit1\""), std::string::npos);

  // A file that cannot be written is told, not passed over: its folder is
  // refused before the run, as a workflow's is.
  options.resultFile = (folder.path() / "no-folder" / "fit.json").string();
  // The model and its data are the ones that have just been solved, so the failure can come from
  // the missing folder alone.
  std::ostringstream failedOut, failedErr;
  EXPECT_EQ(kelvo::host::solveModel(options, failedOut, failedErr), 1);
  EXPECT_NE(failedOut.str().find("cannot write into the folder"), std::string::npos)
      << failedOut.str();
}

// A folder whose name is no UTF-8 (a byte 0xFF) holds a model, its data and
// its results as any folder does: the model's data read beside it, a
// workflow's data folder named on the command line and its result file
// written there.
TEST(ModelSolve, AFolderWhoseNameIsNoUtf8IsReadAndWrittenAsAnyOther) {
  kelvo::test::TempDirectory root;
  // The hex escape ends after ff because "t" is no hex digit. A letter from a to f or a digit in
  // its place would be drawn into the escape and change the byte, so take care when renaming this
  // folder.
  const std::filesystem::path folder = root.path() / "da\xffta";
  std::filesystem::create_directory(folder);
  // The model's data files go along with it, as the solve below gets no data folder. copy_file
  // throws when a file is missing, which GoogleTest reports as a failure of the test.
  for (const char* file : {"regression.kelvo", "regression.csv", "new.csv"})
    std::filesystem::copy_file(examplesFolder() + "/" + file, folder / file);
  std::ostringstream out, err;
  // On POSIX systems path::c_str and path::string give the name's bytes unchanged, which is what
  // carries the 0xFF through to the host. Any detour through a wide or UTF-8 string could alter it
  // or fail.
  EXPECT_EQ(kelvo::host::solveModelFile((folder / "regression.kelvo").c_str(), nullptr, out, err),
            0)
      << out.str();
  EXPECT_NE(out.str().find("\"fit1\""), std::string::npos) << out.str();

  const std::string resultFile = (folder / "out.json").string();
  kelvo::host::SolveOptions options;
  std::string problem;
  // Here the folder's name arrives twice through the option list, as the data folder and inside
  // the result file's path. The model stays in the examples folder, whose name is plain.
  ASSERT_TRUE(kelvo::host::readSolveOptions({examplesFolder("workflow") + "/trend-review.kelvo",
                                             "--data", folder.string(), "--out", resultFile},
                                            options, problem))
      << problem;
  std::ostringstream flowOut, flowErr;
  EXPECT_EQ(kelvo::host::solveModel(options, flowOut, flowErr), 0) << flowOut.str();
  std::ifstream written(resultFile);
  const std::string fileText{std::istreambuf_iterator<char>(written),
                             std::istreambuf_iterator<char>()};
  EXPECT_EQ(fileText + "\n", flowOut.str());
}

TEST(WorkflowSolve, AWorkbookGoesToTheWorkbookDriversUndecoded) {
  kelvo::test::TempDirectory folder;
  Vexaro::DataFrame table;
  table.append(Vexaro::DataFrameColumn(L"x", Vexaro::Vector{1.0}));
  // Told by its first bytes whatever its name, or by its name.
  for (const char* name : {"book.xlsx", "book.bin"}) {
    // Both names get the same kind of workbook. For book.bin the name tells nothing, so
    // isWorkbookFile can know it by its content alone.
    const std::string path = (folder.path() / name).string();
    Vexaro::Writer::excelFile(table, Vexaro::WString((folder.path() / name).wstring()));
    EXPECT_TRUE(kelvo::host::isWorkbookFile(path));
    kelvo::host::SolveOptions options;
    std::string problem;
    ASSERT_TRUE(kelvo::host::readSolveOptions({path}, options, problem)) << problem;
    std::ostringstream out, err;
    // The exit status is left unchecked, because a workbook without a model cannot be solved
    // anyway; what matters is which message comes back.
    kelvo::host::solveModel(options, out, err);
    // No message may speak of UTF-8: that would mean the workbook's bytes had been treated as
    // model text. The two streams are joined because it does not matter here which of them would
    // carry it.
    EXPECT_EQ((out.str() + err.str()).find("UTF-8"), std::string::npos) << out.str() << err.str();
    // A workbook of data alone declares no model.
    EXPECT_NE(out.str().find("Invalid or unknown model type."), std::string::npos)
        << out.str() << err.str();
    std::ostringstream diagnosisOut, diagnosisErr;
    // Diagnosis takes the same options and has to make the same choice between workbook and text,
    // so it gets the same check.
    kelvo::host::diagnoseWorkflowFile(options, false, diagnosisOut, diagnosisErr);
    EXPECT_EQ((diagnosisOut.str() + diagnosisErr.str()).find("UTF-8"), std::string::npos)
        << diagnosisErr.str();
  }
  const std::string text = (folder.path() / "model.kelvo").string();
  // The counter-case: a text model, even an empty one, must not be taken for a workbook, or it
  // would go to the wrong reader.
  std::ofstream(text) << "{}";
  EXPECT_FALSE(kelvo::host::isWorkbookFile(text));
}

TEST(WorkflowSolve, TheExampleKeepsItsTerminalStageOrEveryStage) {
  const WorkflowRun run({});
  EXPECT_EQ(run.status, 0) << run.err.str();
  // Without --keep the document holds the results of the last stage, review, but not those of
  // trend, which ran before it.
  EXPECT_EQ(run.members(), (std::vector<std::string>{"status", "results", "review"}));
  const web::json::value document = web::json::value::parse(run.out.str());
  const web::json::value& status = document.at("status");
  EXPECT_EQ(status.at("id").as_string(), "trend-review");
  EXPECT_EQ(status.at("modelType").as_string(), "flow");
  // Each entry of "results" maps a table's name to the names of its columns. An empty list means
  // that the table is found under its own name and offers no column to ask for.
  EXPECT_EQ(document.at("results").serialize(),
            R"({"review.refit.coefficients":[],"review.refit.r2":[],"review.refit.rmse":[]})");
  const auto& line = document.at("review").at("refit").at("coefficients").at("data").at(1);
  // The line equals least squares over the eight x and y of the workbook test above: slope 83.95 /
  // 42 = 1.99881 and intercept 10.0125 - 4.5 * 1.99881 = 1.01786. The intercept stands first.
  EXPECT_NEAR(line.at(0).as_double(), 1.0178571428571428, 1e-9);
  EXPECT_NEAR(line.at(1).as_double(), 1.9988095238095238, 1e-9);

  const WorkflowRun kept({"--keep"});
  // With --keep the earlier stage appears as well, placed before the one that follows it.
  EXPECT_EQ(kept.members(), (std::vector<std::string>{"status", "results", "trend", "review"}));
}

TEST(WorkflowSolve, FailuresOfTheCommandLineAndOfTheRun) {
  // The option list is well formed, and the stage is looked for when the flow runs. The failure
  // therefore comes as a status document with exit status 1 and not from readSolveOptions.
  const WorkflowRun unknownStage({"--stage", "nope"});
  EXPECT_EQ(unknownStage.status, 1);
  EXPECT_EQ(unknownStage.out.str(),
            "{\"status\":{\"id\":\"trend-review\",\"code\":-1,\"codeText\":\"Stage 'nope' does "
            "not exist.\",\"success\":false}}\n");
  EXPECT_EQ(unknownStage.err.str(), "");
  // A parameter name of three parts passes the reading of the options too, as the constructor
  // expects, and is refused by the run.
  const WorkflowRun deepParameter({"--param", "a.b.c=1"});
  EXPECT_EQ(deepParameter.status, 1);
  EXPECT_EQ(web::json::value::parse(deepParameter.out.str()).at("status").at("success").as_bool(),
            false);

  // Refused while reading, in this order: no model at all, a parameter without "=", an option
  // without its value, an unknown option, an option given twice, and an option placed before the
  // model.
  const std::vector<std::vector<std::string>> wrong = {
      {}, {"m.kelvo", "--param", "novalue"}, {"m.kelvo", "--stage"}, {"m.kelvo", "--bogus", "x"},
      {"m.kelvo", "--out", "a", "--out", "b"}, {"--data", "d", "m.kelvo"}};
  for (const auto& arguments : wrong) {
    // Fresh objects for each list, so that a message left by an earlier one cannot stand in for a
    // missing one.
    kelvo::host::SolveOptions options;
    std::string problem;
    EXPECT_FALSE(kelvo::host::readSolveOptions(arguments, options, problem));
    EXPECT_FALSE(problem.empty());
  }
  // A data-science model takes no workflow option.
  kelvo::host::SolveOptions options;
  std::string problem;
  // The option itself reads well, since the reading does not yet judge it by the kind of model.
  // The refusal comes from solveModel with status 2, which keeps wrong use apart from a failed run
  // with status 1.
  ASSERT_TRUE(kelvo::host::readSolveOptions(
      {examplesFolder() + "/regression.kelvo", "--stage", "s"}, options, problem));
  std::ostringstream out, err;
  EXPECT_EQ(kelvo::host::solveModel(options, out, err), 2);
}

TEST(WorkflowSolve, AStoredResultIsPrintedFromTheResultFile) {
  kelvo::test::TempDirectory folder;
  const std::string resultFile = (folder.path() / "run.json").string();
  // The run keeps no earlier stage, so the result file holds review and not trend. The check of
  // the missing name further down relies on this.
  const WorkflowRun run({"--out", resultFile});
  ASSERT_EQ(run.status, 0);
  std::ostringstream out, err;
  EXPECT_EQ(kelvo::host::printStoredResult(resultFile, "review.refit.r2", out, err), 0);
  // From a result document a single figure is printed bare. The database answers the same name
  // with a table, "data":[[1]], as checked below, so the two outputs cannot be compared as text.
  EXPECT_EQ(out.str(), "1\n");
  std::ostringstream missingOut, missingErr;
  EXPECT_EQ(kelvo::host::printStoredResult(resultFile, "trend.fit1.r2", missingOut, missingErr), 1);
  EXPECT_EQ(missingErr.str(), "error: " + resultFile + " holds no result trend.fit1.r2\n");

  // A result database answers a name it does not hold with a failure too.
  const std::string database = (folder.path() / "run.db").string();
  // This run has no --keep either, yet the database does hold the trend stage's predictions:
  // --keep governs the document and not what is stored.
  const WorkflowRun stored({"--db", database});
  ASSERT_EQ(stored.status, 0) << stored.out.str();
  std::ostringstream storedOut, storedErr;
  EXPECT_EQ(
      kelvo::host::printStoredResult(database, "trend.predict1.predictions", storedOut, storedErr),
      0);
  EXPECT_NE(storedOut.str().find("\"predictions\""), std::string::npos) << storedOut.str();
  // The terminal stage's results are stored as well.
  std::ostringstream terminalOut, terminalErr;
  EXPECT_EQ(kelvo::host::printStoredResult(database, "review.refit.r2", terminalOut, terminalErr),
            0)
      << terminalErr.str();
  EXPECT_NE(terminalOut.str().find("\"data\":[[1]]"), std::string::npos) << terminalOut.str();
  std::ostringstream noneOut, noneErr;
  // Unlike a failed solve, a failed lookup prints nothing on the output and its message on the
  // error stream, so that whoever reads the output never takes a message for a result.
  EXPECT_EQ(kelvo::host::printStoredResult(database, "nosuch", noneOut, noneErr), 1);
  EXPECT_EQ(noneOut.str(), "");
  EXPECT_EQ(noneErr.str(), "error: " + database + " holds no result nosuch\n");

  const std::string notResult = (folder.path() / "notes.json").string();
  // The text is neither JSON nor a database, so it belongs to neither kind of file that can be
  // looked into.
  std::ofstream(notResult) << "xx";
  std::ostringstream badOut, badErr;
  EXPECT_EQ(kelvo::host::printStoredResult(notResult, "a", badOut, badErr), 1);
  EXPECT_EQ(badErr.str(),
            "error: " + notResult + " is neither a result database nor a result document\n");
}

// `kelvo solve` of a model file with these options: the exit status and
// the printed document (null when none was printed).
struct SolvedModel {
  // Takes a model of any kind and adds no data folder, so the model's files have to lie beside it
  // unless the options name a folder. It keeps the parsed document and not the streams, which is
  // why the streams' text is put into the failure message here.
  SolvedModel(const std::string& model, std::vector<std::string> options) {
    std::vector<std::string> arguments{model, "--quiet"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    kelvo::host::SolveOptions parsed;
    std::string problem;
    EXPECT_TRUE(kelvo::host::readSolveOptions(arguments, parsed, problem)) << problem;
    std::ostringstream out, err;
    status = kelvo::host::solveModel(parsed, out, err);
    std::error_code error;
    // Parsing with an error code does not throw on output that is no JSON. The failure is recorded
    // in the test with both streams, and the members are still set, so the caller can go on to its
    // own checks.
    document = web::json::value::parse(out.str(), error);
    if (error) ADD_FAILURE() << out.str() << err.str();
  }
  int status = -1;
  web::json::value document;
};

// `kelvo solve` of a model text written to the file NAME.kelvo in folder.
SolvedModel solvedModelText(const kelvo::test::TempDirectory& folder, const std::string& name,
                            const std::string& text) {
  // The name becomes the file's stem and with it the id in the printed status. Data files that the
  // text names must have been put into the folder before the call.
  const std::string path = (folder.path() / (name + ".kelvo")).string();
  std::ofstream(path) << text;
  return SolvedModel(path, {});
}

// A flow of two fits that succeed and a stage between them whose data file
// is missing has failed, though a fit runs after the failure: its status
// says so, the host exits with 1, and the fits keep their results.
TEST(WorkflowSolve, AFlowOfWhichAStageFailedHasFailed) {
  // Writes one member of a flow: the stage's name, then a complete regression model that reads the
  // given file. The stages differ in their name and file alone, so the file is what decides
  // between success and failure.
  const auto stage = [](const char* name, const char* file) {
    return std::string(name) + R"M(: {dataSources: {observed: {type: "csv", connection: ")M" +
           file + R"M("}},
        datasets: {d1: {binding: "observed", targetCol: "y"}},
        estimator: {line: {type: "regression", algorithm: "linearRegression"}},
        actions: {fit1: {action: "fit", data: "d1", estimator: "line", evaluations: ["r2"]}}})M";
  };
  kelvo::test::TempDirectory folder;
  const std::string flow = (folder.path() / "three.kelvo").string();
  std::ofstream(flow) << "{flowName: \"three\",\n"
                      << stage("a", "regression.csv") << ",\n"
                      << stage("b", "nosuch.csv") << ",\n"
                      << stage("c", "regression.csv") << "}";
  // The flow lies in the temporary folder, and the CSV file in the examples folder, hence the
  // --data option. The name nosuch.csv is not found there, which makes stage b fail.
  const SolvedModel run(flow, {"--data", examplesFolder()});
  EXPECT_EQ(run.status, 1);
  const web::json::value& status = run.document.at("status");
  EXPECT_FALSE(status.at("success").as_bool());
  EXPECT_EQ(status.at("code").as_integer(), -1);
  // The flow's own text names the stage that failed, though stage c ran after it and succeeded: a
  // later success must not overwrite an earlier failure.
  EXPECT_EQ(status.at("codeText").as_string(), "Failed to solve datamining stage b");
  EXPECT_FALSE(run.document.at("b").at("status").at("success").as_bool());
  for (const char* fit : {"a", "c"}) {
    EXPECT_TRUE(run.document.at(fit).at("status").at("success").as_bool()) << fit;
    // numpy's least squares of y on x in regression.csv.
    EXPECT_NEAR(run.document.at(fit).at("fit1").at("r2").as_double(), 0.9988767671871451, 1e-12);
  }
  // The failed stage lists no result at all, while those before and after it are listed as usual.
  EXPECT_EQ(run.document.at("results").serialize(), R"({"a.fit1.r2":[],"c.fit1.r2":[]})");
}

// A failure's text is the interpreter's message as users read it, without
// the table's internal markers, in every kind of model and in a flow's
// stage.
TEST(ModelSolve, FailureTextsCarryNoInternalMarkers) {
  kelvo::test::TempDirectory folder;
  // The data file has to be there, so that the data-science case fails in its formula and not in
  // its data.
  std::filesystem::copy_file(examplesFolder() + "/regression.csv",
                             folder.path() / "regression.csv");
  // The outer braces are left off, so that the same body can serve as a whole model and as stage S
  // of a flow. The letter M in the raw string's delimiter is needed in models whose formulas
  // contain a bracket followed by a quote, which would end a plain raw string.
  const std::string circle =
      R"M(modelType: "calculation", outputResults: {a: {finalValue: []}},
        formulas: {a: {formula: "=b+1"}, b: {formula: "=a+1"}})M";
  const struct {
    const char* name;
    std::string text;
    const char* says;
  } cases[] = {
      {"optimization", R"M({modelType: "optimization",
         variables: {chair: {value: 0, lower: 0, upper: 10}},
         constraints: {wood: {formula: "=5*chair + nope", upper: 30}},
         objective: {name: "profit", formula: "=5*chair", sense: "max"}})M",
       "Type mismatch [5*chair + nope]"},
      {"calculation", "{" + circle + "}",
       "Circular reference not allowed or Formulas option 'Enable Iterative Calculation' "
       "unchecked [a -> b -> a]"},
      {"stage", "{flowName: \"f\", S: {" + circle + "}}",
       "Circular reference not allowed or Formulas option 'Enable Iterative Calculation' "
       "unchecked [a -> b -> a]"},
      {"simulation", R"M({modelType: "simulation",
         uncertainVariables: {v: {formula: "=QorUniform(1, 2)"}},
         uncertainFunctions: {f: {formula: "=v+(1", mean: []}}})M",
       "Missing ) [f]"},
      {"datascience", R"M({dataSources: {observed: {type: "csv", connection: "regression.csv"}},
         datasets: {d1: {binding: "observed", targetCol: "y"}},
         data: {k: {value: 2}}, preProcessor: {z: {formula: "=k+(1"}},
         estimator: {line: {type: "regression", algorithm: "linearRegression"}},
         actions: {fit1: {action: "fit", data: "d1", estimator: "line", evaluations: ["r2"]}}})M",
       "Location: Line3[k+(1]; Missing )"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SolvedModel run = solvedModelText(folder, c.name, c.text);
    EXPECT_EQ(run.status, 1);
    const std::string printed = run.document.serialize();
    // The quotes on both sides make this a match of the whole text: a prefix or a remainder in
    // codeText would fail. Searching the entire document also finds the text when it stands in the
    // status of a flow's stage.
    EXPECT_NE(printed.find(std::string("\"codeText\":\"") + c.says + "\""), std::string::npos)
        << printed;
    // The markers must be absent from the whole document, not just from the text that was
    // compared.
    for (const char* marker : {"/*", "*/", ":SR"})
      EXPECT_EQ(printed.find(marker), std::string::npos) << printed;
  }
}

// A word that an enumerated setting does not take is refused naming the
// setting and the words it takes, in every reader of the model language.
TEST(ModelSolve, EnumeratedWordsAreRefusedWithTheWordsTheyTake) {
  kelvo::test::TempDirectory folder;
  std::filesystem::copy_file(examplesFolder("language") + "/sales.csv",
                             folder.path() / "sales.csv");
  // Reads a whole example as text. A file that cannot be opened gives an empty string, which the
  // check in the next helper then reports as a text not found.
  const auto example = [](const char* name) {
    std::ifstream file(examplesFolder("language") + "/" + name);
    return std::string{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  };
  // Changes the first occurrence and leaves later ones alone. An example that no longer contains
  // the text fails the test here, since otherwise an unchanged model would be solved; the second
  // test of the position is needed because replace throws for npos.
  const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  };
  const std::string optimization = example("optimization.kelvo");
  const std::string simulation = example("simulation.kelvo");
  const std::string datascience = example("datascience.kelvo");
  // Serves as the place at which further settings are added to the data source: the replacement
  // repeats it and appends one more member.
  const std::string source = "connection: \"sales.csv\"";
  // Each case spoils one word of an example that is otherwise left as it is. Expected texts that
  // end in a comma and a blank check the first accepted words and leave the list open, so that it
  // may grow; those closed by a bracket fix the whole list.
  const struct {
    const char* name;
    std::string text;
    const char* says;
  } cases[] = {
      {"sense", replaced(optimization, "sense: \"max\"", "sense: \"maximise\""),
       "[profit.sense: maximise; accepted: max, min]"},
      {"type", replaced(optimization, "type: \"integer\"", "type: \"int\""),
       "[loaves.type: int; accepted: binary, integer]"},
      {"kind", replaced(optimization, "\"optimization\"", "\"optimisation\""),
       "modelType: optimisation; accepted: optimization, "},
      {"stage", replaced(example("workflow.kelvo"), "\"calculation\"", "\"calculatoin\""),
       "modelType: calculatoin; accepted: calculation, "},
      {"input",
       replaced(example("workflow.kelvo"), "\"Bake.loaves.finalValue\"",
                "\"Bake.loaves.finalValue\", type: \"nmber\""),
       "type: nmber; accepted: number, "},
      {"generator", replaced(simulation, "seed: 7", "seed: 7, randomGenerator: 9"),
       "[engineSettings.randomGenerator: 9; accepted: 0, 1, 2, 3, 4]"},
      {"sampling", replaced(simulation, "seed: 7", "seed: 7, samplingMethod: 4"),
       "[engineSettings.samplingMethod: 4; accepted: 0, 1, 2, 3]"},
      {"source", replaced(datascience, "type: \"csv\"", "type: \"cvs\""),
       "[type: cvs; accepted: csv, "},
      {"content", replaced(datascience, source, source + ", content: \"corpse\""),
       "[content: corpse; accepted: corpus, itemset, json-model, pmml-model, time-series]"},
      {"direction", replaced(datascience, source, source + ", direction: \"exprt\""),
       "[direction: exprt; accepted: export, import]"},
      {"action", replaced(datascience, "action: \"fit\"", "action: \"fitt\""),
       "[action: fitt; accepted: fit, "},
      {"algorithm", replaced(datascience, "linearRegression", "logisticRegression"),
       "[algorithm: logisticRegression; accepted: linearRegression, "},
      {"parameter",
       replaced(datascience, "fitIntercept: true", "fitIntercept: true, normType: \"l3\""),
       "[normType: l3; accepted: l1, l2]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SolvedModel run = solvedModelText(folder, c.name, c.text);
    EXPECT_EQ(run.status, 1);
    // The search covers the serialized document, because for a flow the words can stand in the
    // stage's status and not in the flow's own.
    EXPECT_NE(run.document.serialize().find(c.says), std::string::npos) << run.document.serialize();
  }
}

// The names under which `kelvo result` finds each result that the
// document's "results" lists: the table's name, or the table's name and
// one of its columns.
std::vector<std::string> listedResultNames(const web::json::value& document) {
  std::vector<std::string> names;
  for (const auto& [table, columns] : document.at("results").as_object()) {
    names.push_back(table);
    // An entry "Order.flour" with the column "finalValue" gives two names, "Order.flour" and
    // "Order.flour.finalValue". A table without columns gives its own name alone.
    for (const auto& column : columns.as_array()) names.push_back(table + "." + column.as_string());
  }
  return names;
}

// The first value of a result that `kelvo result` prints: of a table, or of
// the one table of an object.
double firstValue(const std::string& printed) {
  // The text must be an object: either a table with "data", or an object whose first member is
  // such a table. A figure printed bare, like the r2 of a fit, does not fit here, and as_object
  // throws on it.
  web::json::value result = web::json::value::parse(printed);
  if (!result.has_field("data")) result = result.as_object().begin()->second;
  return result.at("data").at(0).at(0).as_double();
}

// With --keep every stage's results, without it the terminal stage's, are
// in the document; with --db also in the database, the terminal stage's
// among them. Each result of an optimization, a simulation and a
// calculation stage that the document lists is printed from both with the
// same value.
TEST(WorkflowSolve, EveryListedResultIsInTheDocumentAndInTheDatabase) {
  kelvo::test::TempDirectory folder;
  const std::string forecast = (folder.path() / "forecast.kelvo").string();
  // The second stage takes its input from the first one's mean, so the flow covers a simulation
  // that feeds a calculation. Its drawn figures are not compared with fixed numbers; the test asks
  // whether the two stored copies agree.
  std::ofstream(forecast) << R"M({flowName: "forecast",
    Forecast: {modelType: "simulation",
      uncertainVariables: {visitors: {formula: "=QorUniform(80, 120)"}},
      uncertainFunctions: {need: {formula: "=visitors*2", mean: []}},
      engineSettings: {trials: 50, seed: 7}},
    Order: {modelType: "calculation", inputParameters: {need: {value: "Forecast.need.mean"}},
      outputResults: {flour: {finalValue: []}}, formulas: {flour: {formula: "=need/4"}}}})M";
  const std::string bakery = examplesFolder("language") + "/workflow.kelvo";
  // The listed names are in the order in which the document gives them, each table followed by its
  // columns. With keep set, the earlier stage's names come in front of the last stage's.
  const struct {
    std::string model;
    bool keep;
    std::vector<std::string> listed;
  } cases[] = {
      {bakery, false, {"Sell.takings", "Sell.takings.finalValue"}},
      {bakery,
       true,
       {"Bake.cakes", "Bake.cakes.finalValue", "Bake.loaves", "Bake.loaves.finalValue",
        "Sell.takings", "Sell.takings.finalValue"}},
      {forecast, false, {"Order.flour", "Order.flour.finalValue"}},
      {forecast,
       true,
       {"Forecast.need.statistics", "Forecast.need.statistics.mean", "Order.flour",
        "Order.flour.finalValue"}},
  };
  for (const auto& c : cases) {
    // Each case runs once with the result file alone and once with the database as well, so that
    // adding --db is shown to leave the document's list unchanged.
    for (const bool database : {false, true}) {
      SCOPED_TRACE(c.model + (c.keep ? " --keep" : "") + (database ? " --db" : ""));
      // The same file names serve each round, so a run meets the files that an earlier one left
      // behind and has to put its own results there.
      const std::string resultFile = (folder.path() / "run.json").string();
      const std::string databaseFile = (folder.path() / "run.db").string();
      std::vector<std::string> options{"--out", resultFile};
      if (c.keep) options.push_back("--keep");
      if (database) options.insert(options.end(), {"--db", databaseFile});
      const SolvedModel run(c.model, options);
      ASSERT_EQ(run.status, 0) << run.document.serialize();
      EXPECT_EQ(listedResultNames(run.document), c.listed);
      for (const std::string& name : c.listed) {
        std::ostringstream out, err;
        ASSERT_EQ(kelvo::host::printStoredResult(resultFile, name, out, err), 0)
            << name << ": " << err.str();
        if (!database) continue;
        std::ostringstream storedOut, storedErr;
        ASSERT_EQ(kelvo::host::printStoredResult(databaseFile, name, storedOut, storedErr), 0)
            << name << ": " << storedErr.str();
        // Compared for exact equality: both copies come from one run, so a store that rounded the
        // number would be noticed.
        EXPECT_EQ(firstValue(storedOut.str()), firstValue(out.str())) << name;
      }
      // The fixed figures below belong to the bakery alone; the forecast has been checked as far
      // as it goes.
      if (c.model != bakery) continue;
      // scipy's linprog: 60 loaves and 30 cakes, sold for 4 × 60 + 12 × 30.
      std::ostringstream takings, err;
      ASSERT_EQ(kelvo::host::printStoredResult(database ? databaseFile : resultFile, "Sell.takings",
                                               takings, err),
                0);
      EXPECT_NEAR(firstValue(takings.str()), 600, 1e-9);
      // Bake is not the last stage, so its loaves are in the result file only when the run kept
      // every stage.
      if (!c.keep) continue;
      std::ostringstream loaves;
      ASSERT_EQ(kelvo::host::printStoredResult(resultFile, "Bake.loaves", loaves, err), 0);
      EXPECT_NEAR(firstValue(loaves.str()), 60, 1e-9);
    }
  }
}

}  // namespace

namespace {

// `kelvo solve` of a flow whose stage S invokes the reusable model "R",
// with these options added; S's status as printed.
web::json::value reusableStageStatus(const std::string& stageInputs,
                                     std::vector<std::string> options) {
  kelvo::test::TempDirectory folder;
  const std::string flow = (folder.path() / "flow.kelvo").string();
  // The inputs are pasted between braces, so the argument holds members without braces of its own.
  // The stage asks for y2 alone and leaves its formulas empty, since those are to come from the
  // model it invokes.
  std::ofstream(flow) << "{\"flowName\": \"f\", \"S\": {\"invokeModel\": \"R\","
                         " \"inputParameters\": {" << stageInputs << "},"
                         " \"formulas\": {}, \"outputResults\": {\"y2\": {\"mean\": []}}}}";
  std::vector<std::string> arguments{flow};
  arguments.insert(arguments.end(), options.begin(), options.end());
  kelvo::host::SolveOptions parsed;
  std::string problem;
  EXPECT_TRUE(kelvo::host::readSolveOptions(arguments, parsed, problem)) << problem;
  std::ostringstream out, err;
  // The exit status is dropped, because the callers judge the stage by its own status and some of
  // them expect it to fail.
  kelvo::host::solveModel(parsed, out, err);
  std::error_code error;
  const web::json::value document = web::json::value::parse(out.str(), error);
  // Without a readable document or without stage S the test is marked as failed and null is
  // returned. The caller's lookup of a member then throws, which ends the test with the printed
  // text already reported.
  if (error || !document.has_field("S")) {
    ADD_FAILURE() << out.str() << err.str();
    return web::json::value::null();
  }
  return document.at("S").at("status");
}

TEST(WorkflowSolve, StagesInvokingAReusableModel) {
  // The argument has the form REF=VALUE, with the model's JSON text as the value: one input x, and
  // three formulas that yield y1, y2 and y3.
  const std::string reusable =
      "R={\"inputParameters\": {\"x\": {\"value\": 1}}, \"formulas\": {"
      "\"y1\": {\"formula\": \"=x\"}, \"y2\": {\"formula\": \"=x+1\"}, "
      "\"y3\": {\"formula\": \"=x+2\"}}}";
  // The inputs would fit, but no reusable model has been given, so the reference itself fails. The
  // code in the stage's status is 400 and not one of the host's negative codes.
  const web::json::value missing = reusableStageStatus("\"x\": {\"value\": 2}", {});
  EXPECT_EQ(missing.at("code").as_integer(), 400);
  EXPECT_EQ(missing.at("codeText").as_string(), "Reusable model 'R' not found.");

  // The stage passes w, which the reusable model does not declare as an input. One input too many
  // is enough to have the interface refused.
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
  // Just the absence of the two refusals is checked, not that the stage solves: asking for fewer
  // results than the model offers must not count as a mismatch.
  EXPECT_EQ(fits.find("compatible"), std::string::npos) << fits;
  EXPECT_EQ(fits.find("not found"), std::string::npos) << fits;

  kelvo::host::SolveOptions options;
  std::string problem;
  EXPECT_FALSE(kelvo::host::readSolveOptions({"m.kelvo", "--reusable", "R"}, options, problem));
  EXPECT_EQ(problem, "--reusable needs REF=VALUE");
  // Split at the first "=": the value may hold more.
  ASSERT_TRUE(kelvo::host::readSolveOptions({"m.kelvo", "--reusable", "R=a=b"}, options, problem));
  // The options keep the argument in one piece, with the reference still in front; taking it apart
  // is left to whoever uses the list.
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
// The bounds name x alone. In the LP format a variable has a lower bound of 0 unless another is
// stated, so this is the same problem as the text form, which writes its lower bounds out.
const char* const kMixLp =
    "Maximize\n profit: 3 x + 2 y\nSubject To\n labour: x + y <= 4\nBounds\n x <= 3\nEnd\n";
// The MPS file of the mix with its sense (a line, or none) before ROWS.
std::string mixMps(const std::string& sense) {
  // The sense is placed directly in front of ROWS, so it has to end in a newline or be empty. N
  // marks the objective row, L a row with <=, and UP an upper bound; the lower bounds are again 0
  // by default. Without a sense the format minimises.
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
  // Writes the file and returns its path, so that it can be called inside the table of cases
  // below: the files are there before the loop starts.
  const auto written = [&](const char* name, const std::string& text) {
    const std::string path = (folder.path() / name).string();
    std::ofstream(path) << text;
    return path;
  };
  // The expected value is read at the first row and column of the table that the path leads to.
  // For price.kelvo this is x, finalValue, data, with 2.5 * 4 = 10; the two texts with line breaks
  // give 5, three letters and two break characters. The mix appears in several forms and is worth
  // 11 when maximised and 0 when minimised.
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
       "simulation",
       {},
       0,
       true},
      {written("price.kelvo", R"M({modelType: "calculation", data: {price: {value: 2.5}},
         formulas: {x: {formula: "=price*4", finalValue: []}}})M"),
       "calculation",
       {"x", "finalValue", "data"},
       10,
       true},
      // An escaped line break in a formula's quoted text is the character
      // it names, alone and in a flow's stage.
      {written("breaks.kelvo", R"M({modelType: "calculation",
         formulas: {n: {formula: "=LEN(\"a\u000ab\u000Dc\")", finalValue: []}}})M"),
       "calculation",
       {"n", "finalValue", "data"},
       5,
       true},
      {written("breaks-flow.kelvo", R"M({flowName: "breaks", S: {modelType: "calculation",
         formulas: {n: {formula: "=LEN(\"a\u000ab\u000dc\")", finalValue: []}}}})M"),
       "flow",
       {"S", "n", "finalValue", "data"},
       5,
       false},
      {written("mix.lp", kMixLp), "optimization", {"profit", "data"}, 11, true},
      {written("mix.mps", mixMps("OBJSENSE\n    MAX\n")),
       "optimization",
       {"PROFIT", "data"},
       11,
       true},
      {written("line.mps", mixMps("OBJSENSE MAXIMIZE\n")),
       "optimization",
       {"PROFIT", "data"},
       11,
       true},
      {written("min.mps", mixMps("")), "optimization", {"PROFIT", "data"}, 0, true},
      {written("stated-min.mps", mixMps("OBJSENSE\n    MIN\n")),
       "optimization",
       {"PROFIT", "data"},
       0,
       true},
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
    // Fatal, because the checks that follow look into the document and would throw on an empty
    // one.
    ASSERT_FALSE(error) << out.str() << err.str();
    EXPECT_EQ(document.at("status").at("modelType").as_string(), c.modelType) << out.str();
    if (!c.optimum.empty()) {
      // A pointer walks down the document one member at a time, since a reference could not be
      // moved on to the next level. at throws when a member is missing, which fails the test.
      const web::json::value* v = &document;
      for (const std::string& member : c.optimum) v = &v->at(member);
      EXPECT_NEAR(v->at(0).at(0).as_double(), c.value, 1e-9) << out.str();
    }
    // Flows stop here: their diagnosis needs a stage, and these options name none. The test after
    // this one covers them.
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
  // The word stands where the cases above have MAX or MIN. A sense that is not understood must not
  // fall back to minimising, which would print a plausible but wrong optimum.
  ASSERT_TRUE(kelvo::host::readSolveOptions({written("upward.mps", mixMps("OBJSENSE\n    UP\n"))},
                                            options, problem));
  std::ostringstream out, err;
  EXPECT_EQ(kelvo::host::solveModel(options, out, err), 1);
  EXPECT_NE(out.str().find("is no MPS file."), std::string::npos) << out.str() << err.str();
}

// `kelvo diagnose`: the report's "success" decides the exit status; a flow
// of several stages needs --stage.
TEST(WorkflowDiagnose, ExitStatusFollowsTheReportsSuccess) {
  // The first two cases ask for the same count of 2 and differ in the verbose flag alone, which
  // turns the short label into a spelled-out one. The last two fail for a stage that does not
  // exist and for none chosen.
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
    // A copy, because the cases are constant and their first argument is a bare file name that
    // still has to get its folder.
    std::vector<std::string> arguments = c.arguments;
    arguments[0] = examplesFolder("workflow") + "/" + arguments[0];
    kelvo::host::SolveOptions options;
    std::string problem;
    ASSERT_TRUE(kelvo::host::readSolveOptions(arguments, options, problem)) << problem;
    std::ostringstream out, err;
    EXPECT_EQ(kelvo::host::diagnoseWorkflowFile(options, c.verbose, out, err), c.status)
        << c.printed;
    // Reports and messages are searched together, so the case fixes the text and the exit status
    // but not the stream.
    EXPECT_NE((out.str() + err.str()).find(c.printed), std::string::npos) << out.str() << err.str();
  }
}

}  // namespace

namespace {

// A circle book of the peer script (A1 and B1 reading each other), written
// by openpyxl into the folder; empty, the test failed, when it cannot.
std::string peerCircleBook(const kelvo::test::TempDirectory& folder, const std::string& kind) {
  // The kind selects which book is written. Callers have to check for the empty string before they
  // solve, since it names no file.
  return kelvo::test::peerWorkbook(folder.path(), kind).string();
}

// `kelvo solve BOOK` or `kelvo diagnose BOOK`: the exit status and the
// printed document.
struct BookRun {
  // One flag chooses between solving and diagnosing, so a test can run both over the same book and
  // compare them with the same checks.
  BookRun(const std::string& book, bool diagnose) {
    kelvo::host::SolveOptions options;
    std::string problem;
    EXPECT_TRUE(kelvo::host::readSolveOptions({book}, options, problem)) << problem;
    std::ostringstream out, err;
    status = diagnose ? kelvo::host::diagnoseWorkflowFile(options, false, out, err)
                      : kelvo::host::solveModel(options, out, err);
    std::error_code error;
    document = web::json::value::parse(out.str(), error);
    // A parsed document without a status counts as a failure too, because statusOf looks the
    // member up without asking first.
    if (error || !document.has_field("status")) ADD_FAILURE() << out.str() << err.str();
  }
  // The reference points into the document held by this object, so the run has to outlive what is
  // read through it.
  const web::json::value& statusOf() const { return document.at("status"); }
  int status = -1;
  web::json::value document;
};

// A1 = B1/2 + 1 and B1 = A1, iterated at 100 iterations and change 0.001:
// both cells end at 2 - 2^-10 (the steps are in WorkbookModelTest).
TEST(WorkbookSolve, ACalculationThatIteratesReportsItsSettledCircle) {
  kelvo::test::TempDirectory folder;
  const std::string book = peerCircleBook(folder, "settling");
  ASSERT_FALSE(book.empty());
  const BookRun solved(book, false);
  EXPECT_EQ(solved.status, 0);
  EXPECT_EQ(solved.statusOf().at("modelType").as_string(), "calculation");
  EXPECT_EQ(solved.statusOf().at("codeText").as_string(), "Calculation finished.");
  // A cell is reported under its sheet and address with an underscore between them, so Sheet!A1
  // becomes Sheet_A1.
  EXPECT_EQ(solved.document.at("results").serialize(),
            R"({"Sheet_A1":["finalValue"],"Sheet_B1":["finalValue"]})");
  // Starting from 0, A1 takes the values 1, 1.5, 1.75 and so on, each step halving the distance to
  // 2. The eleventh value, 2 - 2^-10, is the first whose change, 2^-10 = 0.00098, lies below
  // 0.001, so the iteration ends there and not at 2.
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
  // The two failures carry different codes and details: a circle that is iterated but does not
  // settle is told by one cell, while a circle without iteration is told as the whole chain back
  // to its start.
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
    ASSERT_FALSE(book.empty());
    // Solving and diagnosing have to agree on the code, the cell named and the exit status.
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
  // A3 reads A1 alone and not the failing A2, so it still has to give 1 * 2 = 2: an error in one
  // cell leaves the cells that do not depend on it untouched.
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
  // The three units lie in the cells B2 to B4 and come back as one row under a name built from the
  // range. The size is checked before the loop reads by index.
  const web::json::array& units = optimized.document.at("Mix_B2_B4").at("data").at(0).as_array();
  ASSERT_EQ(units.size(), 3u);
  const double expected[] = {100, 40, 0};
  for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(units.at(k).as_double(), expected[k], 1e-7);
  // D5 holds the objective, so the optimum is checked both by its units and by its worth.
  EXPECT_NEAR(optimized.document.at("Mix_D5").at("data").at(0).at(0).as_double(), 7700, 1e-7);

  const std::pair<const char*, kelvo::test::WorkbookSketch> books[] = {
      {"formula-cells", kelvo::test::formulaCellsBook()}, {"blanks", kelvo::test::blanksBook()}};
  for (const auto& [name, book] : books) {
    const std::string path = (folder.path() / (std::string(name) + ".xlsx")).string();
    kelvo::test::writeWorkbook(path, book);
    const BookRun calculated(path, false);
    ASSERT_EQ(calculated.status, 0) << calculated.document.serialize();
    // The name serves twice: as the workbook's file stem and as the key under which the peer's
    // values are found, so the two have to stay the same.
    for (const auto& [place, peer] : kelvo::test::peerValues(name)) {
      std::string entry = place;
      // Turns a place such as S!A3 into the entry name S_A3. The place must contain a "!", since
      // the position found is used as an index at once.
      entry[entry.find('!')] = '_';
      const web::json::value& value =
          calculated.document.at(entry).at("finalValue").at("data").at(0).at(0);
      // The peer's values are given as text. Texts have to match exactly, while numbers get a
      // tolerance relative to their size plus a fixed 1e-12, without which a peer value of 0 would
      // allow no deviation at all.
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
TEST(ModelSolve, FaultyModelsPrintOneDocumentSayingWhatIsWrong) {
  kelvo::test::TempDirectory folder;
  // Both data files are put in place, so that each case fails for the fault written into it and
  // not for missing data.
  std::filesystem::copy_file(examplesFolder() + "/regression.csv", folder.path() / "regression.csv");
  std::filesystem::copy_file(examplesFolder() + "/new.csv", folder.path() / "new.csv");
  std::ifstream example(examplesFolder() + "/regression.kelvo");
  const std::string regression{std::istreambuf_iterator<char>(example),
                               std::istreambuf_iterator<char>()};
  const auto exampleText = [](const std::string& path) {
    std::ifstream file(path);
    return std::string{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  };
  const std::string workflow = exampleText(examplesFolder("language") + "/workflow.kelvo");
  const std::string simulation = exampleText(examplesFolder("language") + "/simulation.kelvo");
  const std::string optimization =
      "{modelName: \"x\", modelType: \"optimization\",\n"
      " variables: {x: {value: 1, lower: 0, upper: 10}},\n"
      " objective: {formula: \"=x*x-6*x\", sense: \"min\"}}";
  // The text to be replaced has to occur: there is no check here, and replace throws for a
  // position that was not found, which ends the test.
  const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // The expected text is a string of its own and no literal pointer, because the last case builds
  // it from the temporary folder's path.
  struct Case {
    const char* name;
    std::string text;
    std::string says;
  };
  // The statistic's argument is a probability, so 90 is refused where 0.9 would lie in the range;
  // the check is made for a variable's result and for a simulated one. The last case resolves the
  // folder with weakly_canonical, because the message shows the resolved path, which differs from
  // the plain one where the temporary folder lies behind a symbolic link.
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
      {"delimiter",
       replaced(regression, "\"regression.csv\"", "\"regression.csv\", delimiter: \";\""),
       "Data source 'observed' takes no setting 'delimiter'; it takes 'type', 'connection', "},
      {"result", replaced(workflow, "loaves: {finalValue: []}", "loaves: {bogus: []}"),
       "[loaves.bogus; accepted: "},
      {"call", replaced(workflow, "loaves: {finalValue: []}", "loaves: {\"percentile(90)\": []}"),
       "[loaves.percentile(90): The statistic 'percentile(90)' takes a probability from 0 to 1, "
       "not 90.]"},
      {"statistic", replaced(simulation, "mean: []", "bogus: []"),
       "Unrecognized Json identifier [takings.bogus; accepted: mode, absDev, "},
      {"level", replaced(simulation, "mean: []", "\"percentile(90)\": []"),
       "[takings.percentile(90): The statistic 'percentile(90)' takes a probability from 0 to 1, "
       "not 90.]"},
      {"data", replaced(regression, "regression.csv", "missing.csv"),
       "Cannot read file 'missing.csv' of data source 'observed' in the data folder '" +
           std::filesystem::weakly_canonical(folder.path()).string() + "'"},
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
    // parse throws on output that is no JSON, and also on text left over after the first value, so
    // this line holds the output to a single document.
    const web::json::value status = web::json::value::parse(out.str()).at("status");
    // The case's name is also the file's stem, which is what the status has to give as its id.
    EXPECT_EQ(status.at("id").as_string(), c.name);
    EXPECT_FALSE(status.at("success").as_bool());
    EXPECT_NE(status.at("codeText").as_string().find(c.says), std::string::npos) << out.str();
    EXPECT_EQ(err.str(), "");
  }
}

}  // namespace
