/*
 * Tries the process, library, pipe and path services on real objects: a forked child, the math
 * library, pipes and temporary files. The tests share nothing, but the order of steps within each
 * matters, because a check looks at the state that the write or close before it left behind.
 */
#include "platform/os/DynamicLibrary.h"
#include "platform/os/EngineModule.h"
#include "platform/os/ProcessLiveness.h"
#include "platform/os/ExecutablePath.h"
#include "platform/os/StandardInput.h"
#include "platform/os/StandardOutput.h"

#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>

using namespace platform::os;

TEST(ProcessLiveness, AnEndedProcessIsGoneBeforeItIsReaped) {
  EXPECT_TRUE(isProcessAlive(getpid()));
  // To kill(), 0 and -1 mean groups of processes, not one process, and 1 << 40 would become 0 if
  // cut to 32 bits; each must count as not alive.
  for (long id : {0L, -1L, 1L << 40}) EXPECT_FALSE(isProcessAlive(id)) << id;
  const pid_t child = fork();
  if (child == 0) _exit(0);
  // Waits for the child's end without reaping it: it is then a zombie.
  siginfo_t info{};
  // A zombie keeps its process id, so the mere existence of the id does not prove that the process
  // is alive.
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);
  EXPECT_FALSE(isProcessAlive(child));
  // Reaps the child, which WNOWAIT left waiting.
  waitpid(child, nullptr, 0);
}

TEST(DynamicLibrary, LoadsAndResolvesByName) {
  const LoadedLibrary math = loadLibrary("libm.so.6");
  ASSERT_NE(math.handle, nullptr) << math.errorText;
  EXPECT_NE(resolveSymbol(math, "cos"), nullptr);
  EXPECT_EQ(resolveSymbol(math, "no_such_function_here"), nullptr);

  const LoadedLibrary absent = loadLibrary("/nonexistent/libnothing.so");
  EXPECT_EQ(absent.handle, nullptr);
  // errorCode carries the system error when the path does not exist, but is 0 for the text file
  // below. A null handle is therefore the sign of failure, not the code.
  EXPECT_EQ(absent.errorCode, ENOENT);
  // With glibc, a null handle passed to dlsym searches the libraries already loaded and could find
  // cos; a failed load must give null instead.
  EXPECT_EQ(resolveSymbol(absent, "cos"), nullptr);
  // A file that exists but is no library.
  kelvo::test::TempDirectory folder;
  const std::string text = (folder.path() / "text.so").string();
  std::ofstream(text) << "no library";
  const LoadedLibrary broken = loadLibrary(text);
  EXPECT_EQ(broken.handle, nullptr);
  EXPECT_EQ(broken.errorCode, 0);
}

TEST(EngineModule, AModuleThatCannotServeFailsClearlyAtEachUse) {
  // An absent module, then a library without the entry point; each use
  // tries again and names the module.
  struct Case {
    const char* module;
    const char* entryPoint;
    const char* message;
  };
  for (const Case& c :
       {Case{"libkelvo_absent_engine.so", "kelvoAbsentEngine",
             "The engine module libkelvo_absent_engine.so could not be loaded: "},
        Case{"libm.so.6", "kelvoAbsentEngine",
             "The engine module libm.so.6 has no entry point kelvoAbsentEngine."}}) {
    for (int use = 0; use < 2; ++use) {
      try {
        engineModuleEntry(c.module, c.entryPoint);
        ADD_FAILURE() << c.module;
      } catch (const EngineModuleMissing& failure) {
        // rfind with position 0 matches only at the start, so this compares a prefix; the first
        // message goes on after its colon with text that is not pinned down.
        EXPECT_EQ(std::string(failure.what()).rfind(c.message, 0), 0u) << failure.what();
      }
    }
  }
}

TEST(StandardInput, WaitsWithoutReading) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  EXPECT_FALSE(isInteractiveTerminal(ends[0]));
  EXPECT_EQ(waitForInput(ends[0], 0), InputState::Empty);
  ASSERT_EQ(write(ends[1], "x", 1), 1);
  EXPECT_EQ(waitForInput(ends[0], 0), InputState::Ready);
  EXPECT_EQ(waitForInput(ends[0], 0), InputState::Ready);  // still unread
  char byte;
  ASSERT_EQ(read(ends[0], &byte, 1), 1);
  close(ends[1]);
  // With the last writing end closed, a read returns at once with 0 bytes. Ready thus means that a
  // read will not block, not that a byte is there.
  EXPECT_EQ(waitForInput(ends[0], 10), InputState::Ready);  // the end of input
  close(ends[0]);
  EXPECT_EQ(waitForInput(ends[0], 0), InputState::Failed);
}

TEST(StandardOutput, IsAbandonedOnceNobodyReadsIt) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  EXPECT_FALSE(isOutputAbandoned(ends[1]));
  ASSERT_EQ(write(ends[1], "x", 1), 1);
  EXPECT_FALSE(isOutputAbandoned(ends[1]));  // unread bytes wait for a reader
  close(ends[0]);
  // Found out without writing; a write to this pipe would raise SIGPIPE.
  EXPECT_TRUE(isOutputAbandoned(ends[1]));
  close(ends[1]);
  kelvo::test::TempDirectory folder;
  std::ofstream((folder.path() / "out.txt").string()) << "";
  const int file = open((folder.path() / "out.txt").c_str(), O_WRONLY);
  // A regular file has no reader that could go away, so it does not count as abandoned.
  EXPECT_FALSE(isOutputAbandoned(file));
  close(file);
}

TEST(ExecutablePath, NamesTheRunningProgram) {
  EXPECT_NE(executablePath().find("platform_os_tests"), std::string::npos);
}
