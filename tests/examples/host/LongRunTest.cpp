// Long runs of the built program: an interrupt stops them cleanly, and a
// person at a terminal sees their progress.

#include "support/FileText.h"
#include "support/SpawnedProgram.h"
#include "support/TempDirectory.h"
#include "support/TestSourceDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kelvo::test::fileText;

std::string example(const std::string& name) {
  return kelvo::test::sourceDir() + "/examples/" + name;
}

// The example with one text replaced, written into the folder.
fs::path lengthened(const std::string& name, const std::string& from, const std::string& to,
                    const fs::path& folder) {
  std::string text = fileText(example(name));
  text.replace(text.find(from), from.size(), to);
  const fs::path path = folder / fs::path(name).filename();
  std::ofstream(path) << text;
  return path;
}

// Starts the program with the arguments, its output into files of the folder.
pid_t start(const std::vector<std::string>& arguments, const fs::path& folder) {
  return kelvo::test::startWithOutputFiles(KELVO_PROGRAM, arguments, folder);
}

// Waits until the process catches the signal (its handler is installed).
void awaitHandler(pid_t pid, int signal) {
  for (int i = 0; i < 1000; ++i) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("SigCgt:", 0) != 0) continue;
      if ((std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1) return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ADD_FAILURE() << "the program never caught signal " << signal;
}

int exitStatusAfter(pid_t pid, int signal) {
  awaitHandler(pid, signal);
  kill(pid, signal);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

bool holdsRunFolder(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().rfind(".kelvo-run-", 0) == 0) return true;
  return false;
}

TEST(LongRun, AnInterruptedSimulationEndsCleanly) {
  kelvo::test::TempDirectory folder;
  const fs::path model =
      lengthened("simulation/simulations.kelvo", "trials: 10, seed: 3, simulations: 3",
                 "trials: 50000, seed: 3, simulations: 1000", folder.path());
  const pid_t pid = start({"simulate", model.string()}, folder.path());
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(exitStatusAfter(pid, SIGINT), 130);
  EXPECT_EQ(fileText(folder.path() / "stdout"), "");
  EXPECT_EQ(fileText(folder.path() / "stderr"), "kelvo: stopped by a signal\n");
}

// A run that is still going: not ended after a while.
bool stillRunning(pid_t pid) {
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  int status = 0;
  return waitpid(pid, &status, WNOHANG) == 0;
}

