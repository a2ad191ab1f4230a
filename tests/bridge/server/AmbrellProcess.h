#pragma once
// Runs the ambrell program as a child process with its standard output on
// a pipe and its standard input on a pipe or on a terminal (console mode):
// the whole input is sent, the whole output collected until the program
// ends; or starts it and leaves the talking to the caller.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace kelvo::test {

struct AmbrellRun {
  std::string output;  // empty when only counted
  std::size_t outputBytes = 0;
  int exitStatus = -1000;  // the low 8 bits of the exit code
};

enum class AmbrellInput { Pipe, Terminal };
// Count: the output is read and counted but not kept (a benchmark's reader
// that costs no more than writing to /dev/null).
enum class AmbrellOutput { Keep, Count };

// The two ends of the child's standard input: ours to write, the child's
// to read. A terminal reads in lines and echoes nothing.
inline bool openAmbrellInput(AmbrellInput kind, int& ours, int& childs) {
  if (kind == AmbrellInput::Pipe) {
    int ends[2];
    if (pipe(ends) != 0) return false;
    ours = ends[1];
    childs = ends[0];
    return true;
  }
  ours = posix_openpt(O_RDWR | O_NOCTTY);
  if (ours < 0 || grantpt(ours) != 0 || unlockpt(ours) != 0) return false;
  childs = open(ptsname(ours), O_RDWR | O_NOCTTY);
  termios settings{};
  if (childs < 0 || tcgetattr(childs, &settings) != 0) return false;
  settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
  return tcsetattr(childs, TCSANOW, &settings) == 0;
}

// A started program: its id, the end of its standard input we write to
// and the end of its standard output we read from (-1 each when it could
// not be started).
struct AmbrellChild {
  pid_t pid = -1;
  int input = -1;
  int output = -1;
};

inline AmbrellChild startAmbrell(const std::string& program,
                                 const std::vector<std::string>& arguments,
                                 AmbrellInput kind = AmbrellInput::Pipe) {
  AmbrellChild started;
  // A program that ends early must not end the test with it.
  std::signal(SIGPIPE, SIG_IGN);
  int toChild[2] = {-1, -1}, fromChild[2] = {-1, -1};
  const bool opened = openAmbrellInput(kind, toChild[1], toChild[0]);
  if (!opened || pipe(fromChild) != 0) {
    for (int fd : {toChild[0], toChild[1]})
      if (fd >= 0) close(fd);
    return started;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
  for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
    posix_spawn_file_actions_addclose(&actions, fd);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(toChild[0]);
  close(fromChild[1]);
  if (spawned != 0) {
    close(toChild[1]);
    close(fromChild[0]);
    return started;
  }
  started = {child, toChild[1], fromChild[0]};
  return started;
}

// The low 8 bits of the program's exit code once it has ended.
inline int ambrellExitStatus(pid_t child) {
  int status = 0;
  if (waitpid(child, &status, 0) == child && WIFEXITED(status)) return WEXITSTATUS(status);
  return -1000;
}

inline AmbrellRun runAmbrell(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& input, AmbrellInput kind = AmbrellInput::Pipe,
                             AmbrellOutput keep = AmbrellOutput::Keep) {
  AmbrellRun run;
  const AmbrellChild child = startAmbrell(program, arguments, kind);
  if (child.pid < 0) return run;
  std::thread writer([&] {
    std::size_t sent = 0;
    while (sent < input.size()) {
      const ssize_t n = write(child.input, input.data() + sent, input.size() - sent);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    // A pipe ends the input by closing; a terminal would drop what is not
    // yet read, so it stays open until the program has ended.
    if (kind == AmbrellInput::Pipe) close(child.input);
  });
  char buffer[65536];
  for (ssize_t n; (n = read(child.output, buffer, sizeof buffer)) > 0;) {
    run.outputBytes += std::size_t(n);
    if (keep == AmbrellOutput::Keep) run.output.append(buffer, std::size_t(n));
  }
  close(child.output);
  writer.join();
  run.exitStatus = ambrellExitStatus(child.pid);
  if (kind == AmbrellInput::Terminal) close(child.input);
  return run;
}

}  // namespace kelvo::test
