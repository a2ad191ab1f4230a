// The files a workflow run leaves behind: targets refused up front are left
// as they are, a run's files arrive whole when it is over, and nothing else
// stays behind.

#include "examples/host/ModelSolve.h"
#include "examples/host/SolveOptions.h"

#include "support/BoundedChild.h"
#include "support/FileText.h"
#include "support/TempDirectory.h"
#include "support/TestSourceDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kelvo::test::fileText;

std::string modelPath() {
  return kelvo::test::sourceDir() + "/examples/workflow/production-plan.kelvo";
}

struct Solved {
  int status = -1;
  std::string out, err;
};

Solved solve(std::vector<std::string> options) {
  options.insert(options.begin(), modelPath());
  kelvo::host::SolveOptions parsed;
  std::string problem;
  EXPECT_TRUE(kelvo::host::readSolveOptions(options, parsed, problem)) << problem;
  std::ostringstream out, err;
  Solved solved;
  solved.status = kelvo::host::solveModel(parsed, out, err);
  solved.out = out.str();
  solved.err = err.str();
  return solved;
}

std::vector<std::string> entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(RunFiles, TargetsThatMayNotBeReplacedAreRefusedAndLeftAsTheyAre) {
  kelvo::test::TempDirectory folder;
  const fs::path root = folder.path();
  fs::create_directory(root / "dir");
  std::ofstream(root / "dir" / "inside.txt") << "kept";
  ASSERT_EQ(::mkfifo((root / "pipe").c_str(), 0600), 0);
  std::ofstream(root / "notes.db") << "not a database";
  fs::copy_file(modelPath(), root / "model.kelvo");
  struct Case {
    std::vector<std::string> options;
    std::string message;
  } cases[] = {
      {{"--out", (root / "dir").string()}, "is not a regular file"},
      {{"--db", (root / "dir").string()}, "is not a regular file"},
      {{"--out", (root / "pipe").string()}, "is not a regular file"},
      {{"--out", "/dev/null"}, "is not a regular file"},
      {{"--out", modelPath()}, "is the model file"},
      {{"--db", (root / "notes.db").string()}, "is not a result database of an earlier run"},
      {{"--db", (root / "same").string(), "--out", (root / "same").string()}, "name the same file"},
      {{"--out", (root / "missing" / "r.json").string()}, "cannot write into the folder"},
  };
  for (const Case& c : cases) {
    const Solved solved = solve(c.options);
    EXPECT_EQ(solved.status, 1) << c.options[1];
    // The refusal is the run's status document.
    EXPECT_EQ(solved.out.rfind("{\"status\":{\"id\":\"production-plan\",\"code\":-1,", 0), 0u)
        << solved.out;
    EXPECT_NE(solved.out.find(c.message), std::string::npos) << solved.out;
    EXPECT_EQ(solved.err, "");
  }
  EXPECT_EQ(fileText(root / "dir" / "inside.txt"), "kept");
  EXPECT_EQ(fileText(root / "notes.db"), "not a database");
  EXPECT_EQ(entries(root), (std::vector<std::string>{"dir", "model.kelvo", "notes.db", "pipe"}));
}

TEST(RunFiles, ARunPutsItsFilesInPlaceAndLeavesNothingElse) {
  kelvo::test::TempDirectory folder;
  const fs::path root = folder.path();
  std::ofstream(root / "r.json") << "an earlier document";
  for (int run = 0; run < 2; ++run) {
    const Solved solved =
        solve({"--out", (root / "r.json").string(), "--db", (root / "r.db").string()});
    ASSERT_EQ(solved.status, 0) << solved.err;
    // What is printed is this run's document, the one now in place.
    EXPECT_EQ(solved.out, fileText(root / "r.json") + "\n");
    EXPECT_EQ(solved.out.rfind("{\"status\":{\"id\":\"production-plan\",\"code\":0", 0), 0u);
    EXPECT_EQ(entries(root), (std::vector<std::string>{"r.db", "r.json"}));
    // The database carries its mark ("KLVO") in SQLite's header.
    EXPECT_EQ(fileText(root / "r.db").substr(68, 4), "KLVO");
  }
}