// `kelvo solve MODEL` with its result document in the folder "results",
// where an earlier one lies, and with database set its result database
// there too.
struct SolveRun {
  // Returns once the run has begun: its private folder is there.
  void start(const fs::path& model, bool database) {
    fs::create_directory(out);
    std::ofstream(out / "r.json") << "earlier";
    std::vector<std::string> arguments{"solve", model.string(), "--out", (out / "r.json").string()};
    if (database) arguments.insert(arguments.end(), {"--db", (out / "r.db").string()});
    pid = ::start(arguments, folder.path());
    for (int i = 0; i < 500 && !holdsRunFolder(out); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kelvo::test::TempDirectory folder;
  const fs::path out = folder.path() / "results";
  pid_t pid = -1;
};

// The earlier result stays, and no file of the stopped run.
TEST(LongRun, AnInterruptedWorkflowLeavesTheEarlierResult) {
  SolveRun run;
  run.start(lengthened("workflow/demand-simulation.kelvo", "trials: 1000, seed: 42",
                       "trials: 50000, seed: 42, simulations: 1000", run.folder.path()),
            true);
  ASSERT_TRUE(stillRunning(run.pid));
  EXPECT_EQ(exitStatusAfter(run.pid, SIGTERM), 143);
  EXPECT_EQ(fileText(run.folder.path() / "stdout"), "");
  EXPECT_EQ(fileText(run.folder.path() / "stderr"),
            "kelvo: stopped by a signal; no result was kept\n");
  EXPECT_EQ(fileText(run.out / "r.json"), "earlier");
  EXPECT_FALSE(fs::exists(run.out / "r.db"));
  EXPECT_FALSE(holdsRunFolder(run.out));
}

// A workbook whose calculation never settles: A1 = 1 - B1 and B1 = A1
// take 1, 0, 1, ... under iterative calculation at 2147483647 iterations
// (the largest count a workbook may ask).
TEST(LongRun, OneSignalStopsAnEndlessCircle) {
  kelvo::test::TempDirectory folder;
  const fs::path out = folder.path() / "results";
  fs::create_directory(out);
  const pid_t pid = start({"solve",
                           kelvo::test::sourceDir() +
                               "/tests/examples/host/long-runs/oscillating-circle.xlsx",
                           "--out", (out / "r.json").string()},
                          folder.path());
  ASSERT_TRUE(stillRunning(pid));
  const auto signalled = std::chrono::steady_clock::now();
  EXPECT_EQ(exitStatusAfter(pid, SIGTERM), 143);
  EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::seconds(2));
  EXPECT_EQ(fileText(folder.path() / "stdout"), "");
  EXPECT_EQ(fileText(folder.path() / "stderr"), "kelvo: stopped by a signal; no result was kept\n");
  EXPECT_TRUE(fs::is_empty(out));
}

// A calculation of one formula that reaches no check for a stop (SUM over
// 30,000 sums of 30,000 numbers: a minute or more) ends at the first
// signal all the same, by the signal once the run has had its three
// seconds to stop; the earlier result stays and the run's private folder
// goes. A run still going 10 s after the signal is killed, the test failed.
TEST(LongRun, OneSignalEndsWorkThatReachesNoCheck) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    SolveRun run;
    const fs::path model = run.folder.path() / "long.kelvo";
    std::ofstream(model)
        << "{flowName: \"long\", Sum: {modelType: \"calculation\",\n"
           " outputResults: {x: {finalValue: []}},\n"
           " formulas: {x: {formula: \"=SUM(MAP(SEQUENCE(30000),LAMBDA(i,SUM(SEQUENCE(30000)))))\"}}}}\n";
    run.start(model, true);
    ASSERT_TRUE(stillRunning(run.pid));
    awaitHandler(run.pid, signal);
    kill(run.pid, signal);
    int status = 0;
    pid_t ended = 0;
    for (int i = 0; i < 1000 && (ended = waitpid(run.pid, &status, WNOHANG)) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (ended == 0) {
      kill(run.pid, SIGKILL);
      waitpid(run.pid, &status, 0);
      ADD_FAILURE() << "the run went on after the signal";
      continue;
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(fileText(run.folder.path() / "stdout"), "");
    EXPECT_EQ(fileText(run.out / "r.json"), "earlier");
    EXPECT_FALSE(fs::exists(run.out / "r.db"));
    EXPECT_FALSE(holdsRunFolder(run.out));
  }
}

// Waits until the process has read at least the bytes given.
void awaitBytesRead(pid_t pid, std::uintmax_t bytes) {
  for (int i = 0; i < 3000; ++i) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    for (std::string line; std::getline(io, line);)
      if (line.rfind("rchar:", 0) == 0 && std::stoull(line.substr(6)) >= bytes) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ADD_FAILURE() << "the program never read " << bytes << " bytes";
}

// A nearest-neighbour classification of 100,000 rows among 100,000 (some
// seconds) ends at one SIGINT, as a simulation does, and leaves the
// earlier result document. The signal comes once the rows are read, while
// the fit runs: reading them, seconds long in a sanitized build, reaches
// no check for a stop.
TEST(LongRun, OneSignalStopsANearestNeighbourFit) {
  kelvo::test::TempDirectory folder;
  for (const char* name : {"train.csv", "test.csv"}) {
    std::ofstream rows(folder.path() / name);
    rows << "x1,x2,label\n";
    for (long long row = 0; row < 100000; ++row)
      rows << (row * 7919 % 100003) / 1000.0 << ',' << (row * 104729 % 100019) / 1000.0 << ','
           << (row % 3 == 0 ? "a" : "b") << '\n';
  }
  const fs::path model = lengthened("datamining/classification.kelvo", "numNeighbors: 3",
                                    "numNeighbors: 5", folder.path());
  const fs::path out = folder.path() / "results";
  fs::create_directory(out);
  std::ofstream(out / "r.json") << "earlier";
  const pid_t pid =
      start({"solve", model.string(), "--out", (out / "r.json").string()}, folder.path());
  awaitBytesRead(pid, fs::file_size(folder.path() / "train.csv") +
                          fs::file_size(folder.path() / "test.csv"));
  ASSERT_TRUE(stillRunning(pid));
  EXPECT_EQ(exitStatusAfter(pid, SIGINT), 130);
  EXPECT_EQ(fileText(folder.path() / "stdout"), "");
  EXPECT_EQ(fileText(folder.path() / "stderr"), "kelvo: stopped by a signal\n");
  EXPECT_EQ(fileText(out / "r.json"), "earlier");
  EXPECT_FALSE(holdsRunFolder(out));
}

// Two SIGINTs 50 ms apart while the run reads a model of a million
// numbers (half a second, with no check for a stop): the second one ends
// the process, unless the run has ended at the first already; its private
// folder goes either way, and the earlier result stays.
TEST(LongRun, ASecondSignalStillRemovesTheRunFolder) {
  SolveRun run;
  const fs::path model = run.folder.path() / "numbers.kelvo";
  {
    std::string row = "[0";
    for (int i = 1; i < 1000; ++i) row += "," + std::to_string(i % 97);
    row += "]";
    std::ofstream text(model);
    text << "{flowName: \"numbers\", Sum: {modelType: \"calculation\",\n"
            " outputResults: {x: {finalValue: []}}, formulas: {x: {formula: \"=SUM(v)\"}},\n"
            " data: {v: {value: [" << row;
    for (int i = 1; i < 1000; ++i) text << "," << row;
    text << "]}}}}\n";
  }
  run.start(model, false);
  kill(run.pid, SIGINT);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  kill(run.pid, SIGINT);
  int status = 0;
  waitpid(run.pid, &status, 0);
  const bool forced = WIFSIGNALED(status) && WTERMSIG(status) == SIGINT;
  EXPECT_TRUE(forced || (WIFEXITED(status) && WEXITSTATUS(status) == 130)) << status;
  EXPECT_FALSE(holdsRunFolder(run.out));
  EXPECT_EQ(fileText(run.out / "r.json"), "earlier");
}

// Under a terminal (script gives the program one) the progress line comes
// and is taken away before the results; without one, or with --quiet,
// nothing but the results is written.
TEST(LongRun, ProgressShowsOnATerminalOnly) {
  kelvo::test::TempDirectory folder;
  const std::string model = example("simulation/simulations.kelvo");
  struct Case {
    std::string command;
    bool progress;
  } cases[] = {
      {"script -qec '" KELVO_PROGRAM " simulate " + model + "' /dev/null", true},
      {"script -qec '" KELVO_PROGRAM " simulate " + model + " --quiet' /dev/null", false},
      {KELVO_PROGRAM " simulate " + model + " 2>&1", false},
  };
  for (const Case& c : cases) {
    const std::string command = c.command + " > '" + (folder.path() / "seen").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string seen = fileText(folder.path() / "seen");
    EXPECT_EQ(seen.find("\r\x1b[K3 simulations done, ") != std::string::npos, c.progress) << seen;
    EXPECT_NE(seen.find("level[1].count = 10"), std::string::npos) << seen;
    if (c.progress) {
      EXPECT_NE(seen.find(" s\r\x1b[Klevel[1].count = 10"), std::string::npos) << seen;
    }
  }
}

}  // namespace