// A result document or database that the file system cannot take whole (a
// file-size limit on the program: EFBIG) fails the run, exit status 1, and
// leaves the earlier files byte for byte and nothing beside them: a
// document cut off in the write, a workflow's document of an earlier stage
// when its last write fails, and a database that lacks a table it could
// not take, are neither printed nor kept.
TEST(RunFiles, AResultThatCannotBeWrittenFailsTheRunAndKeepsTheEarlierFile) {
  const std::string examples = kelvo::test::sourceDir() + "/examples/";
  const struct {
    const char* model;
    const char* option;
    rlim_t fileSizeLimit;
    bool database;  // --db r.db too, over an earlier run's database
    const char* codeText;
  } cases[] = {
      {"datamining/regression.kelvo", "--quiet", 256, false, "Cannot write the result file '"},
      {"workflow/production-plan.kelvo", "--quiet", 512, false,
       "Unable to write the result file."},
      // The document of the first stage (779 bytes) is written, the whole
      // document that keeps both stages (1,386 bytes) is not.
      {"workflow/trend-review.kelvo", "--keep", 1024, false, "Unable to write the result file."},
      // The documents (under 1 KB) are written, the database (8 KB) is not.
      {"workflow/production-plan.kelvo", "--quiet", 4096, true,
       "Unable to write the result database."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    kelvo::test::TempDirectory folder;
    const fs::path target = folder.path() / "r.json";
    const fs::path database = folder.path() / "r.db";
    std::vector<std::string> arguments{"solve",  examples + c.model,
                                       "--data", examples + "datamining",
                                       c.option, "--out",
                                       target.string()};
    std::string earlierDatabase;
    if (c.database) {
      arguments.insert(arguments.end(), {"--db", database.string()});
      ASSERT_EQ(kelvo::test::runProgramBounded(KELVO_PROGRAM, arguments, {10}).exitStatus, 0);
      earlierDatabase = fileText(database);
      ASSERT_GT(earlierDatabase.size(), c.fileSizeLimit);
    }
    const std::string earlier(120, 'e');
    std::ofstream(target, std::ios::binary) << earlier;
    const kelvo::test::ChildEnd end =
        kelvo::test::runProgramBounded(KELVO_PROGRAM, arguments, {10, c.fileSizeLimit});
    EXPECT_EQ(end.exitStatus, 1) << end.output;
    EXPECT_NE(end.output.find("\"codeText\":\"" + std::string(c.codeText)), std::string::npos)
        << end.output;
    EXPECT_NE(end.output.find("\"success\":false"), std::string::npos) << end.output;
    EXPECT_EQ(fileText(target), earlier);
    if (c.database) {
      EXPECT_EQ(fileText(database), earlierDatabase);
      EXPECT_EQ(entries(folder.path()), (std::vector<std::string>{"r.db", "r.json"}));
    } else {
      EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"r.json"});
    }
  }
}

// When the tests run as root, who may write anywhere, the host runs
// without the capabilities that override file permissions: still root,
// so it reaches a build that only root may enter, but held to the file's
// mode like any other owner.
TEST(RunFiles, AnOldResultThatMayNotBeReplacedIsKept) {
  kelvo::test::TempDirectory folder;
  const fs::path root = folder.path();
  const fs::path old = root / "old.json";
  std::ofstream(old) << "the earlier result";
  ASSERT_EQ(::chmod(old.c_str(), 0444), 0);
  std::string command = std::string(KELVO_PROGRAM) + " solve '" + modelPath() + "' --out '" +
                        old.string() + "' > '" + (root / "out").string() + "' 2> '" +
                        (root / "err").string() + "'";
  if (::geteuid() == 0)
    command =
        "setpriv --bounding-set=-dac_override,-dac_read_search "
        "--inh-caps=-dac_override,-dac_read_search sh -c \"" +
        command + "\"";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(fileText(root / "out"),
            "{\"status\":{\"id\":\"production-plan\",\"code\":-1,\"codeText\":\"cannot replace " +
                old.string() + ": Permission denied\",\"success\":false}}\n");
  EXPECT_EQ(fileText(root / "err"), "");
  EXPECT_EQ(fileText(old), "the earlier result");
}

}  // namespace
